/*
 * Checks ReportDialogModel, the state behind the report dialog, without any widgets. The fixture
 * builds the field choices from the fixture's captions and the record table's columns. It then
 * loads an empty TReportRec, which starts in inches, letter size and 1-inch margins, and pins the
 * locale's decimal and group separators so numbers are read and shown the same way on any machine.
 * The included list holds lines: a lead field followed by "+ " in-line fields. Widths are stored
 * in hundredths of the current unit. The tests cover the include, exclude and move rules, the
 * width by field kind, unit and page-size conversion, the grid and totals rules, the margin check,
 * and the number-key filter.
 */
#include "ReportDialogModel.h"

#include "FixedLocale.h"
#include "QStringPrinter.h"
#include "ReportFixture.h"
#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

// Field positions of the program's layout.
constexpr int kItemName = 0;
constexpr int kProducer = 1;
constexpr int kCategory = 2;
constexpr int kLocation = 3;
constexpr int kPurchaseDate = 6;
constexpr int kQuantity = 9;
constexpr int kCost = 10;
constexpr int kNotes = 20;
constexpr int kPicture = 21;

class ReportDialogModelTest : public testing::Test {
protected:
    ReportDialogModelTest()
        : m_model(reportFieldChoices(ReportFixture::captions(), store::recordTableColumns())) {
        // Starting from an empty report means each test begins with nothing included and both
        // selections at 0.
        m_model.load(TReportRec());
    }

    // include and includeInLine act on the field selected in the all-fields list; the model then
    // moves that selection on by itself.
    void include(int field) {
        m_model.selectField(field);
        m_model.include();
    }
    void includeInLine(int field) {
        m_model.selectField(field);
        m_model.includeInSameLine();
    }
    // "Item Name", "+ Producer", "Category", "+ Location", "+ Model Number", "Cost"
    void buildGroups() {
        include(kItemName);
        includeInLine(kProducer);
        include(kCategory);
        includeInLine(kLocation);
        includeInLine(4);
        include(kCost);
    }

    FixedLocale m_locale{'.', ','};
    ReportDialogModel m_model;
};

TEST_F(ReportDialogModelTest, IncludeGoesAfterTheSelectedFieldsLineAndMovesTheChoiceOn) {
    include(kItemName);
    // Including moves the choice to the next field, so calling include() again at 388 takes
    // Producer.
    EXPECT_EQ(m_model.allSelection(), kItemName + 1);
    m_model.include(); // Producer, the next field
    m_model.selectIncluded(0);
    includeInLine(kCategory);
    // The in-line Category goes straight after the selected Item Name, ahead of the Producer line,
    // and becomes the selection.
    EXPECT_EQ(m_model.includedLines(), (QStringList{"Item Name", "+ Category", "Producer"}));
    EXPECT_EQ(m_model.includedSelection(), 1);
    EXPECT_EQ(m_model.allSelection(), kCategory + 1);
    // On an in-line entry, a new line still follows the whole line.
    include(kLocation);
    EXPECT_EQ(m_model.includedLines(),
              (QStringList{"Item Name", "+ Category", "Location", "Producer"}));
    // An in-line entry stores width 0; the new text line gets the default text width of 200
    // hundredths.
    EXPECT_EQ(m_model.entries()[1], (TReportField{kCategory, true, 0}));
    EXPECT_EQ(m_model.entries()[2], (TReportField{kLocation, false, 200}));
    // The choice stays on the last field.
    include(kPicture);
    // kPicture is the last of the 22 fields, so there is no next field and the choice stays put.
    EXPECT_EQ(m_model.allSelection(), kPicture);
}

TEST_F(ReportDialogModelTest, MemosAndPicturesNeverShareALine) {
    struct Case {
        const char* name;
        int lead;
        int candidate;
        bool allowed;
    };
    const Case cases[] = {
        {"text behind text", kItemName, kProducer, true},
        {"memo behind text", kItemName, kNotes, false},
        {"picture behind text", kItemName, kPicture, false},
        {"text behind a picture", kPicture, kItemName, false},
        {"text behind a memo", kNotes, kItemName, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list so only its lead and candidate decide the outcome.
        m_model.excludeAll();
        include(c.lead);
        m_model.selectField(c.candidate);
        EXPECT_EQ(m_model.canIncludeInSameLine(), c.allowed) << c.name;
        m_model.includeInSameLine();
        // When the rule refuses, includeInSameLine changes nothing, leaving just the lead.
        EXPECT_EQ(m_model.entries().size(), c.allowed ? 2 : 1) << c.name;
    }
    // Behind an in-line entry the lead decides.
    m_model.excludeAll();
    include(kItemName);
    includeInLine(kProducer);
    m_model.selectField(kCategory);
    EXPECT_TRUE(m_model.canIncludeInSameLine());
}

TEST_F(ReportDialogModelTest, ExcludingALeadTakesItsLineAlong) {
    buildGroups();
    // Excluding an in-line entry removes only that entry.
    m_model.selectIncluded(4); // "+ Model Number"
    m_model.exclude();
    EXPECT_EQ(m_model.includedLines(),
              (QStringList{"Item Name", "+ Producer", "Category", "+ Location", "Cost"}));
    m_model.selectIncluded(2);
    // Index 2 is the lead Category; its "+ Location" goes with it. The selection stays at index 2,
    // which now holds Cost.
    m_model.exclude();
    EXPECT_EQ(m_model.includedLines(), (QStringList{"Item Name", "+ Producer", "Cost"}));
    EXPECT_EQ(m_model.includedSelection(), 2);
    m_model.excludeAll();
    EXPECT_FALSE(m_model.hasIncluded());
    // With nothing included, the width box text is empty.
    EXPECT_EQ(m_model.widthText(), "");
}

TEST_F(ReportDialogModelTest, LinesMoveWholeAndInLineFieldsOnlyWithinTheirLine) {
    buildGroups();
    struct Step {
        const char* name;
        int selected;
        bool up;
        QStringList lines;
        int selectedAfter;
    };
    // Each step acts on the list the previous step left, not on a fresh buildGroups result.
    const Step steps[] = {
        {"line up past a line",
         2,
         true,
         {"Category", "+ Location", "+ Model Number", "Item Name", "+ Producer", "Cost"},
         0},
        {"line down past a line",
         0,
         false,
         {"Item Name", "+ Producer", "Category", "+ Location", "+ Model Number", "Cost"},
         2},
        {"last line down stays",
         5,
         false,
         {"Item Name", "+ Producer", "Category", "+ Location", "+ Model Number", "Cost"},
         5},
        {"in-line swaps within its line",
         4,
         true,
         {"Item Name", "+ Producer", "Category", "+ Model Number", "+ Location", "Cost"},
         3},
        {"first in-line does not leave its line",
         3,
         true,
         {"Item Name", "+ Producer", "Category", "+ Model Number", "+ Location", "Cost"},
         3},
        {"last in-line does not leave its line",
         4,
         false,
         {"Item Name", "+ Producer", "Category", "+ Model Number", "+ Location", "Cost"},
         4},
        {"a line moves below the next whole line",
         0,
         false,
         {"Category", "+ Model Number", "+ Location", "Item Name", "+ Producer", "Cost"},
         3},
    };
    // A whole line moves past a whole neighbouring line, never into it. An in-line field only
    // swaps with an in-line neighbour inside its own line, and a move that would leave the line
    // does nothing.
    for (const Step& step : steps) {
        m_model.selectIncluded(step.selected);
        step.up ? m_model.moveUp() : m_model.moveDown();
        EXPECT_EQ(m_model.includedLines(), step.lines) << step.name;
        EXPECT_EQ(m_model.includedSelection(), step.selectedAfter) << step.name;
    }
}

TEST_F(ReportDialogModelTest, NewFieldsGetTheWidthOfTheirKind) {
    // All 22 choices are included, one entry per field in field order, so entries()[field] is that
    // field's entry.
    m_model.includeAll();
    ASSERT_EQ(m_model.entries().size(), 22);
    const auto width = [&](int field) { return m_model.entries()[field].width; };
    EXPECT_EQ(width(kItemName), 200);
    EXPECT_EQ(width(kPurchaseDate), 100);
    EXPECT_EQ(width(kQuantity), 200); // a whole number is no decimal
    EXPECT_EQ(width(kCost), 150);
    EXPECT_EQ(width(kNotes), 300);
    EXPECT_EQ(width(kPicture), 400);
    m_model.setUnit(TReportRec::Centimetres);
    m_model.includeAll();
    // 1.5 inches is 3.81 cm, stored as 381 hundredths, and the memo's 3 inches becomes 762.
    EXPECT_EQ(width(kCost), 381);
    EXPECT_EQ(width(kNotes), 762);
}

TEST_F(ReportDialogModelTest, TheWidthBoxShowsUnitsAndStoresHundredths) {
    // This builds the list Cost, Item Name, "+ Producer"; index 0 is Cost, whose default width of
    // 150 shows as "1.5".
    include(kCost);
    include(kItemName);
    includeInLine(kProducer);
    m_model.selectIncluded(0);
    EXPECT_TRUE(m_model.widthShown());
    EXPECT_EQ(m_model.widthText(), "1.5");
    for (const auto& [typed, stored] :
         std::vector<std::pair<QString, int>>{{"2,75", 275},
                                              {"3.1", 310},
                                              {"abc", 0},
                                              {"", 0},
                                              {"700", ReportDialogModel::MaximumWidth}}) {
        // "2,75" is read as 2.75 even though the locale's decimal separator is '.'. Text that is
        // not a number, or empty text, stores 0. 700 is cut to MaximumWidth.
        m_model.setWidthText(typed);
        EXPECT_EQ(m_model.entries()[0].width, stored) << typed.toStdString();
    }
    m_model.selectIncluded(2);
    // Index 2 is an in-line entry, which has no width of its own, so the box is hidden.
    EXPECT_FALSE(m_model.widthShown());
    m_model.selectIncluded(1);
    m_model.setLayout(TReportRec::FieldsInRows);
    // In the fields-in-rows layout the width box is hidden even for a lead entry.
    EXPECT_FALSE(m_model.widthShown());
}

TEST_F(ReportDialogModelTest, LayoutAndTotalsChoicesSetTheGrid) {
    EXPECT_TRUE(m_model.totalsOffered());
    // The rows layout forces the grid to No and disables the choice, so the setGrid(true) at 548
    // is ignored.
    m_model.setLayout(TReportRec::FieldsInRows);
    EXPECT_EQ(m_model.report().grid, TReportRec::No);
    EXPECT_FALSE(m_model.gridEnabled());
    m_model.setGrid(true);
    EXPECT_EQ(m_model.report().grid, TReportRec::No);
    m_model.setLayout(TReportRec::FieldsInColumns);
    // Switching back to columns sets the grid to Yes.
    EXPECT_EQ(m_model.report().grid, TReportRec::Yes);
    m_model.setGrid(false);
    m_model.setTotals(false);
    EXPECT_EQ(m_model.report().grid, TReportRec::Yes);
    EXPECT_EQ(m_model.report().totals, TReportRec::No);

    // A model whose only column holds whole numbers offers no totals.
    ReportDialogModel wholeNumbers({{"Count", {"COUNT", dbase::ColumnKind::Numeric, 10, 0}}});
    EXPECT_FALSE(wholeNumbers.totalsOffered());
}

struct PageCase {
    const char* name;
    std::uint8_t unit;
    std::int32_t size;
    QString width;
    QString height;
    bool editable;
    // Lets gtest print a failing case by its name instead of its bytes.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PageSizeRule : public ReportDialogModelTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageSizeRule, SetsTheLengthsOfTheSize) {
    const PageCase& c = GetParam();
    m_model.setUnit(c.unit);
    // Custom lengths are typed in first, so the cases show which sizes overwrite them and which
    // keep them.
    m_model.setPageWidth("10");
    m_model.setPageHeight("5");
    m_model.setPageSize(c.size);
    EXPECT_EQ(m_model.report().pageWidth, c.width);
    EXPECT_EQ(m_model.report().pageHeight, c.height);
    EXPECT_EQ(m_model.pageLengthsEditable(), c.editable);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageSizeRule,
                         testing::Values(PageCase{"LetterInches", TReportRec::Inches,
                                                  TReportRec::Letter, "8.5", "11", false},
                                         PageCase{"LetterCentimetres", TReportRec::Centimetres,
                                                  TReportRec::Letter, "21.59", "27.94", false},
                                         PageCase{"LegalInches", TReportRec::Inches,
                                                  TReportRec::Legal, "8.5", "14", false},
                                         PageCase{"A4Centimetres", TReportRec::Centimetres,
                                                  TReportRec::A4, "21", "29.7", false},
                                         PageCase{"A4Inches", TReportRec::Inches, TReportRec::A4,
                                                  "8.26771653543307", "11.6929133858268", false},
                                         PageCase{"EnvelopeInches", TReportRec::Inches,
                                                  TReportRec::Envelope10, "9.5", "4.125", false},
                                         PageCase{"CustomKeepsItsLengths", TReportRec::Centimetres,
                                                  TReportRec::Custom, "10", "5", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportDialogModelTest, ChangingTheUnitConvertsEveryLengthAndBack) {
    include(kCost);
    // "0,5" is accepted as 0.5 inches.
    m_model.setMargin(ReportDialogModel::Margin::Top, "0,5");
    m_model.setUnit(TReportRec::Centimetres);
    // Converting the unit rescales every stored length: width 150 becomes 381, the left margin 1
    // becomes 2.54, the top margin 0.5 becomes 1.27, and a letter width of 8.5 becomes 21.59.
    EXPECT_EQ(m_model.entries()[0].width, 381);
    EXPECT_EQ(m_model.widthText(), "3.81");
    EXPECT_EQ(m_model.report().leftMargin, "2.54");
    EXPECT_EQ(m_model.report().topMargin, "1.27");
    EXPECT_EQ(m_model.report().pageWidth, "21.59");
    m_model.setUnit(TReportRec::Inches);
    // Converting back gives the original inch values exactly, not rounded residue.
    EXPECT_EQ(m_model.entries()[0].width, 150);
    EXPECT_EQ(m_model.report().leftMargin, "1");
    EXPECT_EQ(m_model.report().topMargin, "0.5");
    EXPECT_EQ(m_model.report().pageWidth, "8.5");
    EXPECT_EQ(m_model.report().pageHeight, "11");

    m_model.setPageSize(TReportRec::A4);
    m_model.setUnit(TReportRec::Centimetres);
    // A standard size takes its exact lengths in the new unit, 21 by 29.7 cm, instead of
    // converting the inch figures.
    EXPECT_EQ(m_model.report().pageWidth, "21");
    EXPECT_EQ(m_model.report().pageHeight, "29.7");
    m_model.setPageSize(TReportRec::Custom);
    m_model.setPageWidth("25.4");
    m_model.setUnit(TReportRec::Inches);
    // A custom 25.4 cm width converts to 10 inches.
    EXPECT_EQ(m_model.report().pageWidth, "10");
}

TEST_F(ReportDialogModelTest, LoadingAndStoringKeepTheDefinition) {
    TReportRec report("Stock");
    report.unit = TReportRec::Centimetres;
    report.pageSize = TReportRec::A4;
    report.pageWidth = "21";
    report.pageHeight = "29.7";
    report.leftMargin = "2";
    report.orientation = TReportRec::Landscape;
    report.title = "Tools";
    report.titleOption = TReportRec::TitleOnAllPages;
    report.fontName = "Times";
    report.fontStyle = TReportRec::Bold | TReportRec::Italic;
    report.setEntries(
        {{kItemName, false, 508}, {kProducer, true, 0}, {30, false, 100}, {kCost, false, 381}});
    m_model.load(report);
    // A unit read from the definition converts nothing.
    EXPECT_EQ(m_model.report().leftMargin, "2");
    EXPECT_EQ(m_model.includedLines(), (QStringList{"Item Name", "+ Producer", "Cost"}));
    EXPECT_EQ(m_model.includedSelection(), 0);
    EXPECT_EQ(m_model.allSelection(), 0);
    TReportRec stored;
    m_model.store(stored);
    EXPECT_EQ(stored.name, "Stock");
    EXPECT_EQ(stored.title, "Tools");
    EXPECT_EQ(stored.fontStyle, TReportRec::Bold | TReportRec::Italic);
    EXPECT_EQ(
        stored.entries(),
        (QList<TReportField>{{kItemName, false, 508}, {kProducer, true, 0}, {kCost, false, 381}}));
    EXPECT_EQ(ReportDialogModel::styleText(stored.fontStyle), "Bold Italic ");
    EXPECT_EQ(ReportDialogModel::styleText(0), "Regular");
    EXPECT_EQ(ReportDialogModel::styleText(TReportRec::Underline | TReportRec::StrikeOut),
              "Underline Strikeout");
}

TEST_F(ReportDialogModelTest, MarginsAreCheckedAgainstThePageInItsUnit) {
    m_model.setUnit(TReportRec::Centimetres);
    EXPECT_FALSE(m_model.marginProblem());
    m_model.setMargin(ReportDialogModel::Margin::Left, "10");
    m_model.setMargin(ReportDialogModel::Margin::Right, "11");
    // 10 cm plus 11 cm of side margins is refused on the portrait letter width.
    EXPECT_EQ(m_model.marginProblem().value_or(""),
              "Left/Right Margins too large or Page Width too small!");
    m_model.setOrientation(TReportRec::Landscape);
    // In landscape the width is letter's long side, so the same margins pass.
    EXPECT_FALSE(m_model.marginProblem());
}

TEST(ReportNumberBoxes, TakeDigitsAndTheSystemsDecimalSeparatorOnly) {
    // Here ',' is the decimal separator, as lengthText's "2,54" shows at 678.
    FixedLocale locale(',', '.');
    for (QChar key : {QChar('0'), QChar('9'), QChar(','), QChar('\b'), QChar('\t')})
        EXPECT_TRUE(ReportDialogModel::isNumberKey(key)) << int(key.unicode());
    for (QChar key : {QChar('.'), QChar('-'), QChar('a'), QChar(' ')})
        EXPECT_FALSE(ReportDialogModel::isNumberKey(key)) << int(key.unicode());
    EXPECT_EQ(ReportDialogModel::lengthText(2.54), "2,54");
}

} // namespace
