/*
 * Tests LabelDialogModel, the state behind a label dialog: stock sheet tables, lengths and units,
 * page orientation, field lines, the clamping of loaded values, and print checks done by
 * labels::LabelJob. The fixture writes two stock tables into a program directory: av_na.ini in
 * inches, with stocks A and B, and av_eu.ini in centimetres, with stock E. Each test builds models
 * on that directory and often rewrites or removes a table between calls, to check what the model
 * reads and which message the LabelFixture records when reading fails.
 */
#include "LabelDialogModel.h"

#include "LabelFixture.h"
#include "SettingsFile.h"
#include "TemplateLayout.h"

#include <QDir>

namespace {

// Inch values: 3 across by 10 down, 2.625 × 1 labels on a 2.75 × 1 pitch, which is 30 labels.
const QByteArray kSheetA = "Shape=Rectangle\nWidth=2.625\nHeight=1\nSpacingWidth=2.75\n"
                           "SpacingHeight=1\nSpacingLeft=0.1875\nSpacingTop=0.5\nAcross=3\n"
                           "Down=10\n";
// Centimetre values: 6.35 and 3.81 are exactly 2.5 and 1.5 inches.
const QByteArray kSheetEuropean = "Shape=Round\nWidth=6.35\nHeight=3.81\nSpacingWidth=6.604\n"
                                  "SpacingHeight=3.81\nSpacingLeft=0.72\nSpacingTop=1.515\n"
                                  "Across=3\nDown=7\n";

using Length = LabelDialogModel::Length;

} // namespace

class LabelDialogModelTest : public LabelFixture {
protected:
    LabelDialogModelTest()
        : m_program(directory() + "/program"),
          m_fields(reportFieldChoices(captions(), store::recordTableColumns())) {
        QDir().mkpath(m_program);
        // Stock B's section has only Width=0, so it describes no usable sheet; the first test
        // chooses it to trigger an error.
        writeStock("av_na.ini", "[Index]\nA\nB\n\n[A]\n" + kSheetA + "\n[B]\nWidth=0\n");
        writeStock("av_eu.ini", "[Index]\nE\n\n[E]\n" + kSheetEuropean);
    }

    // A failed ASSERT here returns only from this helper, so the calling test goes on with the old
    // file.
    void writeStock(const QString& name, const QByteArray& text) {
        ASSERT_TRUE(writeWholeFile(m_program + "/" + name, text));
    }
    // The model is given the directory, not the table contents, and the tests expect it to see
    // later rewrites of the files.
    LabelDialogModel model() const { return LabelDialogModel(m_fields, m_program); }
    // The address sheet gives the same sheet as stock A on a Letter page; the body offsets are set
    // so their unit conversions can be checked.
    static TLabelRec custom() {
        TLabelRec label = addressSheet({});
        label.bodyLeft = "0.5";
        label.bodyTop = "0.25";
        return label;
    }

    QString m_program;
    QList<ReportFieldChoice> m_fields;
};

TEST_F(LabelDialogModelTest, AStockTypeReadsItsTableOrSaysWhyNotAndBecomesCustom) {
    LabelDialogModel labels = model();
    // The default record asks for North American stock under a name the table lacks, so stock A is
    // taken without any message.
    labels.load(TLabelRec());
    // The default stock name is not in this table: the first stock is chosen.
    EXPECT_EQ(m_messages.texts(), QStringList());
    EXPECT_EQ(labels.label().labelType, TLabelRec::NorthAmericanStock);
    EXPECT_EQ(labels.stockNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(labels.stockIndex(), 0);
    EXPECT_EQ(labels.length(Length::LabelWidth), "2.625");
    EXPECT_EQ(labels.count(LabelDialogModel::Count::Down), "10");
    EXPECT_EQ(labels.label().shape, TLabelRec::Rectangle);

    struct Step {
        const char* what;
        std::function<void(LabelDialogModel&)> act;
        QString message;
        std::int32_t type;
    };
    const QString missing = m_program + "/av_eu.ini";
    // Each step must show exactly its one error and leave the label custom, which unlocks the
    // shape and lengths. A table with a comment line before its [Index] section counts as
    // unreadable, the same as a section with no sheet.
    const Step steps[] = {
        {"a stock whose section makes no sheet", [](LabelDialogModel& m) { m.chooseStock(1); },
         "Error! Could not read Label Parameters.", TLabelRec::CustomStock},
        {"a missing table",
         [&](LabelDialogModel& m) {
             QFile::remove(missing);
             m.setLabelType(TLabelRec::EuropeanStock);
         },
         "Error! Could not read Label File: " + missing, TLabelRec::CustomStock},
        {"a table that does not begin with its index",
         [&](LabelDialogModel& m) {
             writeStock("av_na.ini", "; notes\n[Index]\nA\n\n[A]\n" + kSheetA);
             m.setLabelType(TLabelRec::NorthAmericanStock);
         },
         "Error! Could not read Label Parameters.", TLabelRec::CustomStock},
        {"a directory in the table's place",
         [&](LabelDialogModel& m) {
             QFile::remove(m_program + "/av_na.ini");
             QDir().mkpath(m_program + "/av_na.ini");
             m.setLabelType(TLabelRec::NorthAmericanStock);
         },
         "Error! Could not read Label File: " + m_program + "/av_na.ini", TLabelRec::CustomStock},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Only messages shown after this point are compared, so each step's own message is
        // checked.
        const qsizetype before = m_messages.shown().size();
        step.act(labels);
        EXPECT_EQ(m_messages.texts().mid(before),
                  step.message.isEmpty() ? QStringList() : QStringList{step.message});
        if (!step.message.isEmpty()) {
            EXPECT_EQ(m_messages.shown().last().kind, platform::MessageKind::Error);
        }
        EXPECT_EQ(labels.label().labelType, step.type);
        EXPECT_EQ(labels.shapeEnabled(), step.type == TLabelRec::CustomStock);
        EXPECT_EQ(labels.lengthEditable(Length::LabelWidth), step.type == TLabelRec::CustomStock);
    }
    // A custom label keeps the lengths it had and takes the user's.
    labels.setLength(Length::LabelWidth, "3");
    EXPECT_EQ(labels.length(Length::LabelWidth), "3");
}

TEST_F(LabelDialogModelTest, StockLengthsComeInTheDialogsUnitAndLockTheSheet) {
    LabelDialogModel labels = model();
    TLabelRec european;
    european.labelType = TLabelRec::EuropeanStock;
    // With no stock name, the European table's first stock E is used. 6.35 cm / 2.54 = 2.5 in and
    // 3.81 cm / 2.54 = 1.5 in.
    labels.load(european);
    // Centimetres of the European table shown in inches.
    EXPECT_EQ(labels.length(Length::LabelWidth), "2.5");
    EXPECT_EQ(labels.length(Length::VerticalPitch), "1.5");
    EXPECT_EQ(labels.label().shape, TLabelRec::Round);
    // While a stock is chosen, length, count and shape edits are ignored.
    labels.setLength(Length::LabelWidth, "9");
    labels.setCount(LabelDialogModel::Count::Across, "9");
    labels.setShape(TLabelRec::Rectangle);
    EXPECT_EQ(labels.length(Length::LabelWidth), "2.5");
    EXPECT_EQ(labels.count(LabelDialogModel::Count::Across), "3");
    EXPECT_EQ(labels.label().shape, TLabelRec::Round);

    // Inches of the North American table shown in centimetres; the stock follows its file.
    TLabelRec northAmerican;
    northAmerican.unit = TLabelRec::Centimetres;
    northAmerican.stockName = "A";
    labels.load(northAmerican);
    // 2.625 in × 2.54 = 6.6675 cm.
    EXPECT_EQ(labels.length(Length::LabelWidth), "6.6675");
    writeStock("av_na.ini", "[Index]\nA\n\n[A]\n" + QByteArray(kSheetA).replace("=2.625", "=2"));
    // Choosing the stock again rereads the rewritten table: a width of 2 in is 2 × 2.54 = 5.08 cm.
    labels.chooseStock(0);
    EXPECT_EQ(labels.length(Length::LabelWidth), "5.08");
}

TEST_F(LabelDialogModelTest, UnitsConvertEveryLengthAndStandardPagesStayExact) {
    struct Case {
        std::int32_t pageSize;
        QString inches[2];
        QString centimetres[2];
    };
    // Standard pages must give these exact strings in both directions, for example A4 is 21 cm, or
    // 21 / 2.54 = 8.26771653543307 in, so switching units back and forth does not drift.
    const Case cases[] = {
        {TLabelRec::Letter, {"8.5", "11"}, {"21.59", "27.94"}},
        {TLabelRec::Legal, {"8.5", "14"}, {"21.59", "35.56"}},
        {TLabelRec::A4, {"8.26771653543307", "11.6929133858268"}, {"21", "29.7"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        LabelDialogModel labels = model();
        TLabelRec label = custom();
        label.pageSize = c.pageSize;
        labels.load(label);
        EXPECT_EQ(labels.length(Length::PageWidth), c.inches[0]);
        EXPECT_EQ(labels.length(Length::PageHeight), c.inches[1]);
        labels.setUnit(TLabelRec::Centimetres);
        EXPECT_EQ(labels.length(Length::PageWidth), c.centimetres[0]);
        EXPECT_EQ(labels.length(Length::PageHeight), c.centimetres[1]);
        EXPECT_EQ(labels.length(Length::LabelWidth), "6.6675");
        EXPECT_EQ(labels.length(Length::BodyTop), "0.635");
        // The address sheet's logo offset of 2 in is 5.08 cm.
        EXPECT_EQ(labels.length(Length::LogoLeft), "5.08");
        labels.setUnit(TLabelRec::Inches);
        EXPECT_EQ(labels.length(Length::PageWidth), c.inches[0]);
        EXPECT_EQ(labels.length(Length::PageHeight), c.inches[1]);
        EXPECT_EQ(labels.length(Length::LabelWidth), "2.625");
        EXPECT_EQ(labels.length(Length::HorizontalPitch), "2.75");
        EXPECT_EQ(labels.length(Length::BodyTop), "0.25");
    }
    // A custom page converts like any length; its boxes are the only page lengths to edit.
    LabelDialogModel labels = model();
    TLabelRec label = custom();
    label.pageSize = TLabelRec::CustomPage;
    label.unit = TLabelRec::Centimetres;
    label.pageWidth = "25.4";
    label.pageHeight = "";
    labels.load(label);
    EXPECT_TRUE(labels.lengthEditable(Length::PageWidth));
    labels.setUnit(TLabelRec::Inches);
    // 25.4 cm is 10 in; an empty height stays empty rather than becoming zero.
    EXPECT_EQ(labels.length(Length::PageWidth), "10");
    EXPECT_EQ(labels.length(Length::PageHeight), "");
    labels.setPageSize(TLabelRec::Letter);
    EXPECT_FALSE(labels.lengthEditable(Length::PageWidth));
    // A standard page locks its sizes, so the edit is ignored and Letter's 8.5 remains.
    labels.setLength(Length::PageWidth, "3");
    EXPECT_EQ(labels.length(Length::PageWidth), "8.5");
}

TEST_F(LabelDialogModelTest, TurningThePageTurnsTheSheetButNotThePaper) {
    LabelDialogModel labels = model();
    labels.load(custom());
    // Landscape swaps each width with its height, each pitch, the two offsets and the two counts,
    // while the page record stays 8.5 × 11.
    labels.setOrientation(TLabelRec::Landscape);
    const TLabelRec& turned = labels.label();
    EXPECT_EQ(std::tuple(turned.labelWidth, turned.labelHeight, turned.horizontalPitch,
                         turned.verticalPitch, turned.leftOffset, turned.topOffset, turned.across,
                         turned.down),
              std::tuple(QString("1"), QString("2.625"), QString("1"), QString("2.75"),
                         QString("0.5"), QString("0.1875"), QString("10"), QString("3")));
    EXPECT_EQ(std::pair(turned.pageWidth, turned.pageHeight),
              std::pair(QString("8.5"), QString("11")));
    // The turned sheet fits the turned page.
    EXPECT_EQ(labels.printProblem(), std::nullopt);
}

TEST_F(LabelDialogModelTest, FieldsAreIncludedByLineAndMemosAndPicturesStayAlone) {
    LabelDialogModel labels = model();
    labels.load(custom());
    labels.selectField(ItemName);
    // After including a field, the field selection moves to the next one, Producer, which joins
    // the same line.
    labels.include();
    EXPECT_EQ(labels.allSelection(), Producer);
    labels.includeInSameLine();
    labels.selectField(Location);
    labels.include();
    EXPECT_EQ(labels.includedLines(), (QStringList{"Item Name", "+ Producer", "Location"}));
    TLabelRec stored;
    labels.store(stored);
    EXPECT_EQ(stored.entries(), (QList<std::int32_t>{100, 101, 203}));

    struct Case {
        int field;
        int included;
        bool allowed;
    };
    labels.selectField(Notes);
    labels.include();
    // included is an index into the lines Item Name, + Producer, Location, Notes. Memo and picture
    // fields may never share a line, and nothing may join the Notes line at index 3.
    const Case cases[] = {{Category, 0, true},  {Notes, 0, false},   {Picture, 0, false},
                          {Category, 3, false}, {Category, 1, true}, {SmallPicture, 2, false}};
    for (const Case& c : cases) {
        labels.selectField(c.field);
        labels.selectIncluded(c.included);
        EXPECT_EQ(labels.canIncludeInSameLine(), c.allowed) << c.field << " by " << c.included;
    }
    // Excluding a line takes the fields in line with it.
    labels.selectIncluded(0);
    labels.exclude();
    EXPECT_EQ(labels.includedLines(), (QStringList{"Location", "Notes"}));
    labels.moveDown();
    EXPECT_EQ(labels.includedLines(), (QStringList{"Notes", "Location"}));
}

TEST_F(LabelDialogModelTest, LoadingShowsLengthsAsTheSystemWritesNumbersAndMendsOddValues) {
    // Numbers are written with a decimal comma, so the stored "0.5" shows as "0,5", and "2,625" is
    // taken as it stands.
    FixedLocale comma(',', '.');
    TLabelRec label = custom();
    label.bodyLeft = "0.5";
    label.labelWidth = "2,625";
    label.shape = 7;
    label.orientation = 4;
    label.recordsPerLabel = 500;
    label.firstLabel = "abc";
    label.setEntries({100, 4200, 301, 499});
    LabelDialogModel labels = model();
    labels.load(label);
    EXPECT_EQ(labels.length(Length::BodyLeft), "0,5");
    EXPECT_EQ(labels.length(Length::LabelWidth), "2,625");
    // Out-of-range shape and orientation codes fall back to Round and Portrait, 500 records per
    // label is cut to 99, and an unreadable first label becomes 1.
    EXPECT_EQ(labels.label().shape, TLabelRec::Round);
    EXPECT_EQ(labels.label().orientation, TLabelRec::Portrait);
    EXPECT_EQ(labels.recordsPerLabel(), 99);
    EXPECT_EQ(labels.firstLabel(), 1);
    // Field index 0 of line 42 is kept; field 1 on line 3 too; nothing beyond the list.
    EXPECT_EQ(labels.includedLines(), (QStringList{"Item Name", "Item Name", "Producer"}));

    struct Counter {
        std::function<void(int)> set;
        std::function<int()> get;
        int tooLow;
        int tooHigh;
        int highest;
    };
    // Each counter clamps values below 1 to 1 and values above the limit to the limit: 999 for the
    // first label and for copies, 99 for records per label.
    const Counter counters[] = {
        {[&](int v) { labels.setFirstLabel(v); }, [&] { return labels.firstLabel(); }, 0, 1000,
         999},
        {[&](int v) { labels.setCopies(v); }, [&] { return labels.copies(); }, -5, 5000, 999},
        {[&](int v) { labels.setRecordsPerLabel(v); }, [&] { return labels.recordsPerLabel(); }, 0,
         100, 99},
    };
    for (const Counter& counter : counters) {
        counter.set(counter.tooLow);
        EXPECT_EQ(counter.get(), 1);
        counter.set(counter.tooHigh);
        EXPECT_EQ(counter.get(), counter.highest);
    }
    // Count boxes accept digits only, not a decimal separator or a minus sign.
    EXPECT_TRUE(LabelDialogModel::isCountKey('7'));
    EXPECT_FALSE(LabelDialogModel::isCountKey(','));
    EXPECT_FALSE(LabelDialogModel::isCountKey('-'));
}

TEST_F(LabelDialogModelTest, PrintingNeedsASheetThatFitsThePage) {
    struct Case {
        const char* what;
        std::function<void(TLabelRec&)> change;
        QString problem;
    };
    // The fit check is offset + (count − 1) × pitch + size. For "too wide", 0.5 + 2 × 2.75 + 2.625
    // = 8.625 > 8.5; offset 0.375 gives exactly 8.5. With a single label across, no pitch is
    // needed. A first label of 31 exceeds 3 × 10 = 30.
    const Case cases[] = {
        {"the address sheet", [](TLabelRec&) {}, {}},
        {"an exact fit", [](TLabelRec& l) { l.leftOffset = "0.375"; }, {}},
        {"no width", [](TLabelRec& l) { l.labelWidth = ""; },
         "The labels need a width and a height, and at least one label across and down."},
        {"0 down", [](TLabelRec& l) { l.down = "0"; },
         "The labels need a width and a height, and at least one label across and down."},
        {"overlapping labels", [](TLabelRec& l) { l.horizontalPitch = "2"; },
         "The label pitch is smaller than the label: the labels would overlap. The pitch is the "
         "label's size and the gap to the next label."},
        {"one label across needs no pitch",
         [](TLabelRec& l) {
             l.across = "1";
             l.horizontalPitch = "";
         },
         {}},
        {"too wide", [](TLabelRec& l) { l.leftOffset = "0.5"; },
         "The labels do not fit across the page: the last of 3 labels ends 8.625 in from the "
         "left edge, but the page is 8.5 in wide."},
        {"too tall for Letter, not for Legal", [](TLabelRec& l) { l.down = "11"; },
         "The labels do not fit down the page: the last of 11 labels ends 11.5 in from the top "
         "edge, but the page is 11 in high."},
        {"Legal",
         [](TLabelRec& l) {
             l.down = "11";
             l.pageSize = TLabelRec::Legal;
         },
         {}},
        {"in centimetres",
         [](TLabelRec& l) {
             l.unit = TLabelRec::Centimetres;
             l.pageSize = TLabelRec::A4;
             l.labelWidth = "7";
             l.horizontalPitch = "7";
             l.leftOffset = "0.5";
             l.labelHeight = l.verticalPitch = "2.5";
             l.topOffset = "1";
         },
         "The labels do not fit across the page: the last of 3 labels ends 21.5 cm from the left "
         "edge, but the page is 21 cm wide."},
        {"a first label beyond the sheet", [](TLabelRec& l) { l.firstLabel = "31"; },
         "\"Print From Label #\" is 31, but a sheet holds only 30 labels."},
    };
    for (const Case& c : cases) {
        TLabelRec label = custom();
        c.change(label);
        const auto problem = labels::LabelJob::of(label, 1).problem();
        // No problem must come back as no value, which compares equal to the empty expected text.
        EXPECT_EQ(problem.value_or(QString()), c.problem) << c.what;
    }
}
