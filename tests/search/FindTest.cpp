// Find over a real database: the field test, step searches through a window stand-in that
// switches letters as the window does, and the non-stop pass that marks records.
#include "FindModel.h"
#include "ScriptedMessages.h"
#include "SortStoreSupport.h"
#include "TempDir.h"
#include "_FindDlg.h"
#include "dbase/Cursor.h"
#include "platform/Locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

using dbase::Cursor;

namespace {

using namespace sortcolumns;
// Column numbers of the record table used here beyond those that sortcolumns supplies; the field
// test expects findColumnsOf to class kNotes as MultiLine and kLastColumn as None.
constexpr int kCategory = 4;
constexpr int kLocation = 5;
constexpr int kCustom1 = 18;
constexpr int kTotalCost = 13;
constexpr int kNotes = 22;
constexpr int kLastColumn = 23; // the large picture

using Values = std::map<int, std::string>;
using NameAndColumn = std::pair<std::string, int>;

// The window's part for the search: its browse set, letter by letter when letter tabs are in
// force, and what the search asked of it.
class FindFixture : public ::testing::Test, public FindHost {
protected:
    // The M/d/yyyy order makes the stored 20240703 match "7/3/2024" and not "3/7/2024" in the
    // field test. Clearing findMemory keeps choices remembered by an earlier test out of the
    // models this test builds.
    FindFixture() {
        platform::LocaleSettings locale;
        locale.shortDateFormat = "M/d/yyyy";
        locale.dateSeparator = '/';
        platform::setLocale(locale);
        findMemory() = FindMemory();
    }
    // Undoes the fixed locale so that later tests in the same process see the system settings
    // again.
    ~FindFixture() override { platform::resetLocaleToSystem(); }

    // Writes through a separate cursor on data.dbf and numbers each new record in column 0 from
    // m_added, which keeps counting across calls, so the first record ever added is 1. The flush
    // comes once, after the last record.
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

    // Puts the store in item-name order and narrows the browse set to the A range. The window does
    // the same when letter tabs are in force. ASSERT_TRUE leaves the method early if the order
    // cannot be applied.
    void sortByName() {
        ASSERT_TRUE(applyOrder(*m_store, {kItemName, 0, 0, 0}));
        m_store->CountLetters();
        m_letter = 'A';
        m_store->ApplyLetterRange(m_store->browse(), m_letter);
    }

    // FindHost
    dbase::Cursor& recordSet() override { return m_store->browse(); }
    const store::RecordStore& recordStore() const override { return *m_store; }
    void goToPosition(int position) override {
        store::RecordStore::GoToRecord(m_store->browse(), position);
    }
    // Letter 0 stands for no letter range, because letter tabs are off.
    char currentLetter() const override { return m_store->LetterTabsActive() ? m_letter : 0; }
    bool readOnlyMode() const override { return m_readOnly; }
    // A forward search starts at A and a backward one at Z. The starting letter is then remembered
    // so that resumeSearch and restoreLetter can come back to it.
    bool startFromLetter(FindDirection direction) override {
        m_calls << "start";
        if (m_store->LetterTabsActive())
            showLetter(direction == FindDirection::Forward ? 'A' : 'Z');
        m_remembered = m_letter;
        return true;
    }
    // Tries each following letter in the search direction and stops at the first whose range
    // applies and holds a record. For example, going forward from A with records only under A, D
    // and Z, it tries B and C, then stops at D. If no letter qualifies, the loop has left the
    // browse set on the last letter it tried, so the current letter is shown again before
    // returning false.
    bool nextLetter(FindDirection direction) override {
        if (!m_store->LetterTabsActive())
            return false;
        const int step = direction == FindDirection::Forward ? 1 : -1;
        for (int letter = m_letter + step; letter >= 'A' && letter <= 'Z'; letter += step) {
            if (m_store->ApplyLetterRange(m_store->browse(), static_cast<char>(letter)) &&
                m_store->browse().hasRecord()) {
                m_letter = static_cast<char>(letter);
                return true;
            }
        }
        showLetter(m_letter);
        return false;
    }
    bool resumeSearch() override {
        m_calls << "resume";
        showLetter(m_remembered);
        return true;
    }
    void restoreLetter() override {
        m_calls << "restore";
        showLetter(m_remembered);
    }
    // Remembers the letter of each match, so that a later restore returns to the letter of the
    // last match. The browse cursor moves to the hit before the name is read, so the name is that
    // of the matched record.
    void found(const FindHit& hit) override {
        m_remembered = m_letter;
        store::RecordStore::GoToRecord(m_store->browse(), hit.position);
        m_hits.push_back(
            {m_store->browse().text(kItemName), hit.column, hit.offset, hit.length, m_letter});
    }
    bool beginSearch() override {
        m_calls << "begin";
        return true;
    }
    void endSearch(bool marked) override { m_calls << (marked ? "end marked" : "end all"); }

    // Keeps m_letter and the browse set's letter range in step.
    void showLetter(char letter) {
        m_letter = letter;
        m_store->ApplyLetterRange(m_store->browse(), letter);
    }

    // One reported match, with the letter shown when it was found. The defaulted == lets whole
    // sequences of hits be compared at once.
    struct Hit {
        std::string name;
        int column;
        int offset;
        int length;
        char letter;
        bool operator==(const Hit&) const = default;
    };
    // The last hit's record and column.
    NameAndColumn lastHit() const {
        return m_hits.empty() ? NameAndColumn{"<none>", 0}
                              : NameAndColumn{m_hits.back().name, m_hits.back().column};
    }
    // Reads the marks in table order through its own cursor. An empty mark becomes ' ', and any
    // other mark becomes its first character.
    std::vector<char> statuses() {
        Cursor table(m_dirs.data, "data.dbf");
        table.open();
        std::vector<char> marks;
        for (table.first(); table.hasRecord(); table.next())
            marks.push_back(table.text(kMark).empty() ? ' ' : table.text(kMark).front());
        return marks;
    }
    // Runs one search of `model` and answers the messages it showed.
    QStringList run(FindModel& model, void (FindModel::*search)()) {
        const auto before = m_messages.shown().size();
        (model.*search)();
        return m_messages.texts().mid(static_cast<qsizetype>(before));
    }

    // Members start in declaration order, so m_dirs depends on m_root being declared before it,
    // and m_store depends on m_dirs being declared before it.
    TempDir m_root;
    StoreDirectories m_dirs{m_root.path()};
    ScriptedMessages m_messages;
    std::unique_ptr<store::RecordStore> m_store = m_dirs.openStore();
    int m_added = 0;
    char m_letter = 'A';
    char m_remembered = 'A';
    bool m_readOnly = false;
    QStringList m_calls;
    std::vector<Hit> m_hits;
};

// Item 0 of the field list is ALL FIELDS, so fieldItem 1 searches only Item Name and fieldItem 2
// searches only Producer.
FindModel modelFor(FindHost& host, const QString& text, int fieldItem = 0) {
    FindModel model(host, {{"Item Name:", kItemName}, {"Producer:", kProducer}});
    model.setText(text);
    model.chooseField(fieldItem);
    return model;
}

// Follows the count in a non-stop result message; the leading \r starts it on a new line.
const QString kFoundAdvice = "\rTo return later to All-Record-Display set Filter to All Records.";

} // namespace

TEST_F(FindFixture, TheFieldTestFoldsOnlyPlainLettersAndReadsNumbersAndDatesExactly) {
    addRecords({{{kItemName, "Smith"},
                 {kProducer, "SMITHSON Ltd"},
                 {kCategory, "\xC9mile"}, // Émile
                 {kCustom1, "a?b"},
                 {kCost, "12.5"},
                 {kTotalCost, "112.5"},
                 {kPurchaseDate, "20240703"},
                 {kNotes, "First line\r\nSee smith here"}}});
    // The browse cursor stands on the single record, which is the record every case tests.
    Cursor& record = m_store->browse();
    record.first();
    const std::vector<FindColumn> kinds = findColumnsOf(record);
    EXPECT_EQ(kinds[kNotes], FindColumn::MultiLine);
    EXPECT_EQ(kinds[kLastColumn], FindColumn::None);

    struct Case {
        const char* text;
        int column;
        std::optional<int> offset;
    };
    // Each case gives the offset of the first match, or nullopt when the column does not match.
    // "tHsOn" is found at 3 in "SMITHSON Ltd", where the T falls. Numbers match by value, so
    // "1.25e1" matches 12.5, while "12.5" does not match inside 112.5.
    const Case cases[] = {
        {"smith", kItemName, 0},
        {"smith", kProducer, 0},
        {"tHsOn", kProducer, 3},
        {"\xC3\xA9mile", kCategory, std::nullopt}, // é is not raised to É
        {"\xC3\x89mile", kCategory, 0},
        {"a\xC5\x81"
         "b",
         kCustom1, std::nullopt}, // a character no table holds is in none
        {"12.5", kCost, 0},
        {"12.5", kTotalCost, std::nullopt},
        {"12,5", kCost, std::nullopt},
        {"1.25e1", kCost, 0},
        {"12.5x", kCost, std::nullopt},
        {"0", kQuantity, std::nullopt}, // an empty number is no 0
        {"7/3/2024", kPurchaseDate, 0},
        {"07/03/2024", kPurchaseDate, 0},
        {"3/7/2024", kPurchaseDate, std::nullopt},
        {"smith", kNotes, 15}, // the stored line break is one character in the editor
        {"smith", kLastColumn, std::nullopt},
    };
    // In the notes, "First line" takes offsets 0 to 9, the \r\n counts as offset 10, and "See "
    // takes 11 to 14, so "smith" starts at 15.
    for (const Case& c : cases) {
        const FindText text(QString::fromUtf8(c.text), platform::locale(), QDate(2024, 1, 1));
        EXPECT_EQ(text.test(record, c.column, kinds[c.column]), c.offset)
            << c.text << " in column " << c.column;
    }
}

// Field item 0 searches all fields, so each matching field of a record is a separate stop. Find
// Next stays off until a first Find has found something.
TEST_F(FindFixture, AllFieldsShowsEveryMatchingFieldOfARecordInTurnBothWays) {
    addRecords({{{kItemName, "Smith hammer"}, {kLocation, "Smith's shed"}},
                {{kItemName, "Chisel"}},
                {{kItemName, "Plane"}, {kNotes, "made by a\r\nsmith"}}});
    FindModel model = modelFor(*this, "smith");
    EXPECT_FALSE(model.findNextEnabled());

    EXPECT_TRUE(run(model, &FindModel::Find).isEmpty());
    EXPECT_EQ(lastHit(), NameAndColumn("Smith hammer", kItemName));
    EXPECT_EQ(model.currentRecordText(), "1");
    EXPECT_TRUE(model.findNextEnabled());
    EXPECT_FALSE(model.findPreviousEnabled());

    // The record "Smith hammer" matches in both Item Name and Location; Find Next moves to its
    // second field before going to another record.
    model.FindNext();
    EXPECT_EQ(lastHit(), NameAndColumn("Smith hammer", kLocation));
    EXPECT_TRUE(model.findPreviousEnabled());
    // Backwards from the field before the match.
    model.FindPrevious();
    EXPECT_EQ(lastHit(), NameAndColumn("Smith hammer", kItemName));
    model.FindNext();
    model.FindNext();
    // Record 2 has no match, so the search goes on to Plane. In "made by a\r\nsmith", the nine
    // characters before the line break and the break itself put "smith" at offset 10.
    EXPECT_EQ(lastHit(), NameAndColumn("Plane", kNotes));
    EXPECT_EQ(m_hits.back().offset, 10);
    EXPECT_EQ(m_hits.back().length, 5);
    EXPECT_EQ(model.currentRecordText(), "3");

    // After the last match, the counter is cleared and Find Next is switched off. The host's
    // restoreLetter is called exactly once.
    EXPECT_EQ(run(model, &FindModel::FindNext), QStringList{"Text Not Found!"});
    EXPECT_FALSE(model.findNextEnabled());
    EXPECT_TRUE(model.findPreviousEnabled()) << "the last match is still there to go back from";
    EXPECT_EQ(model.currentRecordText(), "");
    model.FindPrevious();
    EXPECT_EQ(lastHit(), NameAndColumn("Smith hammer", kLocation));
    // The six hits are the two fields of Smith hammer, back to Item Name, forward to Location
    // again, Plane's notes, and back to Location.
    EXPECT_EQ(m_hits.size(), 6u);
    EXPECT_EQ(m_calls.count("restore"), 1);

    // One field: the record's other matches are not shown.
    FindModel names = modelFor(*this, "smith", 1);
    names.Find();
    names.FindNext();
    EXPECT_EQ(lastHit(), NameAndColumn("Smith hammer", kItemName));
    EXPECT_EQ(m_messages.texts().last(), "Text Not Found!");
}

// Five records; only Cherry lacks "smith". Showing M first proves that Find starts from A rather
// than from the letter on view.
TEST_F(FindFixture, WithLetterTabsTheSearchGoesFromLetterToLetterInEitherDirection) {
    addRecords({{{kItemName, "Zither smith"}},
                {{kItemName, "apple smith"}},
                {{kItemName, "Cherry"}},
                {{kItemName, "3 smiths"}}, // a digit files under A
                {{kItemName, "Date smith"}}});
    sortByName();
    showLetter('M');
    FindModel model = modelFor(*this, "smith", 1);
    model.Find();
    model.FindNext();
    model.FindNext();
    model.FindNext();
    EXPECT_EQ(run(model, &FindModel::FindNext), QStringList{"Text Not Found!"});
    // Under A, "3 smiths" comes before "apple smith", and the search passes over the empty letters
    // between D and Z. Each offset is where "smith" starts in the name, e.g. 7 in "Zither smith".
    const std::vector<Hit> forward = {{"3 smiths", kItemName, 2, 5, 'A'},
                                      {"apple smith", kItemName, 6, 5, 'A'},
                                      {"Date smith", kItemName, 5, 5, 'D'},
                                      {"Zither smith", kItemName, 7, 5, 'Z'}};
    EXPECT_EQ(m_hits, forward);
    EXPECT_EQ(m_letter, 'Z') << "back on the letter of the last match";

    m_hits.clear();
    // Searching from the end starts at Z and runs back, visiting A's records in reverse: "apple
    // smith" before "3 smiths".
    model.setFromEnd(true);
    model.Find();
    model.FindPrevious();
    EXPECT_EQ(model.letterText(), "D");
    model.FindPrevious();
    model.FindPrevious();
    EXPECT_EQ(m_hits.size(), 4u);
    EXPECT_EQ(m_hits.front().name, "Zither smith");
    EXPECT_EQ(m_hits.back().name, "3 smiths");
    // Turning round after a backward match goes forward from it.
    model.FindNext();
    EXPECT_EQ(m_hits.back().name, "apple smith");
    // Each Find calls startFromLetter once; the Find Next after a backward match continues without
    // a new start.
    EXPECT_EQ(m_calls.count("start"), 2);
}

// An empty text is refused with a message before the host is called at all.
TEST_F(FindFixture, AnEmptyTextOrAReadOnlyDatabaseStartsNothing) {
    addRecords({{{kItemName, "Anvil"}}});
    FindModel empty = modelFor(*this, "");
    EXPECT_EQ(run(empty, &FindModel::Find), QStringList{"You have to enter Text!"});
    EXPECT_TRUE(m_calls.isEmpty());

    // Read-only mode refuses only the non-stop pass. No marks are written and the host is not
    // called, so the single record keeps its empty mark.
    m_readOnly = true;
    FindModel nonStop = modelFor(*this, "anvil");
    nonStop.setNonStop(true);
    const QStringList refusal = run(nonStop, &FindModel::Find);
    ASSERT_EQ(refusal.size(), 1);
    EXPECT_TRUE(refusal.front().startsWith("Non-Stop Search is not available in Read Only Mode!"));
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(statuses(), std::vector<char>{' '});
    // Stepping through the matches still works.
    nonStop.setNonStop(false);
    nonStop.Find();
    EXPECT_EQ(lastHit().first, "Anvil");
}

// Table order is Chisel, Smith hammer, Brass and Vise. Brass matches only in its multi-line notes.
TEST_F(FindFixture, NonStopMarksEveryRecordAndTheWindowShowsTheMarkedOnes) {
    addRecords({{{kMark, "2"}, {kItemName, "Chisel"}},
                {{kMark, "0"}, {kItemName, "Smith hammer"}},
                {{kItemName, "Brass"}, {kNotes, "smith"}},
                {{kMark, "3"}, {kItemName, "Vise"}}});
    sortByName();
    FindModel model = modelFor(*this, "smith");
    // Non-stop overrides searching from the end, so the From End choice reads false.
    model.setFromEnd(true);
    model.setNonStop(true);
    EXPECT_FALSE(model.fromEnd());
    EXPECT_EQ(run(model, &FindModel::Find), QStringList{"2 Record(s) Found!" + kFoundAdvice});
    // Matching records get mark 2 and every other record gets 0, whatever mark it had before:
    // Chisel's 2 and Vise's 3 both become 0.
    EXPECT_EQ(statuses(), (std::vector<char>{'0', '2', '2', '0'}));
    EXPECT_EQ(m_calls, (QStringList{"begin", "end marked"}));
    EXPECT_EQ(model.currentRecordText(), "4");

    // With multi-line fields skipped, Brass no longer matches, and its mark returns to 0.
    model.setSkipMultiLine(true);
    model.Find();
    EXPECT_EQ(statuses(), (std::vector<char>{'0', '2', '0', '0'}));
    // With no match at all, every mark is 0 and endSearch is told that nothing was marked.
    model.setText("plane");
    EXPECT_EQ(run(model, &FindModel::Find), QStringList{"No Records Found!"});
    EXPECT_EQ(statuses(), (std::vector<char>{'0', '0', '0', '0'}));
    EXPECT_EQ(m_calls.last(), "end all");
}

// Two records carry marks that only a full pass would change.
TEST_F(FindFixture, StoppingANonStopSearchKeepsWhatItMarkedAndLeavesTheRest) {
    addRecords({{{kItemName, "Smith"}},
                {{kItemName, "Anvil"}},
                {{kMark, "2"}, {kItemName, "Bellows"}},
                {{kMark, "3"}, {kItemName, "Chisel"}}});
    FindModel model = modelFor(*this, "smith");
    model.setNonStop(true);
    // The progress callback asks to stop at position 1. The two records reached by then take their
    // new marks (Smith 2, Anvil 0); Bellows and Chisel keep 2 and 3. No message is shown.
    model.setProgress([&model](int position, int total) {
        EXPECT_EQ(total, 4);
        if (position == 1)
            model.requestStop();
    });
    EXPECT_TRUE(run(model, &FindModel::Find).isEmpty());
    EXPECT_EQ(statuses(), (std::vector<char>{'2', '0', '2', '3'}));
    EXPECT_EQ(m_calls, (QStringList{"begin", "end all"}));
    EXPECT_EQ(model.markedCount(), 0);
    EXPECT_EQ(model.currentRecordText(), "");
}

// Smithy would need mark 2 but is held, so it stays blank and is counted as skipped. Anvil is held
// too, but it already has the 0 it would get, so it is neither skipped nor waited for.
TEST_F(FindFixture, ARecordAnotherStationHoldsIsSkippedAndCountedNeverWaitedFor) {
    addRecords({{{kItemName, "Smith"}},
                {{kItemName, "Smithy"}},
                {{kMark, "0"}, {kItemName, "Anvil"}},
                {{kMark, "2"}, {kItemName, "Bellows"}}});
    // Another station edits the second and the third record; only the second needs a new mark.
    Cursor other(m_dirs.data, "data.dbf");
    other.open();
    other.first();
    other.next();
    other.edit();
    Cursor another(m_dirs.data, "data.dbf");
    another.open();
    another.first();
    another.moveBy(2);
    another.edit();

    FindModel model = modelFor(*this, "smith");
    model.setNonStop(true);
    EXPECT_EQ(run(model, &FindModel::Find),
              QStringList{"1 Record(s) Found!" + kFoundAdvice +
                          "\r1 Record(s) Skipped - In Use By Someone Else."});
    EXPECT_EQ(statuses(), (std::vector<char>{'2', ' ', '0', '0'}));
    EXPECT_EQ(model.skippedCount(), 1);
    // Cancelling releases both edits before the cursors go out of scope.
    other.cancel();
    another.cancel();
}

// Model choices are checked first, then what remember() leaves in findMemory for a model built
// later.
TEST_F(FindFixture, TheWindowsChoicesFollowTheirRulesAndAreRememberedForTheNextOpening) {
    addRecords({{{kItemName, "Smith"}}});
    {
        FindModel model = modelFor(*this, "smith");
        EXPECT_EQ(model.fieldItems(), (QStringList{"ALL FIELDS", "Item Name:", "Producer:"}));
        // A single field turns off and disables Skip Multi-Line; choosing ALL FIELDS brings back
        // the earlier choice.
        model.setSkipMultiLine(true);
        model.chooseField(2);
        EXPECT_FALSE(model.skipMultiLine());
        EXPECT_FALSE(model.skipMultiLineEnabled());
        model.chooseField(0);
        EXPECT_TRUE(model.skipMultiLine()) << "comes back with ALL FIELDS";

        model.Find();
        EXPECT_TRUE(model.findNextEnabled());
        // Any change of the text disables Find Next until the next Find, even a change to a prefix
        // of the old text.
        model.setText("smit");
        EXPECT_FALSE(model.findNextEnabled()) << "any change of the text";
        model.Find();
        // Non-stop disables Find Next and From End, and setFromEnd has no effect while it is on.
        model.setNonStop(true);
        EXPECT_FALSE(model.findNextEnabled());
        EXPECT_FALSE(model.startFromEnabled());
        model.setFromEnd(true);
        EXPECT_FALSE(model.fromEnd());
        model.setNonStop(false);
        EXPECT_TRUE(model.startFromEnabled());
        model.setFromEnd(true);
        model.chooseField(2);
        model.setText("Smith");
        model.Find();
        model.remember();
    }
    // Built straight from findMemory rather than through modelFor, so every choice comes from what
    // remember() stored.
    FindModel again(*this, {{"Item Name:", kItemName}, {"Producer:", kProducer}});
    EXPECT_EQ(again.text(), "Smith");
    EXPECT_EQ(again.fieldItem(), 2);
    EXPECT_TRUE(again.fromEnd());
    EXPECT_FALSE(again.nonStop()) << "unchecked at each opening";
    again.chooseField(0);
    EXPECT_TRUE(again.skipMultiLine());
    // Most recent first; an earlier text that differs only in letter case gives way.
    EXPECT_EQ(again.history(), (QStringList{"Smith", "smit"}));
}

// The screen is 1280 wide and the window is 440 wide. In the first case, the main window ends at
// 600 and 600 + 440 fits, so the window goes to the right. In the second, 1200 + 440 does not fit,
// so it goes left at 700 - 440 = 260. Where 300 - 440 or 10 - 440 falls below 0, x is held at 0. A
// top of -20 is held at 0.
TEST(FindWindowPlace, BesideTheMainWindowAndNeverOffTheScreensLeftOrTopEdge) {
    const QRect screen(0, 0, 1280, 900);
    const QSize size(440, 220);
    struct Case {
        QRect window;
        QPoint place;
    };
    const Case cases[] = {
        {{100, 50, 500, 400}, {600, 50}}, // room on the right
        {{700, 50, 500, 400}, {260, 50}}, // centre in the right half
        {{300, 0, 980, 660}, {0, 0}},     // no room on the left either
        {{500, -20, 700, 400}, {60, 0}},  // above the screen
        {{10, 50, 1000, 400}, {0, 50}},   // left half, yet no room on the right
    };
    for (const Case& c : cases)
        EXPECT_EQ(findWindowPlace(c.window, size, screen), c.place) << c.window.x();
}

// QPointer becomes null once the dialog is deleted, which is how the test sees that closing
// destroys it.
TEST_F(FindFixture, TheSearchWindowShowsTheChoicesItsModelAllows) {
    addRecords({{{kItemName, "Smith"}}});
    auto* dialog = new TFindDlg(*this, {{"Item Name:", kItemName}}, nullptr);
    QPointer<TFindDlg> alive(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Search");
    dialog->textBox()->setEditText("smith");
    dialog->findButton()->click();
    EXPECT_EQ(lastHit().first, "Smith");
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());
    EXPECT_FALSE(dialog->stopButton()->isEnabled());
    EXPECT_EQ(dialog->textBox()->itemText(0), "smith");

    // Non-stop disables Find Next and End in the window as in the model. Choosing the single field
    // disables the multi-line box.
    dialog->nonStopBox()->setChecked(true);
    EXPECT_FALSE(dialog->findNextButton()->isEnabled());
    EXPECT_FALSE(dialog->endButton()->isEnabled());
    dialog->fieldList()->setCurrentIndex(1);
    EXPECT_FALSE(dialog->skipMultiLineBox()->isEnabled());
    dialog->findButton()->click();
    EXPECT_EQ(statuses(), std::vector<char>{'2'});
    EXPECT_TRUE(dialog->currentRecordLabel()->text().startsWith("Current Record: 1"));

    dialog->closeButton()->click();
    // Runs pending deferred deletions so that a window closed that way is already gone when the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closing destroys the window";
    // The field chosen last is remembered under its label, not its index.
    EXPECT_EQ(findMemory().field, "Item Name:");
}
