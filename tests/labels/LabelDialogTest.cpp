/*
 * Drives the label dialog through its widgets while ScriptedActions answers every outside
 * question, so a test sets that object's queued names, template, font, colour and logo before
 * clicking and afterwards checks the runs, font titles and printer selections it recorded. Each
 * test opens a fresh TLabelDlg over the fixture's directory and the field choices built from the
 * fixture's captions. The fixture first sets the shared current definition to an empty address
 * sheet and resets it afterwards, so what Close writes there never reaches another test.
 */
#include "LabelFixture.h"
#include "LabelTemplates.h"
#include "TemplateLayout.h"
#include "_LblDlg.h"
#include "_lblload.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <deque>

namespace {

// Answers the dialog's questions from queues and records the runs it starts.
class ScriptedActions : public LabelDialogActions {
public:
    // Pops one queued answer per call; an empty queue answers nullopt, the same as a cancelled
    // question, so repeated asking ends once the queue is used up.
    std::optional<QString> askTemplateName() override {
        if (names.empty())
            return std::nullopt;
        const auto name = names.front();
        names.pop_front();
        return name;
    }
    // Looks the template up by templateToLoad alone; a name missing from the list answers nullopt,
    // as a cancel would.
    std::optional<TLabelRec> chooseTemplate(const TLabelList& templates, const QString&) override {
        const int index = templates.FindByName(templateToLoad);
        return index < 0 ? std::nullopt : std::optional<TLabelRec>(templates.at(index));
    }
    // Records the title on every call, even when font is empty and nullopt comes back.
    std::optional<QFont> chooseFont(const QFont&, const QString& title) override {
        fontTitles << title;
        return font;
    }
    std::optional<QColor> chooseColor(const QColor&) override { return color; }
    std::optional<QString> chooseLogoFile(const QString&) override { return logo; }
    void selectPrinter(const TLabelRec&) override { ++printerSelections; }
    // Run holds its TLabelRec by value, so later edits in the dialog leave earlier recorded runs
    // unchanged.
    void runLabels(reports::ReportOutput output, const TLabelRec& label, int copies) override {
        runs.push_back({output, label, copies});
    }

    struct Run {
        reports::ReportOutput output;
        TLabelRec label;
        int copies;
    };
    std::deque<std::optional<QString>> names;
    QString templateToLoad;
    std::optional<QFont> font;
    std::optional<QColor> color;
    std::optional<QString> logo;
    QStringList fontTitles;
    int printerSelections = 0;
    std::vector<Run> runs;
};

} // namespace

class LabelDialogTest : public LabelFixture {
protected:
    // The field choices are built once per test from the captions and the record table's columns,
    // and each dialog opened gets the same list.
    LabelDialogTest() : m_fields(reportFieldChoices(captions(), store::recordTableColumns())) {
        currentLabel() = addressSheet({});
    }
    ~LabelDialogTest() override { currentLabel() = TLabelRec(); }

    // The dialog must be shown because QWidget::isVisible stays false for every child of a hidden
    // window, and the Previous/Next and stock-list checks depend on it.
    std::unique_ptr<TLabelDlg> openDialog() {
        auto dialog = std::make_unique<TLabelDlg>(m_fields, m_actions, directory(),
                                                  SHIPPED_STOCK_DIRECTORY, false);
        dialog->show();
        return dialog;
    }

    QList<ReportFieldChoice> m_fields;
    ScriptedActions m_actions;
};

TEST_F(LabelDialogTest, SixPagesFieldsFirstAndTheStockChoiceLocksTheSheet) {
    const auto dialog = openDialog();
    QTabWidget* pages = dialog->pages();
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Fields", "Page", "Labels", "Body", "Header/Footer", "Logo"}));
    // Previous is hidden on the first page and Next on the last, which is index 5 of the six.
    EXPECT_FALSE(dialog->button("Previous")->isVisible());
    EXPECT_TRUE(dialog->button("Next")->isVisible());
    pages->setCurrentIndex(5);
    EXPECT_TRUE(dialog->button("Previous")->isVisible());
    EXPECT_FALSE(dialog->button("Next")->isVisible());

    // Nothing to print until a field is included.
    for (const char* name : {"Print", "Preview", "Save"})
        EXPECT_FALSE(dialog->button(name)->isEnabled()) << name;
    // Include adds one field with nothing else chosen, and that alone enables all three run
    // buttons.
    QTest::mouseClick(dialog->button("Include"), Qt::LeftButton);
    for (const char* name : {"Print", "Preview", "Save"})
        EXPECT_TRUE(dialog->button(name)->isEnabled()) << name;

    pages->setCurrentIndex(2);
    EXPECT_FALSE(dialog->stockList()->isVisible());
    EXPECT_TRUE(dialog->choice("Shape", 2)->isEnabled());
    EXPECT_FALSE(dialog->edit("LabelWidth")->isReadOnly());
    // Choosing label type 0 shows the stock list with its default entry selected, and locks shape
    // choice 2 and the size fields against editing.
    dialog->choice("LabelType", 0)->click();
    EXPECT_TRUE(dialog->stockList()->isVisible());
    EXPECT_GE(dialog->stockList()->count(), 15);
    EXPECT_EQ(dialog->stockList()->currentItem()->text(), "AV 12_294");
    EXPECT_FALSE(dialog->choice("Shape", 2)->isEnabled());
    EXPECT_TRUE(dialog->edit("LabelWidth")->isReadOnly());
    EXPECT_TRUE(dialog->edit("Across")->isReadOnly());
    const int round = static_cast<int>(dialog->stockList()->row(
        dialog->stockList()->findItems("Round 2-1/2", Qt::MatchContains)[0]));
    // Picking the round stock fills the width from the stock, 2.5, and checks shape choice 2.
    dialog->stockList()->setCurrentRow(round);
    EXPECT_EQ(dialog->edit("LabelWidth")->text(), "2.5");
    EXPECT_TRUE(dialog->choice("Shape", 2)->isChecked());
    // Switching to stock must show no message at all.
    EXPECT_EQ(m_messages.texts(), QStringList());
}

TEST_F(LabelDialogTest, NumberBoxesTakeOnlyWhatTheirNumbersAreMadeOf) {
    const auto dialog = openDialog();
    dialog->pages()->setCurrentIndex(2);
    QLineEdit* width = dialog->edit("LabelWidth");
    width->clear();
    // The width box drops every character that cannot occur in a decimal number, so "a2.5x" leaves
    // "2.5", and the model receives the filtered text.
    QTest::keyClicks(width, "a2.5x");
    EXPECT_EQ(width->text(), "2.5");
    EXPECT_EQ(dialog->model().length(LabelDialogModel::Length::LabelWidth), "2.5");
    QLineEdit* across = dialog->edit("Across");
    across->clear();
    // Across is a whole count, so the dot is refused and "2.5" becomes "25".
    QTest::keyClicks(across, "2.5");
    EXPECT_EQ(across->text(), "25");
    QSpinBox* copies = dialog->counter("Copies");
    // Copies is clamped at 999, and the model gets the clamped value, not 5000.
    copies->setValue(5000);
    EXPECT_EQ(copies->value(), 999);
    EXPECT_EQ(dialog->model().copies(), 999);
}

TEST_F(LabelDialogTest, RunsSavesLoadsAndClosesIntoTheCurrentDefinition) {
    auto dialog = openDialog();
    QTest::mouseClick(dialog->button("Include"), Qt::LeftButton);
    dialog->counter("Copies")->setValue(3);
    // The two trailing newlines leave empty lines that the run drops, so headerLines holds two
    // entries.
    dialog->headerText()->setPlainText("Larkspan Stores\nAisle 4\n\n");
    m_actions.font = QFont("DejaVu Serif", 14);
    m_actions.font->setItalic(true);
    // font must be set before the click, because chooseFont returns whatever it holds at that
    // moment.
    dialog->button("HeaderChangeFont")->click();
    EXPECT_EQ(m_actions.fontTitles, QStringList{"Header/Footer Font"});
    EXPECT_EQ(dialog->fontLabel("HeaderFontStyle")->text(), "Italic ");
    m_actions.logo = QString("/tmp/logo.bmp");
    dialog->button("SelectLogo")->click();
    EXPECT_EQ(dialog->edit("LogoFile")->text(), "/tmp/logo.bmp");

    dialog->button("Preview")->click();
    ASSERT_EQ(m_actions.runs.size(), 1u);
    EXPECT_EQ(m_actions.runs[0].output, reports::ReportOutput::Preview);
    EXPECT_EQ(m_actions.runs[0].copies, 3);
    EXPECT_EQ(m_actions.runs[0].label.fields(), (QList<TLabelField>{{ItemName, false}}));
    EXPECT_EQ(m_actions.runs[0].label.headerLines, (QStringList{"Larkspan Stores", "Aisle 4"}));
    EXPECT_EQ(m_actions.runs[0].label.headerFontName, "DejaVu Serif");
    EXPECT_EQ(m_actions.runs[0].label.headerFontSize, 14);

    // Save asks for a name through askTemplateName and takes the one queued "Stock".
    m_actions.names = {QString("Stock")};
    dialog->button("Save")->click();
    // ExcludeAll empties the fields before Close, so the checks that follow show Close writes the
    // dialog's state into currentLabel, header lines included.
    QTest::mouseClick(dialog->button("ExcludeAll"), Qt::LeftButton);
    dialog->button("Close")->click();
    EXPECT_TRUE(currentLabel().entries().isEmpty());
    EXPECT_EQ(currentLabel().headerLines, (QStringList{"Larkspan Stores", "Aisle 4"}));

    // The new dialog starts from the current definition; Load then replaces its fields and header
    // with the saved "Stock" and returns to the first page.
    dialog = openDialog();
    m_actions.templateToLoad = "Stock";
    dialog->button("Load")->click();
    EXPECT_EQ(dialog->includedFields()->count(), 1);
    EXPECT_EQ(dialog->headerText()->toPlainText(), "Larkspan Stores\nAisle 4");
    EXPECT_EQ(dialog->pages()->currentIndex(), 0);
    // Print runs the loaded definition, so the run carries the name "Stock".
    dialog->button("Print")->click();
    EXPECT_EQ(m_actions.runs.back().output, reports::ReportOutput::Printer);
    EXPECT_EQ(m_actions.runs.back().label.name, "Stock");

    // The load dialog deletes only with OK.
    TLabelList saved;
    labels::loadLabelTemplates(saved, directory());
    TLblLoadDlg load(saved, directory());
    // The Yes answer confirms the deletion only inside the load dialog; reject discards it, so
    // reloading the file still finds "Stock".
    m_messages.answerNext(platform::MessageAnswer::Yes);
    load.deleteButton()->click();
    EXPECT_EQ(load.list()->count(), 0);
    load.reject();
    labels::loadLabelTemplates(saved, directory());
    EXPECT_EQ(saved.names(), QStringList{"Stock"});
}
