#pragma once

#include "LabelDialogModel.h"
#include "LabelRun.h"
#include "PrintOutput.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SheetPicture;

// What the label dialog asks of the world: names, fonts, colours, templates, the logo file, the
// printer and the print run. The program answers with the system's dialogs; tests answer
// directly.
class LabelDialogActions {
public:
    virtual ~LabelDialogActions() = default;
    // "Save Report Template" / "Enter Report Name:"; none when cancelled.
    virtual std::optional<QString> askTemplateName() = 0;
    // The load dialog over `templates`; the chosen one after OK.
    virtual std::optional<TLabelRec> chooseTemplate(const TLabelList& templates,
                                                    const QString& settingsDirectory) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& current, const QString& title) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& current) = 0;
    // "Select Logo File"; none when cancelled.
    virtual std::optional<QString> chooseLogoFile(const QString& current) = 0;
    virtual void selectPrinter(const TLabelRec& label) = 0;
    virtual void runLabels(reports::ReportOutput output, const TLabelRec& label, int copies) = 0;
};

// "Print Labels": the current label definition on six pages ("Fields", "Page", "Labels",
// "Body", "Header/Footer", "Logo"), with Print, Preview, printer selection, and saving and
// loading label templates. Closing stores the dialog into the current definition.
class TLabelDlg : public QDialog {
    Q_OBJECT
public:
    TLabelDlg(const QList<ReportFieldChoice>& fields, LabelDialogActions& actions,
              const QString& settingsDirectory, const QString& programDirectory, bool oneRecord,
              QWidget* parent = nullptr);

    LabelDialogModel& model() { return m_model; }
    QTabWidget* pages() const { return m_pages; }
    QListWidget* allFields() const { return m_allFields; }
    QListWidget* includedFields() const { return m_included; }
    QListWidget* stockList() const { return m_stockList; }
    QPushButton* button(const QString& objectName) const;
    QLineEdit* edit(const QString& objectName) const;
    QSpinBox* counter(const QString& objectName) const;
    QPlainTextEdit* headerText() const { return m_headerText; }
    // The radio button of a choice group ("Orientation", "Unit", "Size", "LabelType", "Shape")
    // by position.
    QAbstractButton* choice(const QString& group, int position) const;
    QLabel* fontLabel(const QString& objectName) const;

    // Stores the dialog into the current definition first.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FontLabels {
        QLabel* name = nullptr;
        QLabel* style = nullptr;
        QLabel* size = nullptr;
        QLabel* sample = nullptr;
    };
    enum class FontRole { Body, Header };

    QWidget* createFieldsPage();
    QWidget* createPagePage();
    QWidget* createLabelsPage();
    QWidget* createBodyPage();
    QWidget* createHeaderPage();
    QWidget* createLogoPage();
    QWidget* pageWithHeading(const QString& heading, QLayout* content);
    // Radio buttons that tell `choose` the position picked.
    QButtonGroup* choiceGroup(const QString& name, const QStringList& texts, QLayout* into,
                              std::function<void(int)> choose);
    QLineEdit* lengthBox(LabelDialogModel::Length length, const QString& objectName);
    QLineEdit* countBox(LabelDialogModel::Count count, const QString& objectName);
    QSpinBox* counterBox(const QString& objectName, int maximum, std::function<void(int)> set);
    QPushButton* commandButton(const QString& objectName, const QString& text,
                               const QString& hint = {});
    QWidget* fontGroup(const QString& title, FontRole role);

    void showModel();
    void showFieldLists();
    void showFont(FontRole role);
    void showPage(int index);
    void storeIntoCurrent();
    void runLabels(reports::ReportOutput output);
    void saveTemplate();
    void loadTemplate();
    void changeFont(FontRole role);
    void changeColor(FontRole role);
    void selectLogo();
    QFont currentFont(FontRole role) const;

    LabelDialogModel m_model;
    LabelDialogActions& m_actions;
    QString m_settingsDirectory;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_allFields = nullptr;
    QListWidget* m_included = nullptr;
    QListWidget* m_stockList = nullptr;
    QPlainTextEdit* m_headerText = nullptr;
    SheetPicture* m_sheet = nullptr;
    FontLabels m_bodyFont;
    FontLabels m_headerFont;
    QList<std::pair<LabelDialogModel::Length, QLineEdit*>> m_lengthBoxes;
    QList<std::pair<LabelDialogModel::Count, QLineEdit*>> m_countBoxes;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    bool m_showing = false;
};

// The program's answers: the system's font, colour, file and print dialogs, the name prompt,
// the load dialog, and the print run over `records`.
class StandardLabelDialogActions : public LabelDialogActions {
public:
    StandardLabelDialogActions(QWidget* parent, labels::LabelRecords& records);
    ~StandardLabelDialogActions() override;

    std::optional<QString> askTemplateName() override;
    std::optional<TLabelRec> chooseTemplate(const TLabelList& templates,
                                            const QString& settingsDirectory) override;
    std::optional<QFont> chooseFont(const QFont& current, const QString& title) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    std::optional<QString> chooseLogoFile(const QString& current) override;
    void selectPrinter(const TLabelRec& label) override;
    void runLabels(reports::ReportOutput output, const TLabelRec& label, int copies) override;

    // The dialog is their parent once it exists.
    void setParent(QWidget* parent);

private:
    QWidget* m_parent;
    labels::LabelRecords& m_records;
    std::unique_ptr<reportengine::DialogOutputChooser> m_chooser;
};
