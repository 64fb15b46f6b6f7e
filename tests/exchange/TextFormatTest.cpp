// The bytes of a delimited text file: how records are written, and how the reading state
// machine takes them apart again.
#include "TextImportParser.h"
#include "TextLineWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using exchange::ByteSource;
using exchange::ExportValue;
using exchange::ReadField;
using exchange::ReadRecord;
using exchange::TextImportParser;
using exchange::TextLineWriter;

namespace {

// The byte that opens and closes a memo value, as in the writer's expectations.
const std::string kMemo = "\x03";

// A field as the test expects to read it: its text, or its memo lines.
struct Field {
    std::string text;
    std::vector<std::string> lines;
    bool memo = false;
};

Field text(std::string value) {
    return {std::move(value), {}, false};
}

Field memo(std::vector<std::string> lines) {
    return {{}, std::move(lines), true};
}

// Parses the whole of bytes; memos gives, per column in file order, whether that column is a memo,
// which decides how the parser splits it.
std::vector<std::vector<Field>> readAll(const std::string& bytes, const std::vector<bool>& memos,
                                        char separator, char delimiter) {
    ByteSource source(bytes);
    TextImportParser parser(source, memos, separator, delimiter);
    std::vector<std::vector<Field>> records;
    ReadRecord record;
    // next fills the reused record and returns false once the file holds no further record.
    while (parser.next(record)) {
        std::vector<Field> fields;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            const ReadField& read = record.fields[i];
            // memos is indexed by field position, which relies on the parser giving no more fields
            // than columns; the ExtraValuesOfALineAreSkipped case checks that.
            fields.push_back(memos[i] ? memo(read.memoLines) : text(read.text));
        }
        // A field the file did not reach is empty, as an empty field is.
        while (fields.size() < memos.size())
            fields.push_back(memos[fields.size()] ? memo({}) : text(""));
        records.push_back(std::move(fields));
    }
    return records;
}

// An empty memo and an empty text differ because the kind is compared first.
bool operator==(const Field& a, const Field& b) {
    return a.memo == b.memo && (a.memo ? a.lines == b.lines : a.text == b.text);
}

// Lets gtest print a Field in failure reports: plain text quoted, memo lines listed inside braces.
void PrintTo(const Field& field, std::ostream* os) {
    if (!field.memo) {
        *os << '"' << field.text << '"';
        return;
    }
    *os << "memo{";
    for (const auto& line : field.lines)
        *os << '"' << line << "\" ";
    *os << '}';
}

// One writer run: a case name for the test's name, separator, delimiter (0 for none), the values,
// and the exact bytes expected, CR LF included.
struct WriteCase {
    const char* name;
    char separator;
    char delimiter;
    std::vector<ExportValue> values;
    std::string line;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteLines : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteLines, GiveTheExpectedBytes) {
    const WriteCase& c = GetParam();
    // The prefix shows that append adds to the string instead of replacing it; nullopt means no
    // value was refused.
    std::string out = "before|";
    EXPECT_EQ(TextLineWriter(c.separator, c.delimiter).append(c.values, out), std::nullopt);
    EXPECT_EQ(out, "before|" + c.line);
}

// A value written {text, true} is a memo. A lone \n or \r in a memo becomes CR LF, a delimiter
// inside a value is doubled, and the lambda names each test after its case's name.
INSTANTIATE_TEST_SUITE_P(
    TextLineWriter, WriteLines,
    ::testing::Values(WriteCase{"TabsTextDateAndTwoLineMemo",
                                '\t',
                                0,
                                {{"Hammer"}, {"03/07/2024"}, {"line 1\r\nline 2", true}},
                                "Hammer\t03/07/2024\t" + kMemo + "line 1\r\nline 2" + kMemo +
                                    "\r\n"},
                      WriteCase{"QuotesKeepACommaInside",
                                ',',
                                '"',
                                {{"Smith, John"}, {"12.50"}},
                                "\"Smith, John\",\"12.50\"\r\n"},
                      WriteCase{"QuotesInsideAreDoubled",
                                ',',
                                '"',
                                {{"5\" nails"}, {"\"quoted\""}},
                                "\"5\"\" nails\",\"\"\"quoted\"\"\"\r\n"},
                      WriteCase{"OtherCharactersAsSeparatorAndDelimiter",
                                ';',
                                '#',
                                {{"No. #4"}, {"a;b"}},
                                "#No. ##4#;#a;b#\r\n"},
                      WriteCase{"MemoLineEndsBecomeCrLfAndDelimitersDouble",
                                ',',
                                '"',
                                {{"one\ntwo\rthree \"x\"", true}},
                                "\"" + kMemo + "one\r\ntwo\r\nthree \"\"x\"\"" + kMemo + "\"\r\n"},
                      WriteCase{"EmptyValuesKeepTheirPlaces",
                                '\t',
                                0,
                                {{""}, {"", true}, {""}},
                                "\t" + kMemo + kMemo + "\t\r\n"},
                      WriteCase{"MemoWithLineBreaksNeedsNoDelimiter",
                                ',',
                                0,
                                {{"a\r\nb", true}},
                                kMemo + "a\r\nb" + kMemo + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a delimiter, a value holding the separator, a CR or an LF is refused, except memo line
// breaks, which sit between the memo markers; a memo holding the separator is still refused.
TEST(TextLineWriter, WithoutADelimiterRefusesValuesThatWouldSplitTheirRecord) {
    const TextLineWriter writer(',', 0);
    struct Case {
        ExportValue value;
        bool readsBack;
    } cases[] = {
        {{"plain"}, true},
        {{"a,b"}, false},
        {{"line\nbreak"}, false},
        {{"carriage\rreturn"}, false},
        {{"memo\r\nlines", true}, true},
        {{"memo, with the separator", true}, false},
    };
    for (const Case& c : cases) {
        std::string out;
        const auto refused = writer.append({{"first"}, c.value}, out);
        EXPECT_EQ(refused == std::nullopt, c.readsBack) << c.value.text;
        if (refused) {
            // The refusal gives the index of the offending value, 1 for the second value, and
            // leaves out untouched.
            EXPECT_EQ(*refused, 1u);
            EXPECT_TRUE(out.empty()) << "nothing of a refused record is written";
        }
    }
}

// One parse: a case name, the file's bytes, the memo flag of each column, separator, delimiter and
// the records expected.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<bool> memos;
    char separator;
    char delimiter;
    std::vector<std::vector<Field>> records;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadRecords : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRecords, GiveTheExpectedFields) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readAll(c.bytes, c.memos, c.separator, c.delimiter), c.records);
}

// Cases: a delimiter not followed by the separator stays in the value; an unquoted memo ends at
// the separator, its rest becoming the next field; a line too short takes its remaining fields
// from the next line ("c" fills the third field, and "x" after it is dropped as an extra value);
// control bytes and stray memo markers are dropped while 0x7f is kept; a bare LF ends a line; line
// breaks inside quotes belong to the value.
INSTANTIATE_TEST_SUITE_P(
    TextImportParser, ReadRecords,
    ::testing::Values(
        ReadCase{"TextDateAndTwoLineMemo",
                 "Hammer\t03/07/2024\t" + kMemo + "line 1\r\nline 2" + kMemo + "\r\n",
                 {false, false, true},
                 '\t',
                 0,
                 {{text("Hammer"), text("03/07/2024"), memo({"line 1", "line 2"})}}},
        ReadCase{"QuotedCommaSurvives",
                 "\"Smith, John\",\"12.50\"\r\n\"Doe\",\"1\"\r\n",
                 {false, false},
                 ',',
                 '"',
                 {{text("Smith, John"), text("12.50")}, {text("Doe"), text("1")}}},
        ReadCase{"DoubledDelimiterIsOne",
                 "\"5\"\" nails\",\"\"\"quoted\"\"\"\r\n",
                 {false, false},
                 ',',
                 '"',
                 {{text("5\" nails"), text("\"quoted\"")}}},
        ReadCase{"StrayDelimiterStaysInTheValue",
                 "\"a\"b\",\"c\"\r\n",
                 {false, false},
                 ',',
                 '"',
                 {{text("a\"b"), text("c")}}},
        ReadCase{"MemoWithoutDelimiterIsCutAtTheSeparator",
                 kMemo + "one, two" + kMemo + ",next\r\n",
                 {true, false},
                 ',',
                 0,
                 {{memo({"one"}), text(" two")}}},
        ReadCase{"ExtraValuesOfALineAreSkipped",
                 "a\tb\tc\td\r\ne\tf\r\n",
                 {false, false},
                 '\t',
                 0,
                 {{text("a"), text("b")}, {text("e"), text("f")}}},
        ReadCase{"AShortLineContinuesOnTheNext",
                 "a\tb\r\nc\r\nd\te\tf\r\n",
                 {false, false, false},
                 '\t',
                 0,
                 {{text("a"), text("b"), text("c")}, {text("d"), text("e"), text("f")}}},
        ReadCase{"AShortQuotedLineContinuesOnTheNext",
                 "\"a\",\"b\"\r\n\"c\",\"x\"\r\n\"d\",\"e\",\"f\"\r\n",
                 {false, false, false},
                 ',',
                 '"',
                 {{text("a"), text("b"), text("c")}, {text("d"), text("e"), text("f")}}},
        ReadCase{"LastLineWithoutLineEndCounts",
                 "a\tb\r\nc\td",
                 {false, false},
                 '\t',
                 0,
                 {{text("a"), text("b")}, {text("c"), text("d")}}},
        ReadCase{"LastQuotedLineWithoutLineEndCounts",
                 "\"a\",\"b\"\r\n\"c\",\"d",
                 {false, false},
                 ',',
                 '"',
                 {{text("a"), text("b")}, {text("c"), text("d")}}},
        ReadCase{"LastLineWithFewerFieldsCounts",
                 "a\tb\r\nc",
                 {false, false},
                 '\t',
                 0,
                 {{text("a"), text("b")}, {text("c"), text("")}}},
        ReadCase{"EmptyLinesHoldNoRecords",
                 "\r\na\tb\r\n\r\n\r\nc\td\r\n\r\n",
                 {false, false},
                 '\t',
                 0,
                 {{text("a"), text("b")}, {text("c"), text("d")}}},
        ReadCase{"ControlBytesAndStrayMemoMarkersAreDropped",
                 "a\x01" + kMemo + "b\tc\x7f\r\n",
                 {false, false},
                 '\t',
                 0,
                 {{text("ab"), text("c\x7f")}}},
        ReadCase{"ABareLineFeedEndsALine",
                 "a\tb\nc\td\n",
                 {false, false},
                 '\t',
                 0,
                 {{text("a"), text("b")}, {text("c"), text("d")}}},
        ReadCase{"LineBreaksBetweenQuotesBelongToTheValue",
                 "\"two\r\nlines\",\"note\nmore\"\r\n",
                 {false, true},
                 ',',
                 '"',
                 {{text("two\r\nlines"), memo({"note", "more"})}}},
        ReadCase{"QuotedMemoBetweenMarkers",
                 "\"x\",\"" + kMemo + "a \"\"b\"\"\r\n\r\nc" + kMemo + "\",\"y\"\r\n",
                 {false, true, false},
                 ',',
                 '"',
                 {{text("x"), memo({"a \"b\"", "", "c"}), text("y")}}},
        ReadCase{"MemoWithoutMarkersEndsAtTheLineEnd",
                 "a\tnote\r\nb\tother\r\n",
                 {false, true},
                 '\t',
                 0,
                 {{text("a"), memo({"note"})}, {text("b"), memo({"other"})}}},
        ReadCase{"FileEndingInsideAMemo",
                 "a\t" + kMemo + "one\r\ntwo",
                 {false, true},
                 '\t',
                 0,
                 {{text("a"), memo({"one", "two"})}}},
        ReadCase{"OtherSeparatorAndDelimiter",
                 "#No. ##4#;#a;b#\r\n",
                 {false, false},
                 ';',
                 '#',
                 {{text("No. #4"), text("a;b")}}},
        ReadCase{"EmptyFileHoldsNoRecord", "", {false}, '\t', 0, {}},
        ReadCase{"BlankLastLineIsNoRecord", "a\r\n  \r\n", {false}, '\t', 0, {{text("a")}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty-nine copies of "words " plus "wo" make 300 bytes, with a space at every byte 6k+5; the
// plain field keeps its first 255 bytes and is flagged cut, while the memo line is broken at the
// last space within them, 6·41+5 = 251, and that space itself is dropped.
TEST(TextImportParser, KeepsTheFirst255BytesOfATextAndBreaksALongMemoLineAtASpace) {
    std::string words;
    while (words.size() < 300)
        words += "words ";
    words.resize(300);
    const std::string bytes = words + "\t" + kMemo + words + kMemo + "\r\n";
    ByteSource source(bytes);
    TextImportParser parser(source, {false, true}, '\t', 0);
    ReadRecord record;
    ASSERT_TRUE(parser.next(record));
    EXPECT_EQ(record.fields[0].text, words.substr(0, 255));
    EXPECT_TRUE(record.fields[0].cut);
    EXPECT_FALSE(record.fields[0].linesBroken);

    const auto& lines = record.fields[1].memoLines;
    ASSERT_EQ(lines.size(), 2u);
    // The last space among the first 255 bytes is byte 251: the line ends before it, and the
    // rest goes on as the next line.
    EXPECT_EQ(lines[0], words.substr(0, 251));
    EXPECT_EQ(lines[1], words.substr(252));
    EXPECT_TRUE(record.fields[1].linesBroken);
    EXPECT_FALSE(record.fields[1].cut);
    // The file holds just the one record.
    EXPECT_FALSE(parser.next(record));
}

// Twenty thousand quoted records, each with a two-line memo, are fed at most 7 bytes per read.
TEST(TextImportParser, ReadsAFileInBlocksAsWhole) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "\"record " + std::to_string(i) + "\",\"" + kMemo + "a\r\nb" + kMemo + "\"\r\n";
    std::size_t offset = 0;
    // Odd block sizes split delimiters, line ends and memo markers between blocks.
    ByteSource source([&](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min({capacity, std::size_t{7}, bytes.size() - offset});
        bytes.copy(buffer, count, offset);
        offset += count;
        return count;
    });
    TextImportParser parser(source, {false, true}, ',', '"');
    ReadRecord record;
    int count = 0;
    // ASSERT inside the loop stops at the first wrong record instead of reporting every one after
    // it.
    while (parser.next(record)) {
        ASSERT_EQ(record.fields[0].text, "record " + std::to_string(count));
        ASSERT_EQ(record.fields[1].memoLines, (std::vector<std::string>{"a", "b"}));
        ++count;
    }
    EXPECT_EQ(count, 20000);
}

// Whatever a record holds, what the writer writes with a delimiter the parser reads back.
TEST(TextFormat, EveryValueReadsBackWithEachSeparatorAndDelimiter) {
    // Each value, with each of the three delimiters, must read back through all nine separator and
    // delimiter pairs.
    const std::vector<ExportValue> values = {
        {"plain"},
        {"with, comma"},
        {"with\ttab"},
        {"with \"quote\""},
        {"semi;colon"},
        {"hash # sign"},
        {""},
        {"one\r\ntwo\r\n", true},
        {"memo, \"quoted\"; #\t", true},
        {"Caf\xE9 \x80"},
        {"", true},
    };
    std::vector<bool> memos;
    std::vector<Field> expected;
    // A memo is expected as its text split at every CR LF, so "one\r\ntwo\r\n" gives "one", "two"
    // and a last empty line, and an empty memo gives one empty line.
    for (const ExportValue& value : values) {
        memos.push_back(value.memo);
        if (!value.memo) {
            expected.push_back(text(value.text));
            continue;
        }
        std::vector<std::string> lines;
        std::string line;
        for (std::size_t i = 0; i < value.text.size(); ++i) {
            if (value.text.compare(i, 2, "\r\n") == 0) {
                // The extra increment skips the LF of the pair just matched.
                lines.push_back(line), line.clear(), ++i;
                continue;
            }
            line.push_back(value.text[i]);
        }
        lines.push_back(line);
        expected.push_back(memo(lines));
    }
    for (char separator : {'\t', ',', ';'})
        for (char delimiter : {'"', '#', '\''}) {
            std::string file;
            const TextLineWriter writer(separator, delimiter);
            // Three identical records go into one file, so each must end exactly where the next
            // begins.
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(writer.append(values, file), std::nullopt);
            const auto records = readAll(file, memos, separator, delimiter);
            ASSERT_EQ(records.size(), 3u) << separator << delimiter;
            for (const auto& record : records)
                EXPECT_EQ(record, expected)
                    << "separator " << separator << " delimiter " << delimiter;
        }
}

} // namespace
