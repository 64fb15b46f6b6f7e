/*
 * Checks the main window's record list in two layers: RecordList's paging arithmetic on its own
 * with pages of five rows, then the whole window opened by RecordListWindow over a table filled
 * straight through dbase::Cursor. The window tests follow records from the table through sorting,
 * letter tabs, filter states and the header's columns into the rows of formatted buttons, and back
 * from a clicked row to the card. Several tests first open the window only to learn its page size,
 * close it, write the records and open it again on the filled table.
 */
#include "RecordList.h"

#include "ColorButton.h"
#include "Directories.h"
#include "FieldLists.h"
#include "FormatedButton.h"
#include "HeaderBar.h"
#include "LetterBar.h"
#include "Options.h"
#include "ProductParameters.h"
#include "RecordRank.h"
#include "ScriptedMessages.h"
#include "SortBar.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "dbase/Cursor.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A list with the given page size whose top row is already at top, for cases that start partway
// down the records.
RecordList listAt(int top, int pageSize) {
    RecordList list;
    list.setPageSize(pageSize);
    list.setListTop(top);
    return list;
}

} // namespace

// Each case runs one command with pages of 5. Last goes to the last page that starts on a record:
// 12 records give top 10, but 10 records give 5, because a top of 10 would show only the
// new-record slot. PgDn accepts a page that starts at the record count, so from 5 over 10 records
// it reaches 10, while from 0 over 4 it stays. PgUp clamps at 0, so 3 goes to 0.
TEST(RecordList, PageCommandsMoveTheListTop) {
    struct Case {
        const char* command;
        int top;
        int count;
        int expectedTop;
        bool changed;
    };
    const Case cases[] = {
        {"Last", 0, 10, 5, true}, // a whole number of pages: the last full page
        {"Last", 0, 12, 10, true},   {"Last", 0, 0, 0, false},   {"Last", 5, 10, 5, false},
        {"Last", 0, 3, 0, false},    {"PgDn", 5, 10, 10, true}, // its first row: the new slot
        {"PgDn", 10, 10, 10, false}, {"PgDn", 0, 4, 0, false},   {"PgDn", 0, 5, 5, true},
        {"PgUp", 7, 10, 2, true},    {"PgUp", 3, 10, 0, true},   {"PgUp", 0, 10, 0, false},
        {"First", 5, 10, 0, true},   {"First", 0, 10, 0, false},
    };
    for (const Case& c : cases) {
        RecordList list = listAt(c.top, 5);
        const std::string command = c.command;
        // Picks the command by its name; Last and PgDn need the record count, while PgUp and First
        // need only the current top.
        const bool changed = command == "Last"   ? list.Last(c.count)
                             : command == "PgDn" ? list.PgDn(c.count)
                             : command == "PgUp" ? list.PgUp()
                                                 : list.First();
        EXPECT_EQ(list.listTop(), c.expectedTop) << c.command << " from " << c.top;
        EXPECT_EQ(changed, c.changed) << c.command << " from " << c.top;
    }
}

// Each state is on only when its command would move the top. Last counts only a target past the
// current top, so at top 10 over 10 records it is off even though Last would move back to 5. With
// 4 records no second page starts on a record, so every state is off.
TEST(RecordList, PageCommandStatesAndSynchronizedPage) {
    struct Case {
        int top;
        int count;
        bool first, pageUp, pageDown, last;
    };
    const Case cases[] = {
        {0, 10, false, false, true, true},  {5, 10, true, true, true, false},
        {10, 10, true, true, false, false}, {0, 0, false, false, false, false},
        {0, 5, false, false, true, false},  {0, 4, false, false, false, false},
    };
    for (const Case& c : cases) {
        const RecordList::PageCommands commands = listAt(c.top, 5).pageCommands(c.count);
        EXPECT_EQ(commands.first, c.first) << c.top << "/" << c.count;
        EXPECT_EQ(commands.pageUp, c.pageUp) << c.top << "/" << c.count;
        EXPECT_EQ(commands.pageDown, c.pageDown) << c.top << "/" << c.count;
        EXPECT_EQ(commands.last, c.last) << c.top << "/" << c.count;
    }
    // showPageOf takes a 1-based record position and moves the top to the start of that position's
    // page: position 6 gives (6 - 1) / 5 * 5 = 5, and position 5 stays on the page at 0.
    RecordList list = listAt(0, 5);
    const std::pair<int, int> pages[] = {{1, 0}, {5, 0}, {6, 5}, {10, 5}, {11, 10}};
    for (const auto& [position, top] : pages) {
        list.showPageOf(position);
        EXPECT_EQ(list.listTop(), top) << position;
    }
}

namespace {

// A database whose record table holds records written straight into it, and the main window
// opened on it.
class RecordListWindow : public WindowFixture {
protected:
    // Sets a known locale so that the number and date texts the tests expect are checked against
    // one set of locale settings. It then opens and closes a window only to create the tables, so
    // each test can write records before opening its own window.
    RecordListWindow() {
        platform::LocaleSettings locale;
        platform::setLocale(locale);
        openWindow(); // creates the tables
        m_window.reset();
    }
    // Gives later tests the system locale back.
    ~RecordListWindow() override { platform::resetLocaleToSystem(); }

    // The window always opens at the same size, so its page size stays the same from one opening
    // to the next, which the paging tests assert.
    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(700, 420);
        m_window->show();
    }

    // Records "Item 00", "Item 01", ... with categories "Cat 0", "Cat 1", ..., stored in
    // reverse so that the list's order is the sort order, not the order of storing.
    void addRecords(int count) {
        // Column 0 gets the record number, 2 the item name and 4 the category. Names are
        // zero-padded to two digits, so text order matches number order ("Item 09" sorts before
        // "Item 10").
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        for (int i = count - 1; i >= 0; --i) {
            cursor.append();
            cursor.setNumber(0, 100 + i);
            cursor.setText(2, QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
            cursor.setText(4, QString("Cat %1").arg(i).toStdString());
            cursor.post();
        }
        // Flushes the appended records before any window opens on the table.
        cursor.flush();
    }

    // Records with these item names, stored in the order given.
    void addNamed(const QStringList& names) {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        int number = 1;
        for (const QString& name : names) {
            cursor.append();
            cursor.setNumber(0, number++);
            // Names are stored as cp1252 bytes, so a non-ASCII name such as the accented one in
            // the letter test keeps its character.
            cursor.setText(2, platform::cp1252::fromUnicode(name));
            cursor.post();
        }
        cursor.flush();
    }

    // The window sorted by item name, as the sort bar's menu does it.
    void sortByItemName() { m_window->ChooseSortOrder({2, 0, 0, 0}); }

    // Rows past the last record have no texts and are skipped, so the result holds only the names
    // of records on the page, in row order.
    QStringList shownNames() const {
        QStringList names;
        for (const TFormatedButton* row : m_window->recordRows())
            if (!row->texts().isEmpty())
                names << row->texts().at(0);
        return names;
    }
    char currentLetter() const { return m_window->letterTabs()->currentLetter(); }
    // Matches the start of a caption, so "Category" is found even when the caption goes on after
    // it; -1 when no caption matches.
    static int fieldIndexOf(const QString& caption) {
        for (int i = 0; i < fieldCaptions().size(); ++i)
            if (fieldCaptions().at(i).startsWith(caption))
                return i;
        return -1;
    }
    // The list's columns: the item name and the category.
    void showCategoryColumn() {
        // Removes the field named by the caption of section 1, then inserts the category's field,
        // which becomes the second of the two sections.
        TVelkaHeader* header = m_window->header();
        header->RemoveField(header->sections().sections().at(1).caption);
        header->InsertField(fieldIndexOf("Category"));
    }

    // value() gives an empty string for a missing column, so a row past the last record reads as
    // "".
    QString rowText(int row, int column = 0) const {
        return m_window->recordRows().at(row)->texts().value(column);
    }
    QString itemName() const {
        // The card's first field is the item name, edited in a line edit.
        return static_cast<QLineEdit*>(m_window->fields().field(0).editor)->text();
    }
    // The name must be that of a button in the window, because findChild gives null otherwise.
    bool buttonEnabled(const char* name) const {
        return m_window->findChild<QAbstractButton*>(name)->isEnabled();
    }

    ScriptedMessages m_messages;
    // Held by pointer so that a test can close the window with reset() and open a fresh one on the
    // same files.
    std::unique_ptr<TForm3> m_window;
};

} // namespace

// Three records on a page of at least four rows fill rows 0 to 2 in sort order and leave row 3
// empty. The card starts on the first record, so row 0 is checked; a click then moves both the
// card and the check to row 2.
TEST_F(RecordListWindow, RowsShowThePageOfRecordsAndSelectTheCardsRecord) {
    addRecords(3);
    openWindow();
    showCategoryColumn();
    const auto& rows = m_window->recordRows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(m_window->recordList().pageSize(), rows.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rowText(i, 0), QString("Item %1").arg(i, 2, 10, QChar('0')));
        EXPECT_EQ(rowText(i, 1), QString(" Cat %1").arg(i)); // later columns start spaced
    }
    EXPECT_TRUE(rows[3]->texts().isEmpty());
    EXPECT_EQ(m_window->selectedRow(), 0);
    EXPECT_TRUE(rows[0]->isChecked());

    m_window->clickRow(2);
    EXPECT_EQ(itemName(), "Item 02");
    EXPECT_EQ(m_window->selectedRow(), 2);
    EXPECT_FALSE(rows[0]->isChecked());
    EXPECT_TRUE(rows[2]->isChecked());

    // A new record belongs to no row, so the selection becomes -1 and no row stays checked.
    m_window->card()->ShowNewRecord();
    EXPECT_EQ(m_window->selectedRow(), -1);
    for (const TFormatedButton* row : rows)
        EXPECT_FALSE(row->isChecked());
}

TEST_F(RecordListWindow, PagingToTheEndShowsTheNewRecordSlotFirst) {
    // Opened only to read the page size, then closed so the records are written with no window on
    // the table.
    openWindow();
    const int pageSize = m_window->recordList().pageSize();
    m_window.reset();
    // With twice the page size in records, say 20 on pages of 10, the first page turns off First
    // and PgUp. Last goes to top 10, and PgDn from there reaches top 20, a page that holds only
    // the new-record slot.
    addRecords(2 * pageSize);
    openWindow();
    ASSERT_EQ(m_window->recordList().pageSize(), pageSize);
    EXPECT_FALSE(buttonEnabled("B_First"));
    EXPECT_FALSE(buttonEnabled("B_PgUp"));
    EXPECT_TRUE(buttonEnabled("B_PgDn"));
    EXPECT_TRUE(buttonEnabled("B_Last"));

    m_window->B_LastClick();
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
    EXPECT_EQ(rowText(0), QString("Item %1").arg(pageSize, 2, 10, QChar('0')));
    EXPECT_FALSE(buttonEnabled("B_Last"));
    EXPECT_TRUE(buttonEnabled("B_PgUp"));

    m_window->B_PgDnClick();
    EXPECT_EQ(m_window->recordList().listTop(), 2 * pageSize);
    for (const TFormatedButton* row : m_window->recordRows())
        EXPECT_TRUE(row->texts().isEmpty());
    EXPECT_FALSE(buttonEnabled("B_PgDn"));

    // Every row on this page is past the last record, so clicking any of them opens a new record
    // with an empty card and an empty position label.
    m_window->clickRow(pageSize - 1); // any row past the last record
    EXPECT_TRUE(m_window->card()->isNewRecord());
    EXPECT_EQ(itemName(), "");
    EXPECT_EQ(m_window->findChild<QLabel*>("PgR_Lbl")->text(), "");

    m_window->B_FirstClick();
    EXPECT_EQ(m_window->recordList().listTop(), 0);
    EXPECT_EQ(rowText(0), "Item 00");
}

TEST_F(RecordListWindow, SynchronizeBringsTheListToTheCardsRecord) {
    openWindow();
    const int pageSize = m_window->recordList().pageSize();
    m_window.reset();
    addRecords(pageSize + 2);
    openWindow();
    // Next runs pageSize + 1 times from the first record and reaches 0-based index pageSize + 1:
    // with pages of 10, that is the 12th record.
    for (int i = 0; i <= pageSize; ++i)
        m_window->card()->Next();
    EXPECT_EQ(itemName(), QString("Item %1").arg(pageSize + 1, 2, 10, QChar('0')));
    EXPECT_EQ(m_window->recordList().listTop(), 0); // the card moved, the list did not
    EXPECT_EQ(m_window->selectedRow(), -1);

    // Synchronize moves the list to the page of the card's 1-based position: position 12 with
    // pages of 10 gives top 10 and row 12 - 1 - 10 = 1.
    m_window->B_RSynchroClick();
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
    EXPECT_EQ(m_window->selectedRow(), 1);
    EXPECT_EQ(m_window->card()->cardPosition(), pageSize + 2);

    // A new record has no position, so the top stays where the previous synchronize left it.
    m_window->card()->ShowNewRecord();
    m_window->B_RSynchroClick(); // nothing to bring a new record to
    EXPECT_TRUE(m_window->card()->isNewRecord());
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
}

TEST_F(RecordListWindow, CellsShowDatesNumbersAndMemosAsTheListReadsThem) {
    // Record 1 gets a date, an amount and a memo; record 2 gets only its number, so its other
    // cells are empty.
    dbase::Cursor cursor(m_root / "DATA", "data.dbf");
    cursor.open();
    cursor.append();
    cursor.setNumber(0, 1);
    cursor.setDate(8, "20240305");
    cursor.setNumber(12, 1234567.5);
    cursor.setText(22, "a long note");
    cursor.post();
    cursor.append();
    cursor.setNumber(0, 2);
    cursor.post();
    cursor.first();
    struct Case {
        ListColumn column;
        int decimals;
        const char* text;
    };
    // Each case reads one column of record 1: the date in either order, the amount with two
    // decimals or rounded to none, an amount column that was never written, and a memo column,
    // which the list shows as empty even though it holds text.
    const Case cases[] = {
        {{8, FieldKind::Date, TDateEdit::MonthDayYear, 100}, 0, "03/05/2024"},
        {{8, FieldKind::Date, TDateEdit::YearMonthDay, 100}, 0, "2024/03/05"},
        {{12, FieldKind::Amount, TDateEdit::MonthDayYear, 100}, 2, "1,234,567.50"},
        {{12, FieldKind::Amount, TDateEdit::MonthDayYear, 100}, 0, "1,234,568"},
        {{11, FieldKind::Amount, TDateEdit::MonthDayYear, 100}, 2, ""}, // never set
        {{22, FieldKind::MultiLineText, TDateEdit::MonthDayYear, 100}, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordList::cellText(cursor, c.column, c.decimals), c.text)
            << c.column.column << "/" << c.decimals;
    // Record 2 has no date, which reads as an empty cell rather than as a formatted blank date.
    cursor.next();
    const ListColumn date{8, FieldKind::Date, TDateEdit::MonthDayYear, 100};
    EXPECT_EQ(RecordList::cellText(cursor, date, 0), "");
}

TEST_F(RecordListWindow, PageCommandsAreInTheMoveMenuWithTheirKeys) {
    openWindow();
    QStringList found;
    // Collects each item of the Move menu that has a shortcut, as text=shortcut, the form the
    // checks below look for.
    for (const QAction* action : m_window->menuBar()->actions())
        if (action->text() == "&Move")
            for (const QAction* item : action->menu()->actions())
                if (!item->shortcut().isEmpty())
                    found << item->text() + "=" + item->shortcut().toString();
    EXPECT_TRUE(found.contains("&First=Ctrl+Home"));
    EXPECT_TRUE(found.contains("Page&Up=Ctrl+PgUp"));
    EXPECT_TRUE(found.contains("Page&Down=Ctrl+PgDown"));
    EXPECT_TRUE(found.contains("&Last=Ctrl+End"));
}

TEST_F(RecordListWindow, RecordsFallUnderTheLetterOfTheirFirstCharacter) {
    // Sorted by name, each record falls under a tab by its first character regardless of case.
    // "bolt" goes under B. The empty name and "3 way valve", which sort before A, go under A. The
    // accented name, whose first byte sorts after Z in cp1252, goes under Z, after "Zinc".
    addNamed({"3 way valve", "bolt", "\u00e9tagere", "Zinc", "Anchor", ""});
    openWindow();
    sortByItemName();
    // The sort bar names the item name's field, the first of the field captions.
    EXPECT_EQ(m_window->sortBar()->primaryText(), fieldCaptions().at(0));
    EXPECT_EQ(currentLetter(), 'A');
    EXPECT_EQ(shownNames(), (QStringList{"", "3 way valve", "Anchor"}));
    m_window->GoToLetter('B');
    EXPECT_EQ(shownNames(), QStringList{"bolt"});
    m_window->GoToLetter('Z');
    EXPECT_EQ(shownNames(), (QStringList{"Zinc", QString::fromUtf8("\u00e9tagere")}));

    // Tabs of letters with records and the selected tab in their colours, empty ones greyed
    // by theirs; one tab selected at a time.
    LetterBar* bar = m_window->letterBar();
    EXPECT_TRUE(bar->tab('Z')->isChecked());
    EXPECT_FALSE(bar->tab('A')->isChecked());
    // A default colour scheme gives the colours each tab is expected to carry.
    ColorScheme colors;
    EXPECT_EQ(bar->tab('B')->backgroundColor(), colors.color(ColorScheme::LetterTabBackground));
    EXPECT_EQ(bar->tab('C')->backgroundColor(),
              colors.color(ColorScheme::EmptyLetterTabBackground));
    EXPECT_EQ(bar->tab('Z')->backgroundColor(),
              colors.color(ColorScheme::SelectedLetterTabBackground));
    // Clicking a tab selects its letter and unchecks the tab that was selected before.
    bar->tab('B')->click();
    EXPECT_EQ(currentLetter(), 'B');
    EXPECT_FALSE(bar->tab('Z')->isChecked());
}

TEST_F(RecordListWindow, PagingAndRecordNavigationCrossLetters) {
    openWindow();
    const int pageSize = m_window->recordList().pageSize();
    m_window.reset();
    QStringList names;
    // pageSize + 1 Bolt records take B past one page, so B's second page holds only its last Bolt.
    // D holds Dowel and Drill, with Dowel sorting first, and F holds Fan; A, C and E stay empty.
    for (int i = 0; i < pageSize + 1; ++i)
        names << QString("Bolt %1").arg(i, 2, 10, QChar('0'));
    names << "Drill"
          << "Dowel"
          << "Fan";
    addNamed(names);
    openWindow();
    sortByItemName();

    // PgDn past the end of a letter goes on to the next letter, empty or not.
    EXPECT_EQ(currentLetter(), 'A');
    EXPECT_TRUE(buttonEnabled("B_PgDn"));
    EXPECT_FALSE(buttonEnabled("B_PgUp"));
    // From empty A, PgDn opens B's first page. The second PgDn stays in B at top pageSize, and the
    // third passes B's end and opens C, which is empty.
    m_window->B_PgDnClick();
    EXPECT_EQ(currentLetter(), 'B');
    m_window->B_PgDnClick();
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
    EXPECT_EQ(shownNames(), QStringList{QString("Bolt %1").arg(pageSize, 2, 10, QChar('0'))});
    m_window->B_PgDnClick();
    EXPECT_EQ(currentLetter(), 'C');
    EXPECT_TRUE(shownNames().isEmpty());
    // PgUp at the top of a letter shows the last page of the letter before it.
    m_window->B_PgUpClick();
    EXPECT_EQ(currentLetter(), 'B');
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
    // Last leaves the top at pageSize, since that is already B's last page.
    m_window->B_LastClick();
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);

    // Next on the last record of B goes to the first record of D; the list stays on B.
    m_window->clickRow(0);
    EXPECT_EQ(itemName(), QString("Bolt %1").arg(pageSize, 2, 10, QChar('0')));
    m_window->Next1Click();
    EXPECT_EQ(itemName(), "Dowel");
    // The card's position counts within D, so Dowel is 1 even though the list still shows B.
    EXPECT_EQ(m_window->card()->cardPosition(), 1);
    EXPECT_EQ(currentLetter(), 'B');
    m_window->Next1Click();
    EXPECT_EQ(itemName(), "Drill");
    m_window->Next1Click();
    EXPECT_EQ(itemName(), "Fan");
    // The last record of the last letter with records: Next stays in its letter.
    m_window->Next1Click();
    EXPECT_EQ(itemName(), "Fan");
    m_window->Previous1Click();
    EXPECT_EQ(itemName(), "Drill");

    // Synchronize brings the list to the card's letter and page.
    m_window->B_RSynchroClick();
    EXPECT_EQ(currentLetter(), 'D');
    EXPECT_EQ(shownNames(), (QStringList{"Dowel", "Drill"}));
    // Drill is row 1 on D's page, below Dowel.
    EXPECT_EQ(m_window->selectedRow(), 1);

    // The first record of the first letter with records: Previous goes to its letter's last.
    m_window->GoToLetter('B');
    m_window->clickRow(0);
    EXPECT_EQ(itemName(), "Bolt 00");
    m_window->Previous1Click();
    EXPECT_EQ(itemName(), QString("Bolt %1").arg(pageSize, 2, 10, QChar('0')));
    // The last Bolt is B's record pageSize + 1, counted from 1.
    EXPECT_EQ(m_window->card()->cardPosition(), pageSize + 1);
}

TEST_F(RecordListWindow, NumberSortGreysTheTabsAndPagingStaysInTheSet) {
    addNamed({"Bolt", "Anchor"});
    openWindow();
    // Sorting on a number field turns off every letter tab and keeps both records in one set, so
    // paging down and back up stays in that set and the current letter stays A.
    m_window->ChooseSortOrder({12, 0, 0, 0}); // a number field
    EXPECT_FALSE(m_window->letterBar()->tab('A')->isEnabled());
    EXPECT_FALSE(m_window->letterBar()->tab('B')->isEnabled());
    EXPECT_EQ(shownNames().size(), 2);
    EXPECT_FALSE(buttonEnabled("B_PgUp"));
    m_window->B_PgDnClick();
    m_window->B_PgUpClick();
    EXPECT_EQ(currentLetter(), 'A');
    EXPECT_EQ(shownNames().size(), 2);

    // Sorting on the item name again turns the tabs back on and narrows the list to letter A;
    // A_BtnClick then moves the list to letter B.
    m_window->ChooseSortOrder({2, 1, 0, 0}); // item name, descending
    EXPECT_TRUE(m_window->letterBar()->tab('A')->isEnabled());
    EXPECT_EQ(shownNames(), QStringList{"Anchor"});
    m_window->A_BtnClick('B');
    EXPECT_EQ(shownNames(), QStringList{"Bolt"});
}

// By default there are two columns; the second is swapped for the category and the first is
// widened to 120.
TEST_F(RecordListWindow, HeaderChoosesTheColumnsAndSurvivesARestart) {
    addNamed({"Anchor"});
    openWindow();
    TVelkaHeader* header = m_window->header();
    EXPECT_EQ(header->sections().count(), 2); // the default: the first two fields
    const int category = fieldIndexOf("Category");
    ASSERT_GE(category, 0);
    showCategoryColumn();
    header->sections().resizeSection(0, 120);
    EXPECT_EQ(m_window->recordRows().at(0)->texts().size(), 2);
    m_window.reset();

    // The reopened window reads back the columns and the width that were in place when the
    // previous window closed.
    openWindow();
    const auto& sections = m_window->header()->sections().sections();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections.at(0).width, 120);
    EXPECT_EQ(sections.at(1).caption, fieldCaptions().at(category));
    EXPECT_EQ(sections.at(1).fieldIndex, category);
}

TEST_F(RecordListWindow, KeyCountingFindsEveryRecordsPositionAsTheWalkDoes) {
    // Ten records with repeated names, a lowercase duplicate and an empty name, so keys tie and
    // each record must still get a position of its own.
    addNamed({"Bolt", "bolt", "Anchor", "Bolt", "Brace", "", "Bolt", "Axe", "Bolt", "Zinc"});
    {
        // Tags are added through an exclusive cursor in a block of its own, so that cursor is
        // closed before the shared cursors below open the table.
        dbase::Cursor exclusive(m_root / "DATA", "data.dbf");
        exclusive.open(dbase::OpenMode::Exclusive);
        // DOWN differs from UP only in its last argument, and its range runs from the high bound
        // to "B". No record sets COST, so every COSTTEXT key is the same text, while COST indexes
        // the number itself.
        exclusive.addTag("UP", "UPPER(ITEMNAME)", false);
        exclusive.addTag("DOWN", "UPPER(ITEMNAME)", true);
        exclusive.addTag("COSTTEXT", "STR(COST, 20, 4)", false);
        exclusive.addTag("COST", "COST", false);
    }
    struct Case {
        const char* tag;
        std::vector<std::string> from, to; // the range; none when empty
        bool counted;                      // the keys tell the position
    };
    // counted says whether rankOfRecord can give the position from the keys alone. For COST it
    // cannot, and positionOfCardRecord must find the position by the walk.
    const Case cases[] = {
        {"UP", {}, {}, true},
        {"UP", {"B"}, {"B\xFF"}, true},
        {"DOWN", {"B\xFF"}, {"B"}, true},
        {"COSTTEXT", {}, {}, true}, // all keys equal
        {"COST", {}, {}, false},
    };
    for (const Case& c : cases) {
        dbase::Cursor browse(m_root / "DATA", "data.dbf");
        browse.setActiveTag(c.tag);
        browse.open();
        if (!c.from.empty())
            browse.setRange(c.from, c.to);
        dbase::Cursor card(m_root / "DATA", "data.dbf");
        card.open();
        std::vector<std::uint32_t> order;
        // order lists record numbers in the order the tag, and any range, puts them in.
        for (browse.first(); browse.hasRecord(); browse.next())
            order.push_back(browse.recordNumber());
        ASSERT_GE(order.size(), 2u) << c.tag;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // No tag is set on the card cursor, so it is stepped in stored order until it reaches
            // the record.
            for (card.first(); card.recordNumber() != order[i]; card.next())
                ;
            const std::optional<int> rank = rankOfRecord(browse, card);
            EXPECT_EQ(rank.has_value(), c.counted) << c.tag << " " << i;
            // Counted or walked, the result is the record's 1-based place in the browse order,
            // records with equal keys included.
            EXPECT_EQ(RecordList::positionOfCardRecord(browse, card), static_cast<int>(i) + 1)
                << c.tag << " " << i;
        }
        // A record outside the range is not counted: the walk reaches the set's end.
        if (!c.from.empty()) {
            for (card.first(); card.text(2) != "Zinc"; card.next())
                ;
            EXPECT_FALSE(rankOfRecord(browse, card).has_value());
            EXPECT_EQ(RecordList::positionOfCardRecord(browse, card),
                      static_cast<int>(order.size()));
        }
    }
}

TEST_F(RecordListWindow, FilterStatesChangeTheBrowseSetAndASortChangeTurnsTheFilterOff) {
    {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        // Field 1 holds a mark for each record: two records have "2", one has "0" and one is
        // empty.
        const std::pair<const char*, const char*> records[] = {
            {"Axe", "2"}, {"Adze", "0"}, {"Awl", "2"}, {"Auger", ""}};
        int number = 1;
        for (const auto& [name, mark] : records) {
            cursor.append();
            cursor.setNumber(0, number++);
            cursor.setText(1, mark);
            cursor.setText(2, name);
            cursor.post();
        }
    }
    openWindow();
    sortByItemName();
    EXPECT_EQ(shownNames(), (QStringList{"Adze", "Auger", "Awl", "Axe"}));
    // Filter state 1 keeps only the records marked "2", and the card moves to the first of them.
    m_window->ChooseFilterState(1);
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    EXPECT_EQ(shownNames(), (QStringList{"Awl", "Axe"}));
    EXPECT_EQ(itemName(), "Awl");
    // Filter state 2 keeps only the record marked "0".
    m_window->ChooseFilterState(2);
    EXPECT_EQ(shownNames(), QStringList{"Adze"});
    // Any change of sort, here to descending names, sets the filter back to all records.
    m_window->ChooseSortOrder({2, 1, 0, 0});
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records");
    EXPECT_EQ(shownNames(), (QStringList{"Axe", "Awl", "Auger", "Adze"}));
}

TEST_F(RecordListWindow, DisablingLetterTabsShowsEveryRecordAndGreysTheTabs) {
    addNamed({"Bolt", "Anchor", "Clamp"});
    openWindow();
    sortByItemName();
    EXPECT_EQ(shownNames(), QStringList{"Anchor"});
    // Turning letter tabs off stores 1 in the general options, greys every tab and shows all
    // records in one set, where a letter key does nothing. Turning them on again returns to letter
    // A.
    m_window->SetLetterTabsEnabled(false);
    EXPECT_EQ(generalOptions().letterTabs, 1);
    EXPECT_FALSE(m_window->letterBar()->tab('A')->isEnabled());
    EXPECT_EQ(shownNames(), (QStringList{"Anchor", "Bolt", "Clamp"}));
    m_window->A_BtnClick('B'); // as Ctrl+Alt+B: nothing without letter tabs
    EXPECT_EQ(shownNames().size(), 3);
    m_window->SetLetterTabsEnabled(true);
    EXPECT_TRUE(m_window->letterBar()->tab('C')->isEnabled());
    EXPECT_EQ(shownNames(), QStringList{"Anchor"});
    m_window->A_BtnClick('C');
    EXPECT_EQ(shownNames(), QStringList{"Clamp"});
}
