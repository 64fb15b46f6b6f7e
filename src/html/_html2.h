#pragma once

#include "HtmlReportRun.h"
#include "HtmlTemplates.h"
#include "HtmlWizardModel.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TDirEdit;
class TWaitDlg;

namespace dbase {
class Cursor;
}
namespace html {
class ColorBox;
class LetterEdit;
class TextAttributesEditor;
} // namespace html

// "HTML Report Wizard": sets up the HTML report of the window's records on four pages, keeps
// named set-ups, and writes the report with Go. The set-up is read from "html1.dat" when the
// wizard opens and written back however it closes.
class THtmlRepDlg : public QDialog, private html::ReportRunWindows {
    Q_OBJECT
public:
    THtmlRepDlg(html::HtmlRecordSet& records, const QStringList& captions,
                const QString& settingsDirectory, QWidget* parent = nullptr);
    ~THtmlRepDlg() override;

    const html::HtmlWizardModel& model() const { return m_model; }

    void done(int result) override;

    // The commands of the buttons, without their own dialogs where they ask for a file.
    void go();
    void deleteReportFiles();
    void clearSetup();
    void openTemplates(html::HtmlTemplateModel::Mode mode);
    void defineAttributes(html::PageLevel level, html::PageGroup group);

    // The controls, for tests.
    QTabWidget* pages() const { return m_pages; }
    TDirEdit* directory() const { return m_directory; }
    QListWidget* allFields() const { return m_allFields; }
    QListWidget* selectedFields() const { return m_selectedFields; }
    QPushButton* includeButton() const { return m_include; }
    QPushButton* includeAllButton() const { return m_includeAll; }
    QComboBox* groupBy1() const { return m_groupBy1; }
    QComboBox* groupBy2() const { return m_groupBy2; }
    QButtonGroup* reportType() const { return m_reportType; }
    QLineEdit* fieldLabel() const { return m_fieldLabel; }
    QCheckBox* individualAttributes() const { return m_individual; }
    html::TextAttributesEditor* fieldAttributes() const { return m_fieldAttributes; }
    html::ColorBox* tableColor() const { return m_tableColor; }
    QCheckBox* viewInBrowser() const { return m_view; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* defineButton(html::PageLevel level, html::PageGroup group) const;
    QCheckBox* includeBox(html::PageLevel level, html::PageGroup group) const;
    QComboBox* linkField() const { return m_linkField; }
    QComboBox* linkTarget() const { return m_linkTarget; }
    QPushButton* addLinkButton() const { return m_addLink; }
    QListWidget* linkPairs() const { return m_linkFields; }

    // How the main file is asked for; a test answers instead of the file dialog.
    using MainFileQuestion = std::function<std::optional<QString>(const QString& directory)>;
    void setMainFileQuestion(MainFileQuestion question) { m_askMainFile = std::move(question); }

private:
    struct LevelControls {
        QGroupBox* box = nullptr;
        QLineEdit* templateFile = nullptr;
        html::LetterEdit* letter = nullptr;
        std::array<QCheckBox*, 4> include{};
        std::array<QPushButton*, 4> define{};
    };

    QWidget* createGeneralPage();
    QWidget* createDataPage();
    QWidget* createElementsPage();
    QWidget* createHyperlinksPage();
    QWidget* createLevelBox(html::PageLevel level, const QString& title);
    QLayout* createButtons();

    // Every control from the set-up.
    void showSetup();
    void storeControls();
    void showFieldLists();
    void showField();
    html::FieldControls shownField() const;
    void storeField();
    void showGrouping();
    void showLinks();
    void updatePageButtons();
    void updateFieldButtons();
    void updateDefineButtons();
    int helpTopic() const;

    void beginWaiting() override;
    void endWaiting() override;
    std::optional<QString> askMainFile(const QString& reportDirectory) override;

    html::HtmlRecordSet& m_records;
    QString m_settingsDirectory;
    html::HtmlWizardModel m_model;
    MainFileQuestion m_askMainFile;
    std::unique_ptr<TWaitDlg> m_wait;

    QTabWidget* m_pages = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QCheckBox* m_view = nullptr;

    TDirEdit* m_directory = nullptr;
    QButtonGroup* m_imageFormat = nullptr;
    QButtonGroup* m_imageFiles = nullptr;
    html::LetterEdit* m_imageLetter = nullptr;

    QListWidget* m_allFields = nullptr;
    QListWidget* m_selectedFields = nullptr;
    QPushButton* m_include = nullptr;
    QPushButton* m_includeAll = nullptr;
    QPushButton* m_exclude = nullptr;
    QPushButton* m_excludeAll = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    QComboBox* m_groupBy1 = nullptr;
    QComboBox* m_groupBy2 = nullptr;
    QGroupBox* m_fieldBox = nullptr;
    QLineEdit* m_fieldLabel = nullptr;
    QLineEdit* m_fieldWidth = nullptr;
    QCheckBox* m_individual = nullptr;
    QRadioButton* m_labelSet = nullptr;
    QRadioButton* m_dataSet = nullptr;
    html::TextAttributesEditor* m_fieldAttributes = nullptr;
    QWidget* m_tableColorRow = nullptr;
    html::ColorBox* m_tableColor = nullptr;
    QGroupBox* m_numberBox = nullptr;
    QSpinBox* m_digits = nullptr;
    QCheckBox* m_total = nullptr;

    QButtonGroup* m_reportType = nullptr;
    QLabel* m_typePicture = nullptr;
    std::array<LevelControls, 3> m_levels;

    QComboBox* m_linkField = nullptr;
    QComboBox* m_linkTarget = nullptr;
    QPushButton* m_addLink = nullptr;
    QPushButton* m_deleteLink = nullptr;
    QListWidget* m_linkFields = nullptr;
    QListWidget* m_linkTargets = nullptr;
};

// "Load Template" / "Save Template": the saved set-ups of "htmls1.dat", written back only when
// the dialog ends with OK.
class THtmlDlg : public QDialog {
    Q_OBJECT
public:
    THtmlDlg(const THtmlData& current, html::HtmlTemplateModel::Mode mode,
             const QString& settingsDirectory, QWidget* parent = nullptr);

    // Load mode, after OK: the chosen template; null when there was none.
    const THtmlData* loaded() const { return m_loaded ? &m_loadedTemplate : nullptr; }

    void accept() override;
    void deleteTemplate();
    void showDetails();

    QListWidget* templates() const { return m_list; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* descriptionBox() const { return m_description; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void showTemplates();
    void showChosen();

    const THtmlData& m_current;
    QString m_settingsDirectory;
    html::HtmlTemplateModel m_model;
    THtmlData m_loadedTemplate;
    bool m_loaded = false;
    QListWidget* m_list;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    QPushButton* m_delete;
};

// The HTML command: the wizard over the records of `browse` in its order and range, with the
// field captions and the date formats of the date fields.
void openHtmlWizard(QWidget* parent, dbase::Cursor& browse, const QStringList& captions,
                    const QList<int>& dateFormats, const QString& settingsDirectory);
