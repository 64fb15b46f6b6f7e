// Export to and import from delimited text files over a real database.
#include "TextExchange.h"

#include "ExchangeFixture.h"
#include "FieldValues.h"
#include "QStringPrinter.h"
#include "RecordWriter.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"

#include <QDir>

using exchange::Charset;
using exchange::ExportToText;
using exchange::ImportFromText;
using exchange::RecordWriter;
using exchange::TextOptions;
using namespace exchange_test;

namespace {

// Byte that opens and closes every memo value in a written file; the expected lines below wrap
// memo text in it, and an empty memo still gets both markers.
const std::string kMemo = "\x03";

// Builds the options for one run: the fields to write or read, in file order, the byte placed
// between values, the byte that quotes each value (0 leaves values unquoted, as the tab-separated
// expectations show) and the character set, Windows-1252 unless one is given.
TextOptions options(std::vector<int> columns, char separator, char delimiter,
                    Charset charset = Charset::Windows1252) {
    TextOptions result;
    result.columns = std::move(columns);
    result.separator = separator;
    result.delimiter = delimiter;
    result.charset = charset;
    return result;
}

// Each case pairs an input with the number decimalText should give, or nullopt for a refusal:
// outer spaces are trimmed and a leading plus dropped ("+3" gives "3"), a comma counts as the
// decimal point when ',' is passed, and grouping, a second point, a trailing unit, an exponent, a
// bare sign or nothing at all are refused.
TEST(DecimalText, TakesASignedDecimalNumberWithEitherSeparator) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"12", "12"},
        {" -12.50 ", "-12.50"},
        {"+3", "3"},
        {"0,5", "0.5"},
        {".5", ".5"},
        {"1.2.3", std::nullopt},
        {"1,234.5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12 kg", std::nullopt},
        {"1e5", std::nullopt},
    };
    // Streaming the input after the check names the failing case in the report.
    for (const auto& [text, number] : cases)
        EXPECT_EQ(exchange::decimalText(text, ','), number) << text;
    // With '.' as the second argument a comma is no longer taken as the decimal point, so the same
    // "0,5" is refused.
    EXPECT_EQ(exchange::decimalText("0,5", '.'), std::nullopt);
}

// Fixture helpers that run a whole export or import against the fixture's store, its data
// directory and the progress recorder m_progress, whose captions, totals, steps and running flag
// the tests inspect.
class TextExchangeTest : public ExchangeFixture {
protected:
    // dateFormat selects how the date field is written; format 0 writes 20240703 as 07/03/2024, as
    // the first test shows. The result is what ExportToText returns.
    bool exportTo(const QString& path, const TextOptions& chosen, int dateFormat = 0) {
        return ExportToText(*m_store, fields(dateFormat), chosen, path, m_progress);
    }

    bool importFrom(const QString& path, const TextOptions& chosen, int dateFormat = 0) {
        return importInto(*m_store, data(), path, chosen, dateFormat);
    }

    // A RecordWriter over the target's browse cursor and directory posts each parsed record, so a
    // test can export from the fixture and read the file into a fresh database; fields is built
    // with the same dateFormat for the writer and the parser so both treat dates alike.
    bool importInto(store::RecordStore& target, const std::filesystem::path& directory,
                    const QString& path, const TextOptions& chosen, int dateFormat = 0) {
        RecordWriter writer(target.browse(), fields(dateFormat), directory);
        return ImportFromText(fields(dateFormat), chosen, path, writer, m_progress);
    }

    // Lets the table refuse every record whose item name is `name`, numbering the others.
    void refuseRecordsNamed(const std::string& name) {
        store::RecordStore& store = *m_store;
        // The hook captures the store by reference, so the store must outlive every post made
        // while this hook stands.
        store.browse().setBeforePost([&store, name](dbase::Cursor& record) {
            // Throwing a DbError here is what the import reports as a refusal by the database,
            // quoting this message and the record number.
            if (record.text(ItemName) == name)
                throw dbase::DbError(dbase::ErrorKind::Io, "The disk refused the record");
            store.AssignRecordNumber(record);
        });
    }
};

// The second record fills only its item name, yet every separator still holds its place and its
// empty memo still gets both markers; under format 0 the date 20240703 goes out as 07/03/2024 and
// the cost 12.5 as 12.50.
TEST_F(TextExchangeTest, ExportWritesEveryFieldKindOnOneLine) {
    addRecord({{ItemName, "Hammer"},
               {Producer, "Acme"},
               {PurchaseDate, "20240703"},
               {Quantity, "5"},
               {Cost, "12.5"},
               {Notes, "First line\r\nSecond line"}});
    addRecord({{ItemName, "Saw"}});
    const QString path = file("items.txt");
    ASSERT_TRUE(exportTo(
        path, options({ItemName, Producer, PurchaseDate, Quantity, Cost, Notes}, '\t', 0)));
    // Each record ends in CR LF, and the memo's own CR LF stays inside its markers, so a reader
    // can tell a memo line break from a record's end.
    EXPECT_EQ(readFile(path), "Hammer\tAcme\t07/03/2024\t5\t12.50\t" + kMemo +
                                  "First line\r\nSecond line" + kMemo + "\r\n" + "Saw\t\t\t\t\t" +
                                  kMemo + kMemo + "\r\n");
    // The success message puts a \r between its text and the path, which is shown with the
    // platform's native separators.
    EXPECT_EQ(m_messages.texts(),
              QStringList({"Data Exported Successfully to: \r" + QDir::toNativeSeparators(path)}));
    EXPECT_EQ(m_progress.captions, QStringList({"Exporting. Please Wait..."}));
    // One total, the record count 2, one step per record written, and running false shows the
    // progress was closed once the export ended.
    EXPECT_EQ(m_progress.totals, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(m_progress.steps, 2);
    EXPECT_FALSE(m_progress.running);
}

// Each format gives how 3 July 2024 is written and what an import of that text stores; format 3
// keeps only the year, so reading it back yields 1 January of that year.
TEST_F(TextExchangeTest, DatesTravelInTheFieldsOwnFormat) {
    struct Case {
        int format;
        std::string written;
        std::string readBack;
    } cases[] = {
        {0, "07/03/2024", "20240703"},
        {1, "03/07/2024", "20240703"},
        {2, "2024/07/03", "20240703"},
        {3, "2024", "20240101"},
    };
    addRecord({{ItemName, "Drill"}, {PurchaseDate, "20240703"}});
    for (const Case& c : cases) {
        const QString path = file("dates" + std::to_string(c.format) + ".txt");
        const TextOptions chosen = options({ItemName, PurchaseDate}, ',', '"');
        ASSERT_TRUE(exportTo(path, chosen, c.format));
        EXPECT_EQ(readFile(path), "\"Drill\",\"" + c.written + "\"\r\n") << c.format;

        // Every format imports into its own new temporary database, so the records compared cannot
        // include those of an earlier run.
        TempDir other;
        auto target = openStore(other.path());
        ASSERT_TRUE(importInto(*target, other.path(), path, chosen, c.format));
        // The target store is released before recordsOf reads the other directory's records.
        target.reset();
        EXPECT_EQ(recordsOf(other.path()),
                  (std::vector<Values>{{{ItemName, "Drill"}, {PurchaseDate, c.readBack}}}))
            << c.format;
    }
}

TEST_F(TextExchangeTest, ImportStoresEveryFieldKindNumbersRecordsAndGrowsLookupLists) {
    // The list already holds "Acme", so "ACME" matches it without letter case and adds nothing,
    // while "Bolt Co" is new and the later "bolt co" then matches it.
    lookup::LookupList(data(), "list1.dbf").append("Acme");
    const QString path = file("in.txt");
    // Format 1 reads day/month/year, so 03/07/2024 becomes 20240703 and 29/02/2000 becomes
    // 20000229; the memo keeps its blank middle line, empty quoted values leave their fields
    // unset, and " 7 " is trimmed and stored as 7.00.
    writeFile(path, "\"Hammer\",\"ACME\",\"03/07/2024\",\"5\",\"-12.5\",\"" + kMemo +
                        "First line\r\n\r\nThird line" + kMemo +
                        "\"\r\n"
                        "\"Saw\",\"Bolt Co\",\"\",\"\",\" 7 \",\"\"\r\n"
                        "\"Rasp\",\"bolt co\",\"29/02/2000\",\"1\",\"0.5\",\"plain note\"\r\n");
    ASSERT_TRUE(importFrom(
        path, options({ItemName, Producer, PurchaseDate, Quantity, Cost, Notes}, ',', '"'), 1));
    EXPECT_EQ(recordsOf(data()),
              (std::vector<Values>{{{ItemName, "Hammer"},
                                    {Producer, "ACME"},
                                    {PurchaseDate, "20240703"},
                                    {Quantity, "5"},
                                    {Cost, "-12.50"},
                                    {Notes, "First line\r\n\r\nThird line"}},
                                   {{ItemName, "Saw"}, {Producer, "Bolt Co"}, {Cost, "7.00"}},
                                   {{ItemName, "Rasp"},
                                    {Producer, "bolt co"},
                                    {PurchaseDate, "20000229"},
                                    {Quantity, "1"},
                                    {Cost, "0.50"},
                                    {Notes, "plain note"}}}));
    // Numbered as typed records are: a new database's first record is number 2.
    EXPECT_EQ(numbersOf(data()), (std::vector<long>{2, 3, 4}));
    // A value joins its list once, whatever its letter case.
    EXPECT_EQ(listItems("list1.dbf"), QStringList({"Acme", "Bolt Co"}));
    EXPECT_EQ(m_messages.texts(), QStringList({"Data Imported Successfully!!!"}));
    EXPECT_EQ(m_messages.shown().front().kind, platform::MessageKind::Information);
    EXPECT_EQ(m_progress.captions, QStringList({"Importing. Please Wait..."}));
    // Import progress runs as a counter, one step per record read from the file, three here.
    EXPECT_EQ(m_progress.modes.front(), exchange::ExchangeProgress::Mode::Counter);
    EXPECT_EQ(m_progress.steps, 3);
}

// The values hold every separator and delimiter used below, quotes, tabs, memo line breaks and a
// blank memo line, plus bytes above 127, so each kind of file must carry all of them back
// unchanged.
TEST_F(TextExchangeTest, RecordsComeBackTheSameThroughEachKindOfFile) {
    const std::vector<Values> records = {
        {{ItemName, "Smith, John \"JJ\""},
         {Producer, "Acme; Inc."},
         {ModelNo, "A#1\t2"},
         {PurchaseDate, "19991231"},
         {Quantity, "12"},
         {Cost, "1234.56"},
         {Notes, "Line one, with comma\r\n\"quoted\" line; two\r\n\r\nlast # line"}},
        {{ItemName, "Caf\xE9 \x80 5'"}, {Notes, "one line"}},
        {{ItemName, "Empty fields"}},
    };
    for (const Values& record : records)
        addRecord(record);
    const std::vector<int> columns = {ItemName, Producer, ModelNo, PurchaseDate,
                                      Quantity, Cost,     Notes};
    // Comma with double quotes, semicolon with hash in UTF-8, and tab with single quote.
    const TextOptions kinds[] = {
        options(columns, ',', '"'),
        options(columns, ';', '#', Charset::Utf8),
        options(columns, '\t', '\''),
    };
    int run = 0;
    for (const TextOptions& chosen : kinds) {
        // The pre-increment gives each kind its own file and labels a failing run by its number.
        const QString path = file("round" + std::to_string(++run) + ".txt");
        ASSERT_TRUE(exportTo(path, chosen));
        TempDir other;
        auto target = openStore(other.path());
        ASSERT_TRUE(importInto(*target, other.path(), path, chosen));
        target.reset();
        EXPECT_EQ(recordsOf(other.path()), records) << run;
    }
}

// Without a delimiter the comma inside "S,2" would split its record on reading, so nothing at all
// is exported.
TEST_F(TextExchangeTest, WithoutADelimiterAValueThatWouldBreakTheFileRefusesTheExport) {
    addRecord({{ItemName, "Hammer"}, {ModelNo, "H-1"}});
    addRecord({{ItemName, "Saw"}, {ModelNo, "S,2"}});
    const QString path = file("old.txt");
    // The old content is read back below to show that a refused export leaves the target file as
    // it was.
    writeFile(path, "what was there before");
    EXPECT_FALSE(exportTo(path, options({ItemName, ModelNo}, ',', 0)));
    // The message names the field's label, the record's number counted from 1 and its item name,
    // and after a \r asks for a delimiter.
    EXPECT_EQ(m_messages.texts(),
              QStringList({"Nothing was exported: the field \"Model #:\" of record 2 (Saw) holds "
                           "the separator or a line break, which would split the record when "
                           "the file is read back.\rChoose a delimiter (Quotes) and export "
                           "again."}));
    EXPECT_EQ(readFile(path), "what was there before");
    EXPECT_FALSE(m_progress.running);
}

TEST_F(TextExchangeTest, ImportTellsHowManyRecordsCameInAndWhatWentWrong) {
    refuseRecordsNamed("Refused");
    const QString path = file("mixed.txt");
    // Lines: a good record; one with an impossible month/day date and a cost that is not a number;
    // one the hook refuses; a 90-byte name with a cost too large to hold; and a last line with no
    // line end, which still counts.
    writeFile(path, "Good\t07/03/2024\t5\r\n"
                    "Bad values\t02/30/2024\tfive\r\n"
                    "Refused\t\t1\r\n" +
                        std::string(90, 'L') +
                        "\t\t1000000000000\r\n"
                        "No line end\t01/02/2003\t7");
    // The import still returns true when some records or values fail, and sums all problems up in
    // a single warning.
    EXPECT_TRUE(importFrom(path, options({ItemName, PurchaseDate, Cost}, '\t', 0)));
    const auto stored = recordsOf(data());
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1], (Values{{ItemName, "Bad values"}}));
    // The 90-byte name is cut to the field's 80 bytes, and its oversized cost is left empty.
    EXPECT_EQ(stored[2], (Values{{ItemName, std::string(80, 'L')}}));
    EXPECT_EQ(stored[3],
              (Values{{ItemName, "No line end"}, {PurchaseDate, "20030102"}, {Cost, "7.00"}}));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown().front().kind, platform::MessageKind::Warning);
    // The three unreadable values are the date and "five" of record 2 and the oversized cost of
    // record 4; records are numbered by their place in the file, so the refused one is record 3.
    EXPECT_EQ(m_messages.texts().front(),
              "Imported 4 of 5 records.\r"
              "1 record was refused by the database (record 3): The disk refused the record\r"
              "3 values could not be read as a number or a date of the field's format and left "
              "empty (records 2, 4).\r"
              "1 value was longer than its field and cut to fit (record 4).");
}

// The export aims below directories that do not exist and the import names a file that does not
// exist; each failure shows one message with the native path and, after a \r, the system's reason.
TEST_F(TextExchangeTest, FilesThatCannotBeMadeOrOpenedAreNamedWithTheSystemsReason) {
    addRecord({{ItemName, "Hammer"}});
    const QString unwritable = file("missing/dir/out.txt");
    EXPECT_FALSE(exportTo(unwritable, options({ItemName}, '\t', 0)));
    const QString missing = file("nowhere.txt");
    EXPECT_FALSE(importFrom(missing, options({ItemName}, '\t', 0)));
    ASSERT_EQ(m_messages.shown().size(), 2);
    const QString created = m_messages.texts()[0];
    EXPECT_TRUE(created.startsWith(
        "Could not create the file: " + QDir::toNativeSeparators(unwritable) + "\r"))
        << created.toStdString();
    EXPECT_GT(created.size(), created.indexOf('\r') + 1) << "the system's reason follows";
    EXPECT_EQ(m_messages.texts()[1],
              "Could not open the file: " + QDir::toNativeSeparators(missing) +
                  "\rNo such file or directory");
    EXPECT_EQ(m_messages.shown()[1].kind, platform::MessageKind::Error);
    // Only the fixture's own record remains, so the failed import added nothing.
    EXPECT_EQ(recordsOf(data()).size(), 1u);
}

TEST_F(TextExchangeTest, AnEmptyOtherSeparatorOrNoFieldsDoesNothing) {
    addRecord({{ItemName, "Hammer"}});
    const QString path = file("nothing.txt");
    writeFile(file("in.txt"), "Saw\r\n");
    // A separator of 0 or an empty column list makes both directions return false before any file,
    // message or progress is touched.
    for (const TextOptions& chosen : {options({ItemName}, 0, 0), options({}, '\t', 0)}) {
        EXPECT_FALSE(exportTo(path, chosen));
        EXPECT_FALSE(importFrom(file("in.txt"), chosen));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(recordsOf(data()).size(), 1u);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_TRUE(m_progress.captions.isEmpty());
}

TEST_F(TextExchangeTest, Utf8FilesCarryEveryWindows1252Character) {
    addRecord({{ItemName, "Caf\xE9 \x80"}});
    const QString path = file("utf8.txt");
    // A UTF-8 export starts with a byte order mark and writes each Windows-1252 byte as its UTF-8
    // sequence.
    ASSERT_TRUE(exportTo(path, options({ItemName}, '\t', 0, Charset::Utf8)));
    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF"
                              "Caf\xC3\xA9 \xE2\x82\xAC\r\n");

    // A byte order mark says UTF-8 whatever was chosen; what Windows-1252 lacks is counted.
    writeFile(path, "\xEF\xBB\xBF"
                    "Cr\xC3\xA8me \xE2\x9C\x93\r\n");
    ASSERT_TRUE(importFrom(path, options({ItemName}, '\t', 0, Charset::Windows1252)));
    // back() is used because the fixture's earlier record stays; the character Windows-1252 lacks
    // became "?" and was counted in the summary.
    EXPECT_EQ(recordsOf(data()).back(), (Values{{ItemName, "Cr\xE8me ?"}}));
    EXPECT_EQ(m_messages.texts().back(),
              "Imported 1 of 1 record.\r"
              "1 character that Windows-1252 cannot hold was replaced by \"?\".");
}

// Letter tabs in force: the letters from "A" to "Z" in turn, each in sort order; a filter
// leaves out the records it does not show.
TEST_F(TextExchangeTest, ExportGoesLetterByLetterAndHonoursTheFilter) {
    // The second value goes into column 1 of each record; "Apple" alone gets "0", and it alone
    // disappears once the filter is applied below.
    const std::vector<std::pair<std::string, std::string>> items = {{"banana", "2"},
                                                                    {"Apple", "0"},
                                                                    {"cherry", "2"},
                                                                    {"42 things", "2"},
                                                                    {"Zebra", "2"},
                                                                    {"\xE9"
                                                                     "clair",
                                                                     "2"},
                                                                    {"apricot", "2"}};
    for (const auto& [name, mark] : items) {
        addRecord({{ItemName, name}});
        // Each mark is written through a separate cursor on data.dbf that edits the record just
        // added, the last one.
        dbase::Cursor cursor(data(), "data.dbf");
        cursor.open();
        cursor.last();
        cursor.edit();
        cursor.setText(1, mark);
        cursor.post();
    }
    store::TIndex& order = m_store->sortOrder();
    // Sorting on the item name is what the test expects to turn letter tabs on.
    order.order.primaryColumn = ItemName;
    ASSERT_TRUE(m_store->ApplySortOrder());
    ASSERT_TRUE(m_store->LetterTabsActive());

    const QString path = file("letters.txt");
    ASSERT_TRUE(exportTo(path, options({ItemName}, '\t', 0)));
    // Within a letter, case is ignored, so "Apple" precedes "apricot"; a name starting with a
    // digit comes out first and one starting with a byte above 127 comes out last.
    EXPECT_EQ(readFile(path), "42 things\r\nApple\r\napricot\r\nbanana\r\ncherry\r\nZebra\r\n"
                              "\xE9"
                              "clair\r\n");
    // One caption for the whole set and one for each of the 26 letters.
    ASSERT_EQ(m_progress.captions.size(), 27);
    EXPECT_EQ(m_progress.captions[1], "Exporting. Please Wait... (A)");
    EXPECT_EQ(m_progress.captions[26], "Exporting. Please Wait... (Z)");
    // The whole set first, then each letter's own count.
    EXPECT_EQ(m_progress.totals[0], 7u);
    // The "A" pass carries three records, so "42 things" goes with A; the "Z" pass carries two, so
    // the name starting with a byte above 127 goes with "Zebra".
    EXPECT_EQ(m_progress.totals[1], 3u);
    EXPECT_EQ(m_progress.totals[2], 1u);
    EXPECT_EQ(m_progress.totals[26], 2u);

    // Turning the filter on and re-applying the sort order in filtered mode drops "Apple" from
    // every later export.
    m_store->setFilterState(store::FilterState::Normal);
    order.filteredMode = true;
    ASSERT_TRUE(m_store->ApplySortOrder());
    ASSERT_TRUE(exportTo(path, options({ItemName}, '\t', 0)));
    EXPECT_EQ(readFile(path), "42 things\r\napricot\r\nbanana\r\ncherry\r\nZebra\r\n"
                              "\xE9"
                              "clair\r\n");

    // Without letter tabs the filtered set comes whole, in sort order.
    m_store->setLetterTabsOption(1);
    m_store->ApplyLetterRange(m_store->browse(), 'A');
    ASSERT_TRUE(exportTo(path, options({ItemName}, '\t', 0)));
    EXPECT_EQ(readFile(path), "42 things\r\napricot\r\nbanana\r\ncherry\r\nZebra\r\n"
                              "\xE9"
                              "clair\r\n");
    // With this option set, the export carries every filtered record despite the letter range just
    // applied, and its caption names no letter.
    EXPECT_EQ(m_progress.captions.back(), "Exporting. Please Wait...");
}

} // namespace
