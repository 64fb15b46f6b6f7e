/*
 * Tests how reportengine::MemoBuffer wraps text into lines of a given width. The characters
 * function measures each character as one inch, so the widths in the cases are character counts.
 * linesOf reads lines from the memo's current position until atEnd, moving the position to each
 * line's next. The parameterised cases compare both that list and linesNeeded with the expected
 * lines.
 */
#include "MemoBuffer.h"

#include <QStringList>
#include <gtest/gtest.h>

using reportengine::MemoBuffer;

namespace {

// One character is one inch: the cases read as counts of characters.
double characters(const QString& text) {
    return static_cast<double>(text.size());
}

QStringList linesOf(MemoBuffer& memo, double width) {
    QStringList lines;
    // The guard ends the loop after 1000 lines, so a lineAt that never advances cannot hang the
    // test.
    int guard = 0;
    // do-while reads at least one line, so an empty text gives one empty line, as linesNeeded
    // reports.
    do {
        const auto line = memo.lineAt(memo.position(), width, characters);
        lines << line.text;
        memo.setPosition(line.next);
    } while (!memo.atEnd() && ++guard < 1000);
    return lines;
}

struct WrapCase {
    const char* name;
    QString text;
    double width;
    QStringList lines;
    // Makes gtest print the case name instead of the struct's bytes.
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class MemoWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(MemoWrapping, BreaksWhereAReaderExpects) {
    const WrapCase& c = GetParam();
    MemoBuffer memo;
    memo.setText(c.text);
    EXPECT_EQ(memo.linesNeeded(c.width, characters), c.lines.size());
    EXPECT_EQ(linesOf(memo, c.width), c.lines);
}

// "one two three" at width 7 fits "one two" exactly. The spaces of "word    spaced" vanish at the
// break. "abcdefghij" at width 4 is cut every four characters. CRLF, LF, CR and LF followed by CR
// each end one line, while a CRLF pair around an empty line keeps it. Width 0 still advances one
// character per line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoWrapping,
    testing::Values(WrapCase{"BetweenWords", "one two three", 7, {"one two", "three"}},
                    WrapCase{"WordEndingAtTheEdge", "abc def ghi", 3, {"abc", "def", "ghi"}},
                    WrapCase{"SpacesDropAtTheBreak", "word    spaced", 6, {"word", "spaced"}},
                    WrapCase{"LongWordIsCut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                    WrapCase{
                        "EveryKindOfLineBreak", "a\r\nb\nc\rd\n\re", 10, {"a", "b", "c", "d", "e"}},
                    WrapCase{"EmptyLinesStay", "top\r\n\r\nbottom", 10, {"top", "", "bottom"}},
                    WrapCase{"FinalLineBreakAddsNoLine", "last\r\n", 10, {"last"}},
                    WrapCase{"TabsPrintAsSpaces", "a\tb", 10, {"a b"}},
                    WrapCase{"NoWidthStillMovesOn", "abc", 0, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoBuffer, AnEmptyTextTakesOneLineAndIsAtItsEnd) {
    MemoBuffer memo;
    memo.setText({});
    EXPECT_TRUE(memo.atEnd());
    EXPECT_EQ(memo.linesNeeded(5, characters), 1);
}

TEST(MemoBuffer, ContinuesFromItsReadPosition) {
    MemoBuffer memo;
    memo.setText("alpha beta gamma delta");
    // lineAt reads from the offset it is given and leaves the position alone, so setPosition is
    // what moves on. linesNeeded then counts only the two words left.
    const auto first = memo.lineAt(0, 10, characters);
    EXPECT_EQ(first.text, "alpha beta");
    memo.setPosition(first.next);
    EXPECT_EQ(memo.linesNeeded(10, characters), 2);
    EXPECT_EQ(linesOf(memo, 10), (QStringList{"gamma", "delta"}));
}

} // namespace
