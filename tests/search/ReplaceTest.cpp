// Replace over a real database: the four modes, the filter honoured through the statuses, each
// record written once even when it moves in the order, the statuses given back however the pass
// ends, records held by another station, and values refused before anything is written.
#include "ReplaceModel.h"
#include "ScriptedMessages.h"
#include "SortStoreSupport.h"
#include "TempDir.h"
#include "_DateEd.h"
#include "_replace.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Locale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using dbase::Cursor;

namespace {

using namespace sortcolumns;
// Column numbers in data.dbf that go straight to Cursor::setText and Cursor::text and are compared
// with ReplaceField::column, so they must match the table's layout.
constexpr int kLocation = 5;
constexpr int kCustom2 = 19;
constexpr int kNotes = 22;

// The captions as the layout gives them, colon and all.
const QStringList kCaptions = {
    "Item Name:",     "Producer:",      "Category:", "Location:",      "Model Number:",
    "Serial Number:", "Purchase Date:", "Warranty:", "Small Picture:", "Quantity:",
    "Cost:",          "Total Cost:",    "Value:",    "Total Value:",   "Status:",
    "Condition:",     "Custom 1:",      "Custom 2:", "Attachment:",    "Phone:",
    "Notes:",         "Picture:"};

using Values = std::map<int, std::string>;

// A database of its own and the window's part for the Replace window.
struct ReplaceDatabase : public ReplaceHost {
    // The locale is fixed so that inputs such as "1,234", "-12.5" and "7/3/2024" parse the same on
    // any machine. Each database object sets it and its destructor puts the system locale back, so
    // the per-case databases in the loops below each start from this locale.
    ReplaceDatabase() {
        platform::LocaleSettings locale;
        locale.decimalSeparator = '.';
        locale.thousandsSeparator = ',';
        locale.dateSeparator = '/';
        locale.shortDateFormat = "M/d/yyyy";
        platform::setLocale(locale);
    }
    ~ReplaceDatabase() override { platform::resetLocaleToSystem(); }

    // Each record gets a running number in column 0 and the status "2" before the caller's values
    // are applied. A Values entry for kMark, such as {kMark, "0"}, therefore replaces the default.
    void addRecords(const std::vector<Values>& records) {
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        for (const Values& values : records) {
            table.append();
            // m_added keeps counting across calls, so a second addRecords continues 1, 2, 3 rather
            // than starting again.
            table.setNumber(0, ++m_added);
            table.setText(kMark, "2");
            for (const auto& [column, text] : values)
                table.setText(column, text);
            table.post();
        }
        // The flush comes before any other Cursor, such as those in column() or startAt(), opens
        // the same file and reads these records.
        table.flush();
    }
    // With any filter other than Off, applyOrder is told a filter is on. EXPECT_TRUE marks a
    // failed order as a test failure without stopping the case.
    void sortByName(store::FilterState filter = store::FilterState::Off) {
        m_store->setFilterState(filter);
        EXPECT_TRUE(applyOrder(*m_store, {kItemName, 0, 0, 0}, filter != store::FilterState::Off));
    }
    // Column `column` of every record, in stored order.
    std::vector<std::string> column(int column) const {
        // A new cursor is opened on every call, so the result reflects whatever the pass has
        // posted by the time it is called, including from inside a progress callback.
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        std::vector<std::string> values;
        for (table.first(); table.hasRecord(); table.next())
            values.push_back(table.text(column));
        return values;
    }
    // Gives one character per record: the first character of its status, or a space when the
    // status is empty. For example, statuses "0", "2" and "3" read as "023".
    std::string statuses() const {
        std::string marks;
        for (const std::string& mark : column(kMark))
            marks += mark.empty() ? ' ' : mark.front();
        return marks;
    }

    // The field is found by its caption with the colon appended. Mode, value and second text are
    // then set in that order, so a test sees the model exactly as a user who filled the window top
    // to bottom would leave it.
    std::unique_ptr<ReplaceModel> model(const QString& field, ReplaceMode mode,
                                        const QString& value, const QString& second = {}) {
        auto replace = std::make_unique<ReplaceModel>(*this, fields());
        replace->chooseField(replace->fieldItems().indexOf(field + ":"));
        replace->setMode(mode);
        replace->setValue(value);
        replace->setSecondText(second);
        return replace;
    }
    // Location alone is given a choice list. That list is what turns the typed "pANTRY" into the
    // stored "Pantry" in the mode test.
    std::vector<ReplaceField> fields() const {
        std::vector<ReplaceField> all =
            replaceFields(kCaptions, m_store->browse().columns(), {0, 0, 0, 0, 0, 0, 0});
        for (ReplaceField& each : all)
            if (each.column == kLocation)
                each.choices = QStringList{"Kitchen", "Pantry"};
        return all;
    }
    // Runs Replace and answers the messages it showed.
    QStringList run(ReplaceModel& replace) {
        // The count of messages already shown is taken first, so only the messages from this
        // Replace call are returned, even when one database runs several passes.
        const auto before = m_messages.shown().size();
        replace.Replace();
        return m_messages.texts().mid(static_cast<qsizetype>(before));
    }
    // Starts the next pass at the record named `name`.
    void startAt(const std::string& name) {
        // Leaves m_start on the first record whose name matches. When none matches, the loop runs
        // off the end and the cursor has no record to start from.
        m_start = std::make_unique<Cursor>(m_dirs.data, "data.dbf");
        m_start->open();
        for (m_start->first(); m_start->hasRecord(); m_start->next())
            if (m_start->text(kItemName) == name)
                return;
    }

    // ReplaceHost
    const store::RecordStore& recordStore() const override { return *m_store; }
    bool readOnlyMode() const override { return m_readOnly; }
    // Records whether the pass asked for the first record or the current one. It hands back the
    // store's filter state and active tag, plus a start cursor only for the current-record case;
    // that cursor is null until startAt or a test sets m_start.
    std::optional<ReplaceStart> beginReplace(bool fromFirstRecord) override {
        m_calls << (fromFirstRecord ? "begin first" : "begin current");
        return ReplaceStart{m_store->filterState(), m_store->browse().activeTag(),
                            fromFirstRecord ? nullptr : m_start.get()};
    }
    // The "end" entry lets tests check that every pass which began also ended, however it
    // finished.
    void endReplace() override { m_calls << "end"; }
    // Collects the log lines a pass writes. Tests compare these with texts such as "4 Records
    // Replaced.".
    void logReplace(const QString& description) override { m_log << description; }

    // Members are initialised in declaration order: the temporary root comes first, the
    // directories use its path, and the store is opened from those directories. Reordering these
    // declarations would use one of them before it exists.
    TempDir m_root;
    StoreDirectories m_dirs{m_root.path()};
    ScriptedMessages m_messages;
    std::unique_ptr<store::RecordStore> m_store = m_dirs.openStore();
    // Null unless startAt or a test sets it, which is what beginReplace passes for a
    // current-record start.
    std::unique_ptr<Cursor> m_start;
    int m_added = 0;
    // beginReplace is never called while this is set; the read-only test checks that m_calls stays
    // empty.
    bool m_readOnly = false;
    QStringList m_calls;
    QStringList m_log;
};

// Tests written with TEST_F call the database helpers and read its members directly, without
// naming an object.
class ReplaceFixture : public ::testing::Test, public ReplaceDatabase {};

// The confirmation every pass shows first. The \r separates its lines, and each expected message
// list starts with it unless a value is refused or read-only mode blocks the pass.
const QString kWarning =
    "This function is very Dangerous!\rMake sure you selected the desired set of records using a "
    "Filter. Click on Help for more information. Are you sure you want to use Replace function?";

// For example, summary(2, 1) gives "2 records were Replaced.\r1 records failed the Replace.".
QString summary(int written, int failed) {
    return QString("%1 records were Replaced.\r%2 records failed the Replace.")
        .arg(written)
        .arg(failed);
}

} // namespace

// Each case stores Delta, Alpha, Charlie, Bravo and walks them by name. Increment from 1 numbers
// Alpha 1, Bravo 2, Charlie 3, Delta 4, which in stored order reads "4","1","3","2". Decrement
// from 10 gives Alpha 10 down to Delta 7. Substring replaces the first match regardless of case:
// "abc" finds "ABC" in "xABCyabc", giving "x-yabc", and "KITCHEN" matches both kitchens.
TEST(ReplaceModes, EachModeWritesTheFieldInItsOwnFormatInTheWindowsOrder) {
    struct Case {
        const char* field;
        ReplaceMode mode;
        const char* value;
        const char* second;
        int column;
        // Listed in stored order, not in the order the pass walks, because column() reads the file
        // as stored.
        std::vector<std::string> expected; // stored order: Delta, Alpha, Charlie, Bravo
        // This count appears both in the summary and in the log line.
        int written;
    };
    const Case cases[] = {
        {"Location",
         ReplaceMode::Entire,
         "Pantry",
         "",
         kLocation,
         {"Pantry", "Pantry", "Pantry", "Pantry"},
         4},
        {"Location",
         ReplaceMode::Entire,
         "pANTRY",
         "",
         kLocation, // the list's spelling
         {"Pantry", "Pantry", "Pantry", "Pantry"},
         4},
        {"Location",
         ReplaceMode::Substring,
         "-",
         "abc",
         kLocation,
         {"Kitchen", "Garage kitchen", "Attic", "x-yabc"},
         1},
        {"Location",
         ReplaceMode::Substring,
         "Pantry",
         "KITCHEN",
         kLocation,
         {"Pantry", "Garage Pantry", "Attic", "xABCyabc"},
         2},
        {"Location",
         ReplaceMode::Substring,
         "Cellar",
         "",
         kLocation, // no substring: whole field
         {"Cellar", "Cellar", "Cellar", "Cellar"},
         4},
        {"Custom 2", ReplaceMode::Increment, "", "1", kCustom2, {"4", "1", "3", "2"}, 4},
        {"Quantity", ReplaceMode::Decrement, "", "10", kQuantity, {"7", "10", "8", "9"}, 4},
        {"Quantity",
         ReplaceMode::Entire,
         "1,234",
         "",
         kQuantity,
         {"1234", "1234", "1234", "1234"},
         4},
        {"Cost",
         ReplaceMode::Entire,
         "-12.5",
         "",
         kCost,
         {"-12.50", "-12.50", "-12.50", "-12.50"},
         4},
        {"Purchase Date",
         ReplaceMode::Entire,
         "7/3/2024",
         "",
         kPurchaseDate,
         {"20240703", "20240703", "20240703", "20240703"},
         4},
        {"Notes",
         ReplaceMode::Entire,
         "two\nlines",
         "",
         kNotes,
         {"two\r\nlines", "two\r\nlines", "two\r\nlines", "two\r\nlines"},
         4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.field) + " " + each.value + " " + each.second);
        // A fresh database per case lets every case start from the same four locations and its own
        // locale.
        ReplaceDatabase db;
        db.addRecords({{{kItemName, "Delta"}, {kLocation, "Kitchen"}},
                       {{kItemName, "Alpha"}, {kLocation, "Garage kitchen"}},
                       {{kItemName, "Charlie"}, {kLocation, "Attic"}},
                       {{kItemName, "Bravo"}, {kLocation, "xABCyabc"}}});
        db.sortByName();
        auto replace = db.model(each.field, each.mode, each.value, each.second);
        // Starting from the first record makes beginReplace receive true, which is why m_calls
        // starts with "begin first".
        replace->setFromFirstRecord(true);
        EXPECT_EQ(db.run(*replace), (QStringList{kWarning, summary(each.written, 0)}));
        EXPECT_EQ(db.column(each.column), each.expected);
        // Any status the pass raised must have been put back to the "2" that addRecords gave every
        // record.
        EXPECT_EQ(db.statuses(), "2222") << "every raised status is taken back";
        EXPECT_EQ(db.m_calls, (QStringList{"begin first", "end"}));
        EXPECT_EQ(db.m_log, QStringList{QString("%1 Records Replaced.").arg(each.written)});
    }
}

// There are 250 records, named Item 249 down to Item 000. Multiples of 10 get "2", other multiples
// of 5 get "3", and the rest get "1" if odd or "0" if even. That makes 50 marked records and 200
// unmarked. The Normal filter numbers the 50 and Reversed the 200, and in both cases the numbers
// are three digits wide, "001" onward.
TEST(ReplaceFilter, OnlyTheRecordsTheFilterShowsAreNumberedInOrderZeroFilledToTheTablesDigits) {
    struct Case {
        store::FilterState filter;
        bool numberedWhenMarked;
    };
    for (const Case& each :
         {Case{store::FilterState::Normal, true}, Case{store::FilterState::Reversed, false}}) {
        SCOPED_TRACE(static_cast<int>(each.filter));
        ReplaceDatabase db;
        std::vector<Values> records;
        // Stored in reverse name order, every fifth one marked ("3" as well as "2").
        for (int i = 249; i >= 0; --i)
            records.push_back(
                {{kItemName, QString("Item %1").arg(i, 3, 10, QChar('0')).toStdString()},
                 {kMark, i % 5 == 0 ? (i % 10 == 0 ? "2" : "3") : (i % 2 ? "1" : "0")}});
        db.addRecords(records);
        // The statuses are read before the pass so the final check can show that the pass left
        // every original status, whether "0", "1", "2" or "3", as it found it.
        const std::string before = db.statuses();
        db.sortByName(each.filter);
        auto replace = db.model("Custom 2", ReplaceMode::Increment, "", "1");
        replace->setFromFirstRecord(true);
        // This is 50 when the filter shows marked records and 200 when it shows the rest.
        const int expected = each.numberedWhenMarked ? 50 : 200;
        EXPECT_EQ(db.run(*replace), (QStringList{kWarning, summary(expected, 0)}));

        // The window lists the records of its filter by status, then by name ("2" before "3",
        // "0" before "1"): the numbers follow what it shows.
        const std::vector<std::string> names = db.column(kItemName);
        const std::vector<std::string> numbers = db.column(kCustom2);
        std::vector<std::pair<char, std::string>> shown;
        for (std::size_t stored = 0; stored < names.size(); ++stored)
            if ((before[stored] >= '2') == each.numberedWhenMarked)
                shown.push_back({before[stored], names[stored]});
        // The pairs sort by status and then by name. Under Normal, the 25 records with "2" (Item
        // 000 to Item 240) take 001 to 025 and the "3" records start at 026 with Item 005.
        std::sort(shown.begin(), shown.end());
        std::map<std::string, std::string> numberOf;
        for (std::size_t i = 0; i < shown.size(); ++i)
            numberOf[shown[i].second] = QString("%1").arg(i + 1, 3, 10, QChar('0')).toStdString();
        // numberOf[] inserts an empty string for a name it lacks. Records outside the filter must
        // therefore have an empty Custom 2, and ASSERT_EQ stops at the first mismatch.
        for (std::size_t stored = 0; stored < names.size(); ++stored)
            ASSERT_EQ(numbers[stored], numberOf[names[stored]]) << names[stored];
        EXPECT_EQ(db.statuses(), before);
    }
}

// The walk by name is Apple, Avocado, Banana, Cherry, Date. Replacing the first "a" without regard
// to case turns Apple into zApple, which now sorts after Date. The expected "zApple" rather than
// "zzApple" shows it was not written a second time, and Cherry, which holds no "a", leaves the
// count at 4.
TEST(ReplaceWriteOnce, ARecordTheChangeMovesLaterInTheOrderIsWrittenOnce) {
    for (const store::FilterState filter : {store::FilterState::Off, store::FilterState::Normal}) {
        SCOPED_TRACE(static_cast<int>(filter));
        ReplaceDatabase db;
        db.addRecords({{{kItemName, "Apple"}},
                       {{kItemName, "Cherry"}},
                       {{kItemName, "Avocado"}},
                       {{kItemName, "Banana"}},
                       {{kItemName, "Date"}}});
        db.sortByName(filter);
        // The first "a" becomes "zA": "Apple" moves behind "Date", where the walk meets it again.
        auto replace = db.model("Item Name", ReplaceMode::Substring, "zA", "a");
        replace->setFromFirstRecord(true);
        EXPECT_EQ(db.run(*replace), (QStringList{kWarning, summary(4, 0)}));
        EXPECT_EQ(db.column(kItemName),
                  (std::vector<std::string>{"zApple", "Cherry", "zAvocado", "BzAnana", "DzAte"}));
        EXPECT_EQ(db.statuses(), "22222");
    }
}

TEST_F(ReplaceFixture, FromTheCurrentRecordTheRecordsBeforeItStayAndNothingToDoIsSaid) {
    addRecords({{{kItemName, "Delta"}},
                {{kItemName, "Alpha"}},
                {{kItemName, "Charlie"}},
                {{kItemName, "Bravo"}}});
    sortByName();
    // The model is not set to the first record here, so beginReplace gets false and receives this
    // cursor, which sits on Bravo.
    startAt("Bravo");
    auto replace = model("Quantity", ReplaceMode::Increment, "", "1");
    EXPECT_EQ(run(*replace), (QStringList{kWarning, summary(3, 0)}));
    // In walk order Bravo gets 1, Charlie 2 and Delta 3, while Alpha, before the start, stays
    // empty. Stored order is Delta, Alpha, Charlie, Bravo.
    EXPECT_EQ(column(kQuantity), (std::vector<std::string>{"3", "", "2", "1"}));
    EXPECT_EQ(m_calls, (QStringList{"begin current", "end"}));

    // Nothing matches: nothing written, nothing logged.
    m_log.clear();
    // No name contains "x", so the pass writes nothing. It ends with the "No records were
    // replaced!" message and no log line.
    auto none = model("Item Name", ReplaceMode::Substring, "x", "nowhere");
    none->setFromFirstRecord(true);
    EXPECT_EQ(run(*none), (QStringList{kWarning, "No records were replaced!"}));
    EXPECT_TRUE(m_log.isEmpty());

    // A card without a record leaves nothing to start from.
    m_start = std::make_unique<Cursor>(m_dirs.data, "data.dbf");
    // The cursor set just above was never opened and so has no record. The pass begins and finds
    // nothing, and the Location column stays empty, showing that the earlier passes never touched
    // it.
    auto fromNowhere = model("Location", ReplaceMode::Entire, "Attic");
    EXPECT_EQ(run(*fromNowhere), (QStringList{kWarning, "No records were replaced!"}));
    EXPECT_EQ(column(kLocation), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(ReplaceFixture, NoAnswerAndReadOnlyModeWriteNothing) {
    addRecords({{{kItemName, "Alpha"}}});
    sortByName();
    auto replace = model("Location", ReplaceMode::Entire, "Attic");
    replace->setFromFirstRecord(true);
    // Answering No to the warning ends the call before beginReplace, so no summary follows it.
    m_messages.answerNext(platform::MessageAnswer::No);
    EXPECT_EQ(run(*replace), QStringList{kWarning});
    const platform::Message& warning = m_messages.shown().back();
    EXPECT_EQ(warning.kind, platform::MessageKind::Warning);
    EXPECT_EQ(warning.helpTopic, 130);
    // In read-only mode the warning is not shown at all; only the refusal appears.
    m_readOnly = true;
    EXPECT_EQ(run(*replace), QStringList{"Replace is not available in Read Only Mode!"});
    // beginReplace was called by neither run, so neither a declined warning nor read-only mode
    // begins a pass.
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(column(kLocation), std::vector<std::string>{""});
}

// The six records start with statuses "023120". At the third visit the first three records already
// show raised statuses while D to F still hold theirs. Each way of ending must restore "023120"
// and leave the model not running.
TEST_F(ReplaceFixture, EveryEndOfAPassGivesTheStatusesBack) {
    enum class End { Completed, Stopped, DatabaseError, Exception };
    struct Case {
        End end;
        QStringList messages;
        int written;
        QStringList log;
    };
    const QString error = "The Replace was interrupted!\r";
    const Case cases[] = {
        {End::Completed, {kWarning, summary(6, 0)}, 6, {"6 Records Replaced."}},
        {End::Stopped, {kWarning}, 3, {}},
        {End::DatabaseError, {kWarning, summary(3, 0), error + "data.dbf is damaged"}, 3, {}},
        {End::Exception, {kWarning, summary(3, 0), error + "out of memory"}, 3, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.end));
        ReplaceDatabase db;
        db.addRecords({{{kItemName, "A"}, {kMark, "0"}},
                       {{kItemName, "B"}, {kMark, "2"}},
                       {{kItemName, "C"}, {kMark, "3"}},
                       {{kItemName, "D"}, {kMark, "1"}},
                       {{kItemName, "E"}, {kMark, "2"}},
                       {{kItemName, "F"}, {kMark, "0"}}});
        db.sortByName();
        auto replace = db.model("Location", ReplaceMode::Entire, "Attic");
        replace->setFromFirstRecord(true);
        std::string midway;
        // Progress is reported after a record is written, so stopping or throwing at visit 3
        // leaves exactly three "Attic" values. A negative total marks the calls made while
        // statuses are given back, and these are ignored.
        replace->setProgress([&](int visited, int total) {
            if (total < 0)
                return; // giving the statuses back
            EXPECT_EQ(total, 6);
            if (visited != 3)
                return;
            midway = db.statuses();
            // A requested stop ends the pass without a summary or log line. Both error kinds show
            // the summary and then the interruption text with the error's message appended.
            if (each.end == End::Stopped)
                replace->requestStop();
            else if (each.end == End::DatabaseError)
                throw dbase::DbError(dbase::ErrorKind::Damaged, "data.dbf is damaged");
            else if (each.end == End::Exception)
                throw std::runtime_error("out of memory");
        });
        EXPECT_EQ(db.run(*replace), each.messages);
        EXPECT_EQ(midway, "578120") << "raised while the pass runs";
        EXPECT_EQ(db.statuses(), "023120");
        const auto attics = db.column(kLocation);
        EXPECT_EQ(std::count(attics.begin(), attics.end(), "Attic"), each.written);
        // "end" follows "begin first" even when the callback threw, so the pass reaches endReplace
        // on every path.
        EXPECT_EQ(db.m_calls, (QStringList{"begin first", "end"}));
        EXPECT_EQ(db.m_log, each.log);
        EXPECT_FALSE(replace->running());
    }
}

// The other cursor opens, moves to the second record and starts editing it. Replace passes over
// Bravo instead of waiting and counts it as failed, which the extra skip line of the summary
// reports.
TEST_F(ReplaceFixture, ARecordAnotherStationHoldsIsSkippedAndCountedNeverWaitedFor) {
    addRecords({{{kItemName, "Alpha"}}, {{kItemName, "Bravo"}}, {{kItemName, "Charlie"}}});
    sortByName();
    Cursor other(m_dirs.data, "data.dbf");
    other.open();
    other.next();
    other.edit(); // Bravo is on another station's card
    auto replace = model("Location", ReplaceMode::Entire, "Attic");
    replace->setFromFirstRecord(true);
    EXPECT_EQ(
        run(*replace),
        (QStringList{kWarning, summary(2, 1) + "\r1 Record(s) Skipped - In Use By Someone Else."}));
    EXPECT_EQ(column(kLocation), (std::vector<std::string>{"Attic", "", "Attic"}));
    // Once the other station's edit is cancelled, every status reads "2" again. This shows the
    // pass gave Bravo's status back as well, even though it could not write Bravo.
    other.cancel();
    EXPECT_EQ(statuses(), "222");
}

TEST_F(ReplaceFixture, AStatusHeldWhenThePassEndsIsGivenBackByTheNextOne) {
    addRecords({{{kItemName, "Alpha"}}, {{kItemName, "Bravo"}}});
    sortByName();
    Cursor other(m_dirs.data, "data.dbf");
    other.open();
    auto replace = model("Location", ReplaceMode::Entire, "Attic");
    replace->setFromFirstRecord(true);
    // At the second visit, Alpha has already been written and its status raised. The other cursor,
    // still on the first record, then takes Alpha, so the pass cannot give Alpha's status back
    // when it ends.
    replace->setProgress([&](int visited, int total) {
        if (visited == 2 && total > 0)
            other.edit(); // Alpha, written, goes onto another station's card
    });
    EXPECT_EQ(run(*replace),
              (QStringList{kWarning, summary(2, 0) + "\r1 Record(s) In Use By Someone Else keep a "
                                                     "Replace mark until the next Replace."}));
    // Alpha keeps its raised status and Bravo is back to "2", matching the summary's note about
    // one held record.
    EXPECT_EQ(statuses(), "72");
    // The hold must be released first. Then constructing and destroying a RaisedStatuses on the
    // store, as the next pass would, is enough to give Alpha its "2" back.
    other.cancel();
    { RaisedStatuses nextPass(*m_store); }
    EXPECT_EQ(statuses(), "22");
}

TEST_F(ReplaceFixture, AValueThatDoesNotFitIsRefusedBeforeAnythingIsWritten) {
    addRecords({{{kItemName, "Alpha"}}});
    sortByName();
    struct Case {
        const char* field;
        ReplaceMode mode;
        QString value;
        const char* second;
        QString message;
    };
    // This is one character more than the 60 that Location holds.
    const QString longText(61, 'x');
    // Each value fails a different check. A 13-digit Cost with its 2 decimals would need 16
    // characters, one more than 15. "2.5" needs a decimal that Quantity does not have. February 30
    // is not a date.
    const Case cases[] = {
        {"Location", ReplaceMode::Entire, longText, "",
         "\"" + longText + "\" is too long for Location, which holds at most 60 characters."},
        {"Location", ReplaceMode::Entire, QString::fromUtf8("Shelf \u2713"), "",
         QString::fromUtf8("The text holds a character that the database cannot store:\r\"Shelf "
                           "\u2713\"")},
        {"Quantity", ReplaceMode::Entire, "abc", "",
         "\"abc\" is not a number.\rQuantity takes numbers only."},
        {"Quantity", ReplaceMode::Entire, "2.5", "",
         "2.5 does not fit Quantity, which holds numbers of at most 10 characters with 0 "
         "decimals."},
        {"Cost", ReplaceMode::Entire, "1234567890123", "",
         "1234567890123 does not fit Cost, which holds numbers of at most 15 characters with 2 "
         "decimals."},
        {"Purchase Date", ReplaceMode::Entire, "2/30/2024", "",
         "\"2/30/2024\" is not a valid date."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message.toStdString());
        auto replace = model(each.field, each.mode, each.value, each.second);
        replace->setFromFirstRecord(true);
        EXPECT_EQ(run(*replace), QStringList{each.message});
        // Every refusal is shown as an error and comes without the warning, so it happens before
        // the pass could begin.
        EXPECT_EQ(m_messages.shown().back().kind, platform::MessageKind::Error);
    }
    // With beginReplace never called, no refused value got as far as the database. The checks
    // below confirm Location and Quantity are still empty.
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(column(kLocation), std::vector<std::string>{""});
    EXPECT_EQ(column(kQuantity), std::vector<std::string>{""});

    // Numbering checks the last number the table's records could take.
    const std::vector<ReplaceField> all = fields();
    const ReplaceField quantity = *std::find_if(
        all.begin(), all.end(), [](const ReplaceField& each) { return each.name == "Quantity:"; });
    // A numbering request starting from 1. The count passed to prepare is how many numbers the
    // table's records could need.
    ReplaceRequest numbering{ReplaceMode::Increment, {}, {}, 1};
    const QDate today(2024, 7, 3);
    EXPECT_TRUE(std::holds_alternative<Replacement>(
        Replacement::prepare(quantity, numbering, 9'999'999'999, today)));
    // 10,000,000,000 has 11 digits, one more than Quantity's 10 characters, while 9,999,999,999
    // still fits.
    const auto tooMany = Replacement::prepare(quantity, numbering, 10'000'000'000, today);
    ASSERT_TRUE(std::holds_alternative<QString>(tooMany));
    EXPECT_EQ(std::get<QString>(tooMany), "The numbers from 1 to 10000000000 do not fit "
                                          "Quantity, which holds at most 10 characters.");
}

TEST_F(ReplaceFixture, TheInputsFollowTheFieldAndTheMode) {
    addRecords({{{kItemName, "Alpha"}}});
    ReplaceModel replace(*this, fields());
    // Twenty-two captions less the two picture fields leave 20 items.
    EXPECT_EQ(replace.fieldItems().size(), 20) << "no picture fields";
    EXPECT_EQ(replace.fieldItems().first(), "Item Name:");
    struct Case {
        const char* field;
        ReplaceMode chosen;
        ReplaceMode mode;
        ReplaceInput input;
        bool secondShown;
        const char* secondCaption;
    };
    // Modes a field cannot take fall back to Entire. Notes refuses Substring and Purchase Date
    // refuses numbering, and both then show their own kind of input. The numbering modes show no
    // value input, only "Start From:".
    const Case cases[] = {
        {"Location", ReplaceMode::Entire, ReplaceMode::Entire, ReplaceInput::Line, false, ""},
        {"Location", ReplaceMode::Substring, ReplaceMode::Substring, ReplaceInput::Line, true,
         "Substring To Replace:"},
        {"Quantity", ReplaceMode::Increment, ReplaceMode::Increment, ReplaceInput::None, true,
         "Start From:"},
        {"Custom 2", ReplaceMode::Decrement, ReplaceMode::Decrement, ReplaceInput::None, true,
         "Start From:"},
        {"Notes", ReplaceMode::Substring, ReplaceMode::Entire, ReplaceInput::MultiLine, false, ""},
        {"Purchase Date", ReplaceMode::Increment, ReplaceMode::Entire, ReplaceInput::Date, false,
         ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.field);
        replace.chooseField(replace.fieldItems().indexOf(QString(each.field) + ":"));
        replace.setMode(each.chosen);
        EXPECT_EQ(replace.mode(), each.mode);
        EXPECT_EQ(replace.valueInput(), each.input);
        EXPECT_EQ(replace.secondTextShown(), each.secondShown);
        if (each.secondShown) {
            EXPECT_EQ(replace.secondCaption(), each.secondCaption);
        }
    }
    // Numbering needs no value; the other modes need one.
    replace.chooseField(replace.fieldItems().indexOf("Location:"));
    replace.setMode(ReplaceMode::Entire);
    replace.setValue({});
    EXPECT_FALSE(replace.replaceEnabled());
    // A single space counts as a value, so only an empty value disables Replace.
    replace.setValue(" ");
    EXPECT_TRUE(replace.replaceEnabled());
    replace.setValue({});
    // Substring with an empty replacement stays disabled even though the substring to find is set.
    replace.setMode(ReplaceMode::Substring);
    replace.setSecondText("abc");
    EXPECT_FALSE(replace.replaceEnabled());
    replace.setMode(ReplaceMode::Increment);
    EXPECT_TRUE(replace.replaceEnabled());
    // Switching to a numbering mode clears a second text that is not a number. The "12" set next
    // survives the move from Increment to Decrement.
    EXPECT_EQ(replace.secondText(), "") << "a substring is no number to start from";
    replace.setSecondText("12");
    replace.setMode(ReplaceMode::Decrement);
    EXPECT_EQ(replace.secondText(), "12");
}

TEST_F(ReplaceFixture, TheWindowNumbersTheRecordsAsAUserDrivesItAndHidesOnClose) {
    addRecords({{{kItemName, "Bravo"}}, {{kItemName, "Alpha"}}});
    sortByName();
    // Created with no parent and deleted at the end; closing it only hides it.
    auto* window = new TReplaceDlg(*this, fields(), nullptr);
    window->show();
    EXPECT_EQ(window->windowTitle(), "Replace");
    EXPECT_FALSE(window->replaceButton()->isEnabled()) << "no value yet";
    EXPECT_TRUE(window->currentRecordButton()->isChecked());
    EXPECT_FALSE(window->stopButton()->isEnabled());

    window->fieldList()->setCurrentIndex(window->fieldList()->findText("Notes:"));
    EXPECT_EQ(window->shownValueInput(), window->multiLineValue());
    EXPECT_FALSE(window->modeButton(ReplaceMode::Increment)->isEnabled());

    window->fieldList()->setCurrentIndex(window->fieldList()->findText("Purchase Date:"));
    EXPECT_EQ(window->shownValueInput(), window->dateValue());

    window->fieldList()->setCurrentIndex(window->fieldList()->findText("Quantity:"));
    EXPECT_EQ(window->shownValueInput(), window->lineValue());
    QTest::keyClicks(window->lineValue(), "5");
    EXPECT_TRUE(window->replaceButton()->isEnabled());
    window->modeButton(ReplaceMode::Increment)->click();
    EXPECT_EQ(window->shownValueInput(), nullptr);
    EXPECT_TRUE(window->secondText()->isVisible());
    EXPECT_EQ(window->secondLabel()->text(), "Start From:");
    // The start field keeps digits only, so typing "1x0" leaves "10".
    QTest::keyClicks(window->secondText(), "1x0");
    EXPECT_EQ(window->secondText()->text(), "10") << "digits only";
    window->firstRecordButton()->click();

    int progressCalls = 0;
    window->model().setProgress([&](int, int total) { progressCalls += total > 0 ? 1 : 0; });
    window->replaceButton()->click();
    // From the first record with a start of 10, Alpha gets 10 and Bravo 11. In stored order
    // (Bravo, Alpha) this reads "11","10"; the "5" typed earlier plays no part in numbering.
    EXPECT_EQ(column(kQuantity), (std::vector<std::string>{"11", "10"}));
    // Only calls with a positive total are counted, one per record visited; the calls made while
    // giving statuses back are left out.
    EXPECT_EQ(progressCalls, 2);
    EXPECT_EQ(window->currentRecordLabel()->text(), "Current Record:");

    window->closeButton()->click();
    EXPECT_FALSE(window->isVisible());
    window->show();
    // The field and mode chosen before closing are still there when the window is shown again.
    EXPECT_EQ(window->fieldList()->currentText(), "Quantity:") << "hidden, not destroyed";
    EXPECT_TRUE(window->modeButton(ReplaceMode::Increment)->isChecked());
    delete window;
}
