// Filters over a real database: reading typed values, the conditions of every kind against
// stored records, the filter file byte for byte and damaged, templates, applying and stopping,
// and the status a record gets when it is saved.
#include "FilterReading.h"
#include "FilterTemplates.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "SortStoreSupport.h"
#include "TempDir.h"
#include "TextPrompt.h"
#include "_Filter.h"
#include "dbase/Cursor.h"
#include "platform/Locale.h"

#include <QFile>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using dbase::Cursor;

namespace {

using namespace sortcolumns;
// Columns for category and the first custom field. The other column names come from sortcolumns.
constexpr int kCategory = 4;
constexpr int kCustom1 = 18;

// Passed to every FilterReading, so results never depend on the real date.
const QDate kToday(2024, 6, 1);

// Uses decimal point '.', thousands separator ',' and date separator '/'. Format 0 reads
// month/day/year, as the date cases below show.
FilterReading englishReading(int dateFormat = 0) {
    return FilterReading('.', ',', '/', dateFormat, kToday);
}

using Values = std::map<int, std::string>;

// Answers "Template Name:" with queued texts; nothing queued is a cancelled question.
class NamePrompt : public lookup::TextPrompt {
public:
    // Installs itself as the global prompt for its lifetime and restores the previous prompt when
    // destroyed.
    NamePrompt() { m_previous = lookup::setTextPrompt(this); }
    ~NamePrompt() override { lookup::setTextPrompt(m_previous); }
    // Answers are used first in, first out, one per question.
    void answerNext(const QString& name) { m_answers.push_back(name); }
    std::optional<QString> ask(const QString&, const QString&, const QString&) override {
        if (m_answers.empty())
            return std::nullopt;
        const QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    lookup::TextPrompt* m_previous = nullptr;
    std::deque<QString> m_answers;
};

class FilterFixture : public ::testing::Test {
protected:
    // Uses the English reading by default. Cases that need another date format replace it.
    FilterFixture() { m_filter.setReading(englishReading()); }

    // Opens its own cursor on data.dbf. Column 0 gets a running number that continues across
    // calls, so records are numbered 1, 2, 3 and on however they were added. The cursor is flushed
    // once, after the last post.
    void addRecords(const std::vector<Values>& records) {
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        for (const Values& values : records) {
            table.append();
            table.setNumber(0, ++m_added);
            for (const auto& [column, text] : values)
                table.setText(column, text);
            table.post();
        }
        table.flush();
    }

    // The item names of the records that meet the filter, in stored order.
    std::vector<std::string> meeting() {
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        std::vector<std::string> names;
        // Tests every stored record with Meets, with no sort order or index involved.
        for (table.first(); table.hasRecord(); table.next())
            if (m_filter.Meets(table))
                names.push_back(table.text(kItemName));
        return names;
    }

    // One character per record: the first character of the status column, or a space when it is
    // empty. For example, "20020" means records 1 and 4 carry 2 and the others carry 0.
    std::string statuses() {
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        std::string marks;
        for (table.first(); table.hasRecord(); table.next())
            marks += table.text(kMark).empty() ? ' ' : table.text(kMark).front();
        return marks;
    }

    // Builds a defined condition from raw numbers. The cases use kind 1 for text, 6 for numbers
    // and 9 for dates.
    static TFilter condition(int column, std::uint8_t kind, std::uint8_t op, QString value1,
                             QString value2 = {}, QStringList lines = {}) {
        TFilter made;
        made.column = static_cast<std::uint8_t>(column);
        made.kind = kind;
        made.undefined = false;
        made.op = op;
        made.value1 = std::move(value1);
        made.value2 = std::move(value2);
        made.values = std::move(lines);
        return made;
    }

    // Replaces all conditions with this one.
    void only(const TFilter& made) { m_filter.setConditions({made}); }

    // Files go in the DATA folder under the temporary root. An empty name gives the folder path
    // with a trailing slash, which is how the template list is given its folder below.
    QString settingsPath(const QString& name) const {
        return QString::fromStdString((m_root.path() / "DATA").string()) + "/" + name;
    }

    TempDir m_root;
    StoreDirectories m_dirs{m_root.path()};
    ScriptedMessages m_messages;
    // Built after m_dirs and m_messages because members are initialised in declaration order, and
    // this initialiser uses m_dirs.
    std::unique_ptr<store::RecordStore> m_store = m_dirs.openStore();
    TFilterList m_filter;
    int m_added = 0;
};

} // namespace

TEST(FilterReading, NumbersDropThousandsSeparatorsAndDatesFollowTheFilterDateFormat) {
    const FilterReading english = englishReading();
    // Uses decimal ',', thousands '.', date separator '.' and date format 1 (day/month/year).
    const FilterReading german(',', '.', '.', 1, kToday);
    struct NumberCase {
        const FilterReading* reading;
        const char* text;
        std::optional<double> number;
    };
    // Thousands separators are dropped wherever they stand, so "1,2,3" is 123. A second decimal
    // point, a bare point and a dangling exponent are not numbers. In the German reading "1.5" is
    // 15, because '.' is its thousands separator.
    const NumberCase numbers[] = {
        {&english, "1,234.50", 1234.5}, {&english, " -3 ", -3.0},
        {&english, "+2.5e2", 250.0},    {&english, "1,2,3", 123.0},
        {&english, ".5", 0.5},          {&english, "12a", std::nullopt},
        {&english, "", std::nullopt},   {&english, "1e", std::nullopt},
        {&english, ".", std::nullopt},  {&english, "1.2.3", std::nullopt},
        {&german, "1.234,5", 1234.5},   {&german, "1,5", 1.5},
        {&german, "1.5", 15.0},
    };
    for (const NumberCase& c : numbers)
        EXPECT_EQ(c.reading->number(QString::fromUtf8(c.text)), c.number) << c.text;

    struct DateCase {
        int format;
        const char* text;
        QDate date;
    };
    // Format 0 reads month/day/year. It rejects 15 in the month place and 29 February 2023, and
    // reads the two-digit year 24 as 2024. Format 3 takes a bare year as 1 January, reads "99" as
    // 2099, and still accepts a full date. Format 0 rejects a bare year.
    const DateCase dates[] = {
        {0, "1/15/2024", QDate(2024, 1, 15)},
        {0, "15/1/2024", QDate()},
        {0, "2/29/2023", QDate()},
        {0, "2/29/2024", QDate(2024, 2, 29)},
        {0, "1/15/24", QDate(2024, 1, 15)},
        {1, "15/01/2024", QDate(2024, 1, 15)},
        {2, "2024/01/15", QDate(2024, 1, 15)},
        {3, "2024", QDate(2024, 1, 1)},
        {3, "99", QDate(2099, 1, 1)},
        {3, "1/15/2024", QDate(2024, 1, 15)},
        {0, "2024", QDate()},
        {0, "junk", QDate()},
    };
    for (const DateCase& c : dates) {
        const std::optional<QDate> read = englishReading(c.format).date(QString(c.text));
        EXPECT_EQ(read.value_or(QDate()), c.date) << c.text << " in format " << c.format;
    }
    // An unreadable date in a condition stands for this date, 1 January 2001.
    EXPECT_EQ(english.noDate(), QDate(2001, 1, 1));
}

TEST_F(FilterFixture, EveryKindOfConditionSelectsExactlyTheRecordsItShould) {
    // Names that sort around b and d, texts that are numbers, an accented name; costs around
    // 10 and 50 and an empty one; dates around the turn of 2023 and an empty one.
    addRecords({{{kItemName, "b"}, {kCost, "10"}, {kPurchaseDate, "20240115"}},
                {{kItemName, "bob"}, {kCost, "10.5"}, {kPurchaseDate, "20231231"}},
                {{kItemName, "c"}, {kCost, "50"}, {kCustom1, "03/15/2020"}},
                {{kItemName, "d"}, {kCost, "50.01"}, {kCustom1, "04/01/2020"}},
                {{kItemName, "dan"}, {kCost, "25"}, {kCustom1, "note"}},
                {{kItemName, "99"}, {kCost, "9.99"}, {kPurchaseDate, "20240116"}},
                {{kItemName, "1000"}},
                {{kItemName, "\xC9mile"}, {kCategory, "a"}}, // Émile
                {{kCategory, "B"}}});
    using V = std::vector<std::string>;
    // dateFormat defaults to 0 (month/day/year); only the last two cases change it.
    struct Case {
        const char* what;
        TFilter condition;
        V expected;
        int dateFormat = 0;
    };
    // Text cases. Between b and d leaves out b and d themselves. Less than "100" keeps "99" as a
    // number and the last record's empty name as text, but not "1000". É is byte 0xC9, above 'd'
    // when read unsigned, yet the UTF-8 "émile" matches nothing. One Of folds, so "A" meets
    // Émile's "a" and "b" meets the last record's "B". In the custom column, both dates after
    // 12/01/2019 meet as dates, and "note" meets as text because 'n' sorts after '1'.
    const Case cases[] = {
        {"text between excludes both ends", condition(kItemName, 1, 5, "b", "d"), V{"bob", "c"}},
        {"text < a number compares numbers numerically, the rest by text",
         condition(kItemName, 1, 0, "100"), V{"99", ""}},
        {"letters a to z fold", condition(kItemName, 1, 2, "Bob"), V{"bob"}},
        {"bytes compare unsigned", condition(kItemName, 1, 3, "d"), V{"d", "dan", "\xC9mile"}},
        {"accented letters do not fold", condition(kItemName, 1, 2, "\xC3\xA9mile"), V{}},
        {"one of folds the lines", condition(kCategory, 1, 6, "", "", {"A", "b", "x"}),
         V{"\xC9mile", ""}},
        {"a text holding dates compares them as dates, other texts as texts",
         condition(kCustom1, 1, 4, "12/01/2019"), V{"c", "d", "dan"}},
        {"number between excludes both ends", condition(kCost, 6, 5, "10.00", "50.00"),
         V{"bob", "dan"}},
        {"thousands separators are dropped", condition(kCost, 6, 1, "1,000.5"),
         V{"b", "bob", "c", "d", "dan", "99", "1000", "\xC9mile", ""}},
        {"an empty number is 0", condition(kCost, 6, 2, "0"), V{"1000", "\xC9mile", ""}},
        {"one of reads the lines as numbers, no number as 0",
         condition(kCost, 6, 6, "", "", {"10", "50.00", "abc"}),
         V{"b", "c", "1000", "\xC9mile", ""}},
        {"a value that is no number is 0", condition(kCost, 6, 4, "x"),
         V{"b", "bob", "c", "d", "dan", "99"}},
        {"an empty date comes before every date", condition(kPurchaseDate, 9, 0, "01/01/2024"),
         V{"bob", "c", "d", "dan", "1000", "\xC9mile", ""}},
        {"date between", condition(kPurchaseDate, 9, 5, "12/31/2023", "01/16/2024"), V{"b"}},
        {"date one of", condition(kPurchaseDate, 9, 6, "", "", {"01/16/2024", "1/15/24"}),
         V{"b", "99"}},
        {"no date stands for 2001", condition(kPurchaseDate, 9, 4, "junk"), V{"b", "bob", "99"}},
        {"dates in the filter date format", condition(kPurchaseDate, 9, 2, "15/01/2024"), V{"b"},
         1},
        {"a bare year in the year-only format", condition(kPurchaseDate, 9, 3, "2024"),
         V{"b", "99"}, 3},
    };
    // Number and date cases. Between 10 and 50 excludes 10, 50 and 50.01, keeping 10.5 and 25.
    // "1,000.5" is 1000.5, above every cost. The three records without a cost count as 0, so "abc"
    // in a One Of list matches them. "junk" reads as 1 January 2001, which only the three stored
    // purchase dates lie after. Between 12/31/2023 and 01/16/2024 keeps only 15 January 2024. The
    // bare "2024" is 1 January 2024, so 31 December 2023 misses.
    for (const Case& c : cases) {
        m_filter.setReading(englishReading(c.dateFormat));
        only(c.condition);
        EXPECT_EQ(meeting(), c.expected) << c.what;
    }

    // Conditions are all met: two together, an undefined or unevaluated one passes over.
    m_filter.setReading(englishReading());
    TFilter undefined = condition(kItemName, 1, 2, "nothing");
    undefined.undefined = true;
    TFilter logical = condition(kItemName, 5, 2, "nothing");
    TFilter wrongColumn = condition(kItemName, 9, 2, "01/01/2024"); // from another layout
    TFilter beyondTable = condition(200, 1, 2, "x");
    // Only the name-before-d and cost-above-10 conditions count. bob (10.5) and c (50) meet both,
    // while b's cost of exactly 10 fails. The undefined, logical, date-on-a-text-column and
    // column-200 conditions are passed over.
    m_filter.setConditions({condition(kItemName, 1, 0, "d"), condition(kCost, 6, 4, "10"),
                            undefined, logical, wrongColumn, beyondTable});
    EXPECT_EQ(meeting(), (V{"bob", "c"}));
}

TEST_F(FilterFixture, TheFilterFileIsWrittenByteForByteAndReadBack) {
    m_filter.setConditions({condition(kCategory, 1, 6, "", "", {"A", "b"}),
                            condition(kCost, 6, 5, "10.00", "50.00"),
                            condition(kItemName, 1, 2, "abc\xC3\xA9")});
    // Adds an undefined condition for a field not yet used. For a field already used, it returns
    // that condition's index instead of adding one.
    m_filter.AddCondition(kPurchaseDate, TFilter::Date);
    EXPECT_EQ(m_filter.AddCondition(kCost, TFilter::Real), 1) << "one condition per field";
    const QString path = settingsPath("filter.dat");
    ASSERT_TRUE(m_filter.SaveToFile(path));
    // After the 01 header, each condition is column, kind, undefined flag and op, one byte each.
    // Next come value 1 and value 2, each a 06 tag, a length byte and the bytes. The lines follow
    // as 01, each line in the same form, then 00. A last 00 ends the file.
    const QByteArray expected = QByteArray::fromHex("01"
                                                    "04010006"
                                                    "0600"
                                                    "0600"
                                                    "01 0601 41 0601 62 00"
                                                    "0c060005"
                                                    "0605 31302e3030"
                                                    "0605 35302e3030"
                                                    "0100"
                                                    "02010002"
                                                    "0604 414243e9"
                                                    "0600"
                                                    "0100"
                                                    "08090102"
                                                    "0600"
                                                    "0600"
                                                    "0100"
                                                    "00");
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()).toHex(' '), expected.toHex(' '))
        << "value 1 is kept in upper case, é as it was typed";

    TFilterList read;
    read.setReading(englishReading());
    // Read back, the One Of lines keep their case, while value 1 comes back in the upper case it
    // was stored in.
    EXPECT_EQ(read.ReadFile(path), TFilterList::FileState::Read);
    ASSERT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Condition(0)->values, (QStringList{"A", "b"}));
    EXPECT_TRUE(read.Condition(1)->hasNumbers());
    EXPECT_EQ(read.Condition(2)->value1, QString::fromUtf8("ABC\xC3\xA9"));
    EXPECT_TRUE(read.Condition(3)->undefined);
    ASSERT_TRUE(read.SaveToFile(settingsPath("again.dat")));
    // Saving what was read reproduces the file byte for byte.
    EXPECT_EQ(readWholeFile(settingsPath("again.dat")), readWholeFile(path));

    // Texts of 256 bytes and more are long strings.
    m_filter.setConditions({condition(kItemName, 1, 6, "", "", {QString(300, 'x')})});
    ASSERT_TRUE(m_filter.SaveToFile(path));
    // A 300-character line is written with tag 0C and a 4-byte length, 2C 01 00 00 = 300, instead
    // of tag 06 and one length byte.
    EXPECT_TRUE(readWholeFile(path)->startsWith(
        QByteArray::fromHex("01 02010006 0600 0600 01 0c2c010000")));
    EXPECT_EQ(read.ReadFile(path), TFilterList::FileState::Read);
    EXPECT_EQ(read.Condition(0)->values.value(0).size(), 300);
}

TEST_F(FilterFixture,
       ADamagedOrTruncatedFilterFileGivesTheEmptyFilterAndAMissingOneChangesNothing) {
    m_filter.setConditions(
        {condition(kCategory, 1, 6, "", "", {"A", "B"}), condition(kCost, 6, 5, "10", "50")});
    const QString path = settingsPath("filter.dat");
    ASSERT_TRUE(m_filter.SaveToFile(path));
    const QByteArray whole = *readWholeFile(path);

    TFilterList read;
    EXPECT_EQ(read.ReadFile(settingsPath("missing.dat")), TFilterList::FileState::Missing);
    // Every proper prefix of the file, down to 0 bytes, reads as Damaged and leaves no condition.
    // The conditions are restored before each read, so an empty filter shows that the read cleared
    // it.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        read.setConditions(m_filter.conditions());
        ASSERT_TRUE(writeWholeFile(path, whole.left(length)));
        EXPECT_EQ(read.ReadFile(path), TFilterList::FileState::Damaged) << length << " bytes";
        EXPECT_EQ(read.Count(), 0);
    }
    struct Damage {
        qsizetype at;
        char byte;
        const char* what;
    };
    // Offset 0 is the file's opening 01, 3 is the first condition's undefined flag, 4 is its op
    // and 5 is the tag of its first value.
    const Damage damages[] = {{4, 7, "an operator beyond One Of"},
                              {3, 2, "an undefined flag neither 0 nor 1"},
                              {5, 2, "a value that is no string"},
                              {0, 6, "no list at all"}};
    for (const Damage& damage : damages) {
        QByteArray damaged = whole;
        damaged[damage.at] = damage.byte;
        ASSERT_TRUE(writeWholeFile(path, damaged));
        read.setConditions(m_filter.conditions());
        EXPECT_EQ(read.ReadFile(path), TFilterList::FileState::Damaged) << damage.what;
        EXPECT_EQ(read.Count(), 0) << damage.what;
    }
}

TEST_F(FilterFixture, TemplatesKeepTheFilterAndLoadingOneReplacesIt) {
    NamePrompt names;
    // The templates live beside filter.dat in the DATA folder, each in its own file such as
    // tml1.flt.
    TFilterTemplateList templates(settingsPath(""), m_filter);
    m_filter.setConditions({condition(kCategory, 1, 6, "", "", {"A", "B"})});
    names.answerNext("Tools");
    ASSERT_TRUE(saveFilterTemplate(templates));
    // The lambda writes filter.dat from the same filter so the two files can be compared.
    EXPECT_EQ(readWholeFile(settingsPath("tml1.flt")), [&] {
        m_filter.SaveToFile(settingsPath("filter.dat"));
        return readWholeFile(settingsPath("filter.dat"));
    }()) << "a template file has the form of filter.dat";

    // A name in use leaves the template's file as it was.
    m_filter.setConditions({condition(kCost, 6, 4, "5")});
    names.answerNext("Tools");
    // Saving again under "Tools" is refused, and the load below still finds the category condition
    // in tml1.flt.
    EXPECT_FALSE(saveFilterTemplate(templates));
    EXPECT_EQ(m_messages.texts().last(), "Duplicate name - Template Not Saved!");
    names.answerNext("");
    EXPECT_FALSE(saveFilterTemplate(templates)) << "an empty name saves nothing";
    EXPECT_EQ(templates.Count(), 1);

    ASSERT_TRUE(loadFilterTemplate(templates, m_filter, "Tools"));
    ASSERT_EQ(m_filter.Count(), 1);
    EXPECT_EQ(m_filter.Condition(0)->column, kCategory) << "the template replaced the condition";

    // A template that cannot be read leaves the filter as it was.
    ASSERT_TRUE(writeWholeFile(settingsPath("tml1.flt"), QByteArray::fromHex("0104")));
    m_filter.setConditions({condition(kCost, 6, 4, "5")});
    EXPECT_FALSE(loadFilterTemplate(templates, m_filter, "Tools"));
    EXPECT_EQ(m_messages.texts().last(), "Error Loading Template.");
    ASSERT_EQ(m_filter.Count(), 1);
    EXPECT_EQ(m_filter.Condition(0)->column, kCost);

    // A second list object finds the saved entry on disk, so saving wrote the list file straight
    // away.
    TFilterTemplateList reread(settingsPath(""), m_filter);
    EXPECT_TRUE(reread.LoadList(TFilterTemplateList::ListFileName))
        << "the list is written at once";
    EXPECT_EQ(reread.Count(), 1);
    // Deleting a template also removes its file.
    deleteFilterTemplate(reread, 0);
    EXPECT_FALSE(QFile::exists(settingsPath("tml1.flt")));
}

TEST_F(FilterFixture, ApplyingMarksEveryRecordAndStoppingKeepsWhatItMarked) {
    addRecords({{{kItemName, "a"}, {kCategory, "A"}, {kCost, "20"}},
                {{kItemName, "b"}, {kCategory, "B"}, {kCost, "60"}},
                {{kItemName, "c"}, {kCategory, "C"}, {kCost, "20"}},
                {{kItemName, "d"}, {kCategory, "b"}, {kCost, "49.99"}},
                {{kItemName, "e"}, {kCategory, "A"}, {kCost, "10"}}});
    // Category One Of A, B (folded, so d's "b" counts) and cost strictly between 10 and 50. Only a
    // (20) and d (49.99) meet both: b costs 60, c is category C, and e costs exactly 10.
    m_filter.setConditions(
        {condition(kCategory, 1, 6, "", "", {"A", "B"}), condition(kCost, 6, 5, "10", "50")});
    EXPECT_FALSE(m_filter.filtersApplied());
    int calls = 0;
    // The progress callback answers true on its first two calls and false on the third. By then
    // three records carry a status.
    StatusPass::Outcome outcome =
        m_filter.ApplyToAll(*m_store, [&calls](int, int) { return ++calls < 3; });
    EXPECT_TRUE(outcome.stopped);
    // Met records get "2" and the others "0".
    EXPECT_EQ(statuses(), "200  ") << "the records after the stop keep their status";
    EXPECT_TRUE(m_filter.filtersApplied());

    outcome = m_filter.ApplyToAll(*m_store, [](int, int) { return true; });
    EXPECT_FALSE(outcome.stopped);
    // The second pass runs to the end and counts the two met records.
    EXPECT_EQ(outcome.marked, 2);
    EXPECT_EQ(statuses(), "20020");

    // A record another station holds is skipped and counted, never waited for.
    m_filter.setConditions({condition(kCost, 6, 4, "15")});
    Cursor station(m_dirs.data, "data.dbf");
    station.open();
    station.first();
    station.next(); // "b", whose status must change to 2
    // The station's edit holds b while ApplyToAll runs, and the cancel afterwards leaves b
    // unchanged.
    station.edit();
    outcome = m_filter.ApplyToAll(*m_store, [](int, int) { return true; });
    station.cancel();
    EXPECT_EQ(outcome.skipped, 1);
    // b keeps its old 0 instead of 2, while a, c and d get 2 and e (cost 10) gets 0.
    EXPECT_EQ(statuses(), "20220");
}

TEST_F(FilterFixture, ASavedRecordGetsItsStatusFromTheFilterOnceItWasApplied) {
    addRecords({{{kItemName, "a"}, {kCategory, "A"}}, {{kItemName, "b"}, {kCategory, "B"}}});
    // Every post through a cursor with the store's hooks runs EvaluateRecord on that record.
    m_store->setStatusHook([this](Cursor& record) { m_filter.EvaluateRecord(record); });
    Cursor card(m_dirs.data, "data.dbf");
    m_store->attachHooks(card);
    card.open();
    // Moves forward record times from the first record, edits the category and posts it, which
    // runs the hook.
    const auto save = [&card](int record, const char* category) {
        card.first();
        for (int i = 0; i < record; ++i)
            card.next();
        card.edit();
        card.setText(kCategory, category);
        card.post();
    };

    // A filter that was not applied (or a search marked the records since) changes nothing:
    // every record left on the card is stored, and browsing must not change a search's marks.
    save(0, "A");
    m_filter.setConditions({condition(kCategory, 1, 2, "B")});
    save(1, "B");
    EXPECT_EQ(statuses(), "  ");
    // Marks the filter as applied without running a pass, so only the posts below set statuses: a
    // ("A") gets 0 and b ("B") gets 2.
    m_filter.setFiltersApplied(true);
    save(0, "A");
    save(1, "B");
    EXPECT_EQ(statuses(), "02");
    // An applied filter without conditions selects every record.
    m_filter.clear();
    save(0, "A");
    EXPECT_EQ(statuses(), "22");
    m_filter.setConditions({condition(kCategory, 1, 2, "B")});
    // A new record too.
    card.append();
    card.setText(kItemName, "c");
    card.setText(kCategory, "b");
    card.post();
    // The new record's "b" folds to B, so it meets the condition and gets 2.
    EXPECT_EQ(statuses(), "222");
    EXPECT_GT(card.number(0), 0) << "numbered as before";
}
