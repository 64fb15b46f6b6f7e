/*
 * Drives the report dialog TReportDlg and the template-load dialog TRepLoadDlg through their
 * widgets, and checks saving and loading templates in the report.dat settings file.
 * ScriptedActions stands in for every outside choice: names to save under come from a queue, the
 * template, font and colour are preset fields, and started reports are recorded instead of run.
 * The fixture points the settings folder at the fixture's directory and builds the field choices.
 * It also resets the shared currentReport before and after each test, because the dialog opens on
 * that report and accept writes back into it. Message boxes go to the fixture's m_messages, where
 * tests read the texts and queue the answers.
 */
#include "QStringPrinter.h"
#include "ReportFixture.h"
#include "ReportTemplates.h"
#include "SettingsFile.h"
#include "TemplateLayout.h"
#include "_RepDlg.h"
#include "_RepLoad.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>

namespace {

// Answers the dialog's questions from queues and records the reports it starts.
class ScriptedActions : public ReportDialogActions {
public:
    std::optional<QString> askTemplateName() override {
        // An empty queue answers like a cancelled name prompt.
        if (names.empty())
            return std::nullopt;
        const auto name = names.front();
        names.pop_front();
        return name;
    }
    std::optional<TReportRec> chooseTemplate(const TReportList& templates,
                                             const QString&) override {
        // Picks the template named templateToLoad. A name that is not found gives nullopt, as if
        // the choice was cancelled.
        const int index = templates.FindByName(templateToLoad);
        return index < 0 ? std::nullopt : std::optional<TReportRec>(templates.at(index));
    }
    std::optional<QFont> chooseFont(const QFont&) override { return font; }
    std::optional<QColor> chooseColor(const QColor&) override { return color; }
    void selectPrinter() override { ++printerSelections; }
    void runReport(reports::ReportOutput output, const TReportRec& definition) override {
        // Records the output kind and a copy of the definition, so a test can compose it later.
        runs.push_back({output, definition});
    }

    std::deque<std::optional<QString>> names;
    QString templateToLoad;
    std::optional<QFont> font;
    std::optional<QColor> color;
    int printerSelections = 0;
    std::vector<std::pair<reports::ReportOutput, TReportRec>> runs;
};

class ReportDialogTest : public ReportFixture {
protected:
    ReportDialogTest()
        : m_settings(QString::fromStdString(m_dir.path().string())),
          m_fields(reportFieldChoices(captions(), store::recordTableColumns())) {
        currentReport() = TReportRec();
    }
    ~ReportDialogTest() override { currentReport() = TReportRec(); }

    std::unique_ptr<TReportDlg> openDialog(bool oneRecord = false) {
        auto dialog = std::make_unique<TReportDlg>(m_fields, m_actions, m_settings, oneRecord);
        // The dialog is shown so that isVisible checks on its children can be true.
        dialog->show();
        return dialog;
    }

    void saveTemplate(const QString& name, const TReportRec& report) {
        m_actions.names = {name};
        // Saving must return exactly the name given; anything else stops the calling test.
        ASSERT_EQ(reports::saveReportTemplate(report, m_settings,
                                              [this] { return m_actions.askTemplateName(); }),
                  name);
    }

    QString m_settings;
    QList<ReportFieldChoice> m_fields;
    ScriptedActions m_actions;
};

TEST_F(ReportDialogTest, SavingAsksUntilTheNameIsNewAndNotEmpty) {
    TReportRec stock("ignored");
    stock.title = "Stock";
    saveTemplate("Stock", stock);
    // The empty name and the taken "Stock" each bring the in-use message. "stock" differs only in
    // case and is accepted, so names are compared case-sensitively.
    m_actions.names = {QString(), QString("Stock"), QString("stock")};
    TReportRec tools;
    tools.title = "Tools";
    EXPECT_EQ(reports::saveReportTemplate(tools, m_settings,
                                          [this] { return m_actions.askTemplateName(); }),
              "stock");
    EXPECT_EQ(m_messages.texts(), (QStringList{"This Name Is Already In Use. Please Try Again.",
                                               "This Name Is Already In Use. Please Try Again."}));
    TReportList saved;
    ASSERT_EQ(saved.LoadReports(m_settings), TReportList::LoadResult::Read);
    // New templates are appended after the existing ones.
    EXPECT_EQ(saved.names(), (QStringList{"Stock", "stock"}));
    EXPECT_EQ(saved.at(1).title, "Tools");

    // Cancelling leaves the file as it was.
    const QByteArray before = readWholeFile(joinPath(m_settings, "report.dat")).value();
    // After the refused name, nullopt ends the prompt. The save returns nothing and report.dat
    // stays byte for byte as it was.
    m_actions.names = {QString("Stock"), std::nullopt};
    EXPECT_FALSE(reports::saveReportTemplate(tools, m_settings,
                                             [this] { return m_actions.askTemplateName(); }));
    EXPECT_EQ(readWholeFile(joinPath(m_settings, "report.dat")).value(), before);
}

TEST_F(ReportDialogTest, ADamagedTemplateFileIsKeptAsideAndReportedOnce) {
    saveTemplate("First", TReportRec());
    saveTemplate("Second", TReportRec());
    const QString path = joinPath(m_settings, "report.dat");
    // Dropping the last 5 bytes damages the second template while the first stays readable.
    const QByteArray damaged = readWholeFile(path).value().chopped(5);
    ASSERT_TRUE(writeWholeFile(path, damaged));
    TReportList list;
    EXPECT_EQ(reports::loadReportTemplates(list, m_settings), TReportList::LoadResult::Damaged);
    EXPECT_EQ(list.names(), QStringList{"First"});
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].contains("report.bad"));
    // The damaged bytes are copied to report.bad, and the one message names that file.
    EXPECT_EQ(readWholeFile(joinPath(m_settings, "report.bad")).value(), damaged);
    reports::loadReportTemplates(list, m_settings);
    // Loading again adds no second message.
    EXPECT_EQ(m_messages.texts().size(), 1);
}

TEST_F(ReportDialogTest, TheLoadDialogDeletesOnlyWithOk) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        saveTemplate(name, TReportRec());
    TReportList list;
    list.LoadReports(m_settings);
    {
        TRepLoadDlg dialog(list, m_settings);
        EXPECT_EQ(dialog.windowTitle(), "Load Report Template");
        EXPECT_EQ(dialog.list()->currentRow(), 0);
        dialog.list()->setCurrentRow(1);
        // Answers Yes to the delete question. The row leaves the list, but the file is only
        // rewritten when OK is pressed.
        m_messages.answerNext(platform::MessageAnswer::Yes);
        dialog.deleteButton()->click();
        EXPECT_EQ(m_messages.texts().last(), "Delete Selected Item?");
        EXPECT_EQ(m_messages.shown().last().kind, platform::MessageKind::Warning);
        EXPECT_EQ(dialog.list()->count(), 2);
        // Rejecting the dialog leaves all three templates in the file.
        dialog.reject();
    }
    TReportList kept;
    kept.LoadReports(m_settings);
    EXPECT_EQ(kept.names(), (QStringList{"Alpha", "Beta", "Gamma"}));

    TRepLoadDlg dialog(list, m_settings);
    dialog.list()->setCurrentRow(0);
    // A No answer keeps the row; the next delete, answered Yes, removes Alpha at row 0.
    m_messages.answerNext(platform::MessageAnswer::No);
    dialog.deleteButton()->click();
    EXPECT_EQ(dialog.list()->count(), 3);
    m_messages.answerNext(platform::MessageAnswer::Yes);
    dialog.deleteButton()->click();
    dialog.list()->setCurrentRow(1);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With Alpha gone, row 1 is Gamma, and pressing OK writes Beta and Gamma back to the file.
    EXPECT_EQ(dialog.templates().at(dialog.chosenIndex()).name, "Gamma");
    kept.LoadReports(m_settings);
    EXPECT_EQ(kept.names(), (QStringList{"Beta", "Gamma"}));
}

TEST_F(ReportDialogTest, OpensOnTheCurrentDefinitionAndStepsThroughItsPages) {
    // A width of 300 hundredths in inches shows as "3" in the width box.
    currentReport().add(0, 300);
    currentReport().title = "Stock";
    auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), "Print Report");
    EXPECT_EQ(openDialog(true)->windowTitle(), "Print Report - One Record");
    EXPECT_EQ(dialog->allFields()->count(), 22);
    EXPECT_EQ(dialog->allFields()->currentRow(), 0);
    EXPECT_EQ(dialog->includedFields()->currentRow(), 0);
    EXPECT_EQ(dialog->widthBox()->text(), "3");
    EXPECT_EQ(dialog->edit("Title")->text(), "Stock");

    QPushButton* previous = dialog->button("Previous");
    QPushButton* next = dialog->button("Next");
    EXPECT_FALSE(previous->isVisible());
    EXPECT_TRUE(next->isVisible());
    // Four Next clicks step across the five tab pages to Title, the last one.
    for (int page = 1; page < 5; ++page)
        next->click();
    EXPECT_EQ(dialog->pages()->tabText(dialog->pages()->currentIndex()), "Title");
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(previous->isVisible());
    // Focus moves to Previous when Next hides; a headless run may have no active window to hold
    // focus.
    EXPECT_TRUE(previous->hasFocus() || !QApplication::activeWindow());
}

TEST_F(ReportDialogTest, FieldCommandsFollowTheRulesAndTheirEnabledStates) {
    auto dialog = openDialog();
    for (const char* name : {"Exclude", "ExcludeAll", "MoveUp", "MoveDown", "IncludeInLine",
                             "Print", "Preview", "Save"})
        EXPECT_FALSE(dialog->button(name)->isEnabled()) << name;
    dialog->button("Include")->click();
    // The Include at 866 moved the choice on to Producer, which joins Item Name's line and becomes
    // the selection.
    dialog->button("IncludeInLine")->click();
    EXPECT_EQ(dialog->includedFields()->item(1)->text(), "+ Producer");
    // The selection is an in-line entry, which has no width box.
    EXPECT_FALSE(dialog->widthBox()->isVisible());
    dialog->allFields()->setCurrentRow(20); // Notes
    EXPECT_FALSE(dialog->button("IncludeInLine")->isEnabled());
    dialog->includedFields()->setCurrentRow(0);
    EXPECT_TRUE(dialog->widthBox()->isVisible());
    for (const char* name : {"Exclude", "ExcludeAll", "MoveUp", "Print", "Preview", "Save"})
        EXPECT_TRUE(dialog->button(name)->isEnabled()) << name;

    // Number boxes refuse letters with a beep and keep two decimals at most.
    dialog->widthBox()->setFocus();
    dialog->widthBox()->selectAll();
    QTest::keyClicks(dialog->widthBox(), "2x.505");
    EXPECT_EQ(dialog->widthBox()->text(), "2.50");
    EXPECT_EQ(dialog->model().entries()[0].width, 250);
    QTest::keyClicks(dialog->edit("Left"), "q");
    // The letter is refused, so the Left margin keeps its "1".
    EXPECT_EQ(dialog->edit("Left")->text(), "1");
}

TEST_F(ReportDialogTest, OptionsAndPageChoicesKeepTheirRules) {
    auto dialog = openDialog();
    // Layout 1 is fields in rows, which disables Grid 0 and checks Grid 1. Returning to Layout 0
    // checks Grid 0 again.
    dialog->choice("Layout", 1)->click();
    EXPECT_FALSE(dialog->choice("Grid", 0)->isEnabled());
    EXPECT_TRUE(dialog->choice("Grid", 1)->isChecked());
    dialog->choice("Layout", 0)->click();
    EXPECT_TRUE(dialog->choice("Grid", 0)->isChecked());

    dialog->choice("Size", 3)->click(); // Envelope #10
    EXPECT_EQ(dialog->edit("PageWidth")->text(), "9.5");
    EXPECT_EQ(dialog->edit("PageHeight")->text(), "4.125");
    // A fixed size fills in its lengths and locks the length boxes.
    EXPECT_FALSE(dialog->edit("PageWidth")->isEnabled());
    dialog->choice("Size", 2)->click(); // A4
    // Unit 1 is centimetres: A4's width reads "21", and the 1-inch left margin reads "2.54".
    dialog->choice("Unit", 1)->click();
    EXPECT_EQ(dialog->edit("PageWidth")->text(), "21");
    EXPECT_EQ(dialog->edit("Left")->text(), "2.54");
    dialog->choice("Size", 4)->click();
    // Size 4 is custom, which unlocks the length boxes.
    EXPECT_TRUE(dialog->edit("PageWidth")->isEnabled());

    // A table without decimal numbers offers no totals.
    TReportDlg wholeNumbers({{"Count", {"COUNT", dbase::ColumnKind::Numeric, 10, 0}}}, m_actions,
                            m_settings, false);
    wholeNumbers.show();
    // For a table with no decimal numbers, the whole Totals group is hidden rather than disabled.
    EXPECT_TRUE(wholeNumbers.choice("Totals", 0)->parentWidget()->isHidden());
    EXPECT_FALSE(dialog->choice("Totals", 0)->parentWidget()->isHidden());
}

TEST_F(ReportDialogTest, FontsComeFromTheFontAndColourDialogs) {
    auto dialog = openDialog();
    QFont chosen("Times");
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    m_actions.font = chosen;
    m_actions.color = QColor(0x40, 0x80, 0xFF);
    dialog->button("ChangeFont")->click();
    dialog->button("ChangeColor")->click();
    EXPECT_EQ(dialog->styleLabel()->text(), "Bold Italic ");
    dialog->accept();
    EXPECT_EQ(currentReport().fontSize, 14);
    EXPECT_EQ(currentReport().fontStyle, TReportRec::Bold | TReportRec::Italic);
    // The colour is stored with red in the lowest byte and blue in the third, so 0x40, 0x80, 0xFF
    // reads 0x00FF8040.
    EXPECT_EQ(currentReport().fontColor, 0x00FF8040);
    EXPECT_EQ(currentReport().fontName, dialog->fontLabel()->text());
}

// The trial of a new user: Item Name, Category and Cost with totals, A4 in centimetres,
// landscape, a title on all pages; previewed, saved under a name, changed, loaded back.
TEST_F(ReportDialogTest, ASavedReportLoadsBackToTheSamePreview) {
    // 60 records are enough to spread the report over at least two pages, which the assertions at
    // 980 and after rely on.
    for (int i = 0; i < 60; ++i)
        add({.name = "Item " + std::to_string(i), .category = "Box", .cost = i * 1.5});
    auto dialog = openDialog();
    for (int field : {ItemName, Category, Cost}) {
        dialog->allFields()->setCurrentRow(field);
        dialog->button("Include")->click();
    }
    dialog->choice("Unit", 1)->click();
    dialog->choice("Size", 2)->click();
    dialog->choice("Orientation", 1)->click();
    dialog->edit("Title")->setText("Stock by category");
    // setText does not emit textEdited, which Qt sends only for user edits, so it is emitted here
    // for the dialog to take the title.
    emit dialog->edit("Title")->textEdited("Stock by category");
    dialog->choice("TitleOption", 1)->click();
    dialog->button("Preview")->click();
    ASSERT_EQ(m_actions.runs.size(), 1u);
    const TReportRec previewed = m_actions.runs[0].second;
    EXPECT_EQ(m_actions.runs[0].first, reports::ReportOutput::Preview);
    EXPECT_EQ(previewed.entries().size(), 3);
    EXPECT_EQ(previewed.pageSize, TReportRec::A4);

    m_actions.names = {QString("Stock")};
    // Save takes its name from the queue, "Stock".
    dialog->button("Save")->click();
    // Changing the orientation and excluding everything after saving, then accepting, leaves the
    // current report different from the template. The reopened dialog therefore starts empty, and
    // the loaded result must come from the file.
    dialog->choice("Orientation", 0)->click();
    dialog->button("ExcludeAll")->click();
    dialog->accept();

    auto reopened = openDialog();
    EXPECT_EQ(reopened->includedFields()->count(), 0);
    m_actions.templateToLoad = "Stock";
    reopened->button("Load")->click();
    EXPECT_EQ(reopened->includedFields()->count(), 3);
    reopened->button("Preview")->click();
    ASSERT_EQ(m_actions.runs.size(), 2u);
    const TReportRec loaded = m_actions.runs[1].second;
    EXPECT_EQ(loaded.name, "Stock");

    const auto pages = [this](const TReportRec& report) {
        QStringList texts;
        // Composes each definition through the fixture and compares the pages by their plain text.
        const reportengine::PageList composed = compose(report);
        for (const auto& page : composed.pages())
            texts << page.plainText();
        return texts;
    };
    const QStringList before = pages(previewed);
    EXPECT_EQ(pages(loaded), before);
    ASSERT_GE(before.size(), 2);
    // With the title on all pages, page 2 also starts with the title, and the last page carries
    // the totals line.
    EXPECT_TRUE(before[1].startsWith("Stock by category"));
    EXPECT_TRUE(before.last().contains("Totals:"));
}

} // namespace
