/*
 * Checks LabelStockFile, which reads label-sheet tables made of an index section listing stock
 * names and one section per stock giving sizes, offsets, pitches and counts. The first test reads
 * both shipped tables and proves every sheet fits its paper and that the default stock exists. The
 * second shows where the index list starts and stops. The third shows which section values make a
 * stock refuse to load, and that key and section names match in any case while shape and
 * orientation words do not.
 */
#include "LabelStock.h"

#include "LabelFixture.h"
#include "TextHelpers.h"

#include <QSet>

using labels::LabelStockFile;

class LabelStockTest : public LabelFixture {};

TEST_F(LabelStockTest, TheShippedTablesHoldRealSheetsThatFitTheirPaper) {
    struct Table {
        const char* file;
        QSizeF paper;
    };
    // Letter in inches, A4 in centimetres.
    const Table tables[] = {{LabelStockFile::NorthAmericanFileName, {8.5, 11}},
                            {LabelStockFile::EuropeanFileName, {21, 29.7}}};
    for (const Table& table : tables) {
        SCOPED_TRACE(table.file);
        // Reads each table by file name from the directory of shipped stocks.
        const auto stocks =
            LabelStockFile::read(QString(SHIPPED_STOCK_DIRECTORY) + "/" + table.file);
        ASSERT_TRUE(stocks);
        const QStringList& names = stocks->names();
        EXPECT_GE(names.size(), 15);
        // A set drops repeats, so equal sizes prove no stock name appears twice.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // filter matches substrings, so each kind only has to appear somewhere inside at least one
        // name.
        for (const char* kind : {"Address", "Shipping", "File", "Name Badge"})
            EXPECT_TRUE(names.filter(kind).size() > 0) << kind;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const auto stock = stocks->stock(name);
            ASSERT_TRUE(stock);
            const auto number = [](const QString& text) { return ParseNumber(text); };
            const int across = stock->across.toInt();
            const int down = stock->down.toInt();
            // The last label ends on the paper: its right and bottom edges.
            EXPECT_LE(number(stock->leftOffset) + (across - 1) * number(stock->horizontalPitch) +
                          number(stock->width),
                      table.paper.width() + 1e-3);
            EXPECT_LE(number(stock->topOffset) + (down - 1) * number(stock->verticalPitch) +
                          number(stock->height),
                      table.paper.height() + 1e-3);
            // A pitch at least as large as the label keeps neighbouring labels from overlapping.
            EXPECT_GE(number(stock->horizontalPitch), number(stock->width));
            EXPECT_GE(number(stock->verticalPitch), number(stock->height));
        }
    }
    // The stock a new definition starts with: 30 address labels, 1 × 2 5/8 in.
    const auto northAmerican = LabelStockFile::read(QString(SHIPPED_STOCK_DIRECTORY) + "/" +
                                                    LabelStockFile::NorthAmericanFileName);
    // The stock named by a default TLabelRec must exist in the North American table.
    const auto defaultStock = northAmerican->stock(TLabelRec().stockName);
    ASSERT_TRUE(defaultStock);
    EXPECT_EQ(defaultStock->width, "2.625");
    EXPECT_EQ(defaultStock->across.toInt() * defaultStock->down.toInt(), 30);
    EXPECT_TRUE(northAmerican->names().filter("Round").size() > 0);
}

TEST_F(LabelStockTest, TheIndexListsNamesUpToItsEnd) {
    struct Case {
        const char* text;
        QStringList names;
    };
    // The index runs from the first line to the first blank line or the next section header. CRLF
    // endings are accepted, and a last line with no newline still counts. A blank line right after
    // the header gives an empty list.
    const Case cases[] = {
        {"[Index]\nA\nB\n\nC\n", {"A", "B"}},
        {"[Index]\r\nA\r\nB\r\n[A]\r\nWidth=1\r\n", {"A", "B"}},
        {"[Index]\nOnly", {"Only"}},
        {"[Index]\n\nA\n", {}},
        // The first line must be exactly "[Index]".
        {"[index]\nA\n", {}},
        {" [Index]\nA\n", {}},
        {"\xEF\xBB\xBF[Index]\nA\n", {}},
        {"; comment\n[Index]\nA\n", {}},
        {"", {}},
        {"\x01\x02\x03\x00binary", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelStockFile::parse(QByteArray(c.text)).names(), c.names) << c.text;
}

TEST_F(LabelStockTest, ASectionThatMakesNoSheetOfLabelsIsRefused) {
    const QByteArray good = "Width=2.625\nHeight=1\nSpacingWidth=2.75\nSpacingHeight=1\n"
                            "SpacingLeft=0.1875\nSpacingTop=0.5\nAcross=3\nDown=10\n";
    // Puts a section body under an index that names one stock, S, and returns that stock or
    // nothing.
    const auto stockOf = [](const QByteArray& section) {
        return LabelStockFile::parse("[Index]\nS\n\n[S]\n" + section).stock("S");
    };
    // The valid sheet: 3 across × 10 down of 2.625 × 1 labels on a 2.75 × 1 pitch.
    ASSERT_TRUE(stockOf(good));
    const struct {
        const char* what;
        QByteArray from;
        QByteArray to;
    } nonsense[] = {
        {"zero width", "Width=2.625", "Width=0"},
        {"negative height", "Height=1", "Height=-1"},
        {"text for a length", "SpacingLeft=0.1875", "SpacingLeft=left"},
        {"no number at all", "SpacingTop=0.5", "SpacingTop=."},
        {"0 across", "Across=3", "Across=0"},
        {"text for a count", "Down=10", "Down=ten"},
        {"a fraction for a count", "Down=10", "Down=2.5"},
        {"a pitch smaller than the label", "SpacingWidth=2.75", "SpacingWidth=2"},
        {"a missing key", "Across=3\n", ""},
    };
    for (const auto& c : nonsense)
        EXPECT_FALSE(stockOf(QByteArray(good).replace(c.from, c.to))) << c.what;
    EXPECT_FALSE(stockOf("")) << "an empty section";
    EXPECT_FALSE(LabelStockFile::parse("[Index]\nS\n").stock("S")) << "no section";

    // Names of keys and sections match in any letter case; lengths are normalised.
    const auto stock = LabelStockFile::parse("[Index]\nS\n\n[s]\nshape=Round\nPAGEORIENTATION="
                                             "Landscape\n" +
                                             QByteArray(good).replace("Width=2.625", "width=,5"))
                           .stock("S");
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->width, "0.5");
    EXPECT_EQ(stock->shape, TLabelRec::Round);
    EXPECT_EQ(stock->orientation, TLabelRec::Landscape);
    // The shape and orientation words are compared exactly.
    const auto lower = stockOf("Shape=round\nPageOrientation=landscape\n" + good);
    EXPECT_EQ(lower->shape, TLabelRec::RoundedRectangle);
    EXPECT_EQ(lower->orientation, TLabelRec::Portrait);
    EXPECT_EQ(stockOf("Shape=Rectangle\n" + good)->shape, TLabelRec::Rectangle);
}
