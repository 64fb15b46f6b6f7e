#pragma once

#include "PrintOutput.h"
#include "ReportDialogModel.h"
#include "ReportRun.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class PageShape;

// What the report dialog asks of the world: names, fonts, colours, templates, the printer and
// the report itself. The program answers with the system's dialogs; tests answer directly.
class ReportDialogActions {
public:
    virtual ~ReportDialogActions() = default;
    // "Save Report Template" / "Enter Report Name:"; none when cancelled.
    virtual std::optional<QString> askTemplateName() = 0;
    // The load dialog over `templates`; the chosen one after OK.
    virtual std::optional<TReportRec> chooseTemplate(const TReportList& templates,
                                                     const QString& settingsDirectory) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& current) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& current) = 0;
    virtual void selectPrinter() = 0;
    virtual void runReport(reports::ReportOutput output, const TReportRec& definition) = 0;
};

// "Print Report": the current report definition on five pages ("Fields", "Options", "Page",
// "Fonts", "Title"), with Print, Preview, printer selection, and saving and loading report
// templates. Closing stores the dialog into the current definition.
class TReportDlg : public QDialog {
    Q_OBJECT
public:
    TReportDlg(const QList<ReportFieldChoice>& fields, ReportDialogActions& actions,
               const QString& settingsDirectory, bool oneRecord, QWidget* parent = nullptr);

    ReportDialogModel& model() { return m_model; }
    QTabWidget* pages() const { return m_pages; }
    QListWidget* allFields() const { return m_allFields; }
    QListWidget* includedFields() const { return m_included; }
    QLineEdit* widthBox() const { return m_width; }
    QPushButton* button(const QString& objectName) const;
    QLineEdit* edit(const QString& objectName) const;
    // The radio button of a choice group ("Layout", "Grid", "Unit", "Size", ...) by position.
    QAbstractButton* choice(const QString& group, int position) const;
    QLabel* fontLabel() const { return m_fontName; }
    QLabel* styleLabel() const { return m_fontStyle; }

    // Stores the dialog into the current definition first.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createFieldsPage();
    QWidget* createOptionsPage();
    QWidget* createPagePage();
    QWidget* createFontsPage();
    QWidget* createTitlePage();
    QButtonGroup* choiceGroup(const QString& name, const QStringList& texts, QLayout* into);
    QLineEdit* numberBox(const QString& objectName);
    QPushButton* commandButton(const QString& objectName, const QString& text,
                               const QString& hint = {});

    void showModel();
    void showFieldLists();
    void showPage(int index);
    void storeIntoCurrent();
    void runReport(reports::ReportOutput output);
    void saveTemplate();
    void loadTemplate();
    void changeFont();
    void changeColor();
    QFont currentFont() const;

    ReportDialogModel m_model;
    ReportDialogActions& m_actions;
    QString m_settingsDirectory;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_allFields = nullptr;
    QListWidget* m_included = nullptr;
    QLineEdit* m_width = nullptr;
    QLabel* m_widthLabel = nullptr;
    QWidget* m_totalsGroup = nullptr;
    QLabel* m_fontName = nullptr;
    QLabel* m_fontStyle = nullptr;
    QLabel* m_fontSize = nullptr;
    QLabel* m_fontSample = nullptr;
    PageShape* m_pageShape = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    bool m_showing = false;
};

// The program's answers: the system's font, colour and print dialogs, the name prompt, the
// load dialog, and the report run over `source`.
class StandardReportDialogActions : public ReportDialogActions {
public:
    StandardReportDialogActions(QWidget* parent, const reports::ReportGenerator::Source& source);
    ~StandardReportDialogActions() override;

    std::optional<QString> askTemplateName() override;
    std::optional<TReportRec> chooseTemplate(const TReportList& templates,
                                             const QString& settingsDirectory) override;
    std::optional<QFont> chooseFont(const QFont& current) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    void selectPrinter() override;
    void runReport(reports::ReportOutput output, const TReportRec& definition) override;

    // The dialog is their parent once it exists.
    void setParent(QWidget* parent);

private:
    QWidget* m_parent;
    reports::ReportGenerator::Source m_source;
    std::unique_ptr<reportengine::DialogOutputChooser> m_chooser;
};
