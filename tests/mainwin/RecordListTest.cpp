#include "RecordList.h"

#include "Directories.h"
#include "FieldLists.h"
#include "FormatedButton.h"
#include "Options.h"
#include "ProductParameters.h"
#include "ScriptedMessages.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "dbase/Cursor.h"
#include "platform/Locale.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

RecordList listAt(int top, int pageSize) {
    RecordList list;
    list.setPageSize(pageSize);
    list.setListTop(top);
    return list;
}

} // namespace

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
        const bool changed = command == "Last"   ? list.Last(c.count)
                             : command == "PgDn" ? list.PgDn(c.count)
                             : command == "PgUp" ? list.PgUp()
                                                 : list.First();
        EXPECT_EQ(list.listTop(), c.expectedTop) << c.command << " from " << c.top;
        EXPECT_EQ(changed, c.changed) << c.command << " from " << c.top;
    }
}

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
    RecordListWindow() {
        platform::LocaleSettings locale;
        platform::setLocale(locale);
        openWindow(); // creates the tables
        m_window.reset();
    }
    ~RecordListWindow() override { platform::resetLocaleToSystem(); }

    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(700, 420);
        m_window->show();
    }

    // Records "Item 00", "Item 01", ... with categories "Cat 0", "Cat 1", ..., stored in
    // reverse so that the list's order is the sort order, not the order of storing.
    void addRecords(int count) {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        for (int i = count - 1; i >= 0; --i) {
            cursor.append();
            cursor.setNumber(0, 100 + i);
            cursor.setText(2, QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
            cursor.setText(4, QString("Cat %1").arg(i).toStdString());
            cursor.post();
        }
        cursor.flush();
    }

    QString rowText(int row, int column = 0) const {
        return m_window->recordRows().at(row)->texts().value(column);
    }
    QString itemName() const {
        return static_cast<QLineEdit*>(m_window->fields().field(0).editor)->text();
    }
    bool buttonEnabled(const char* name) const {
        return m_window->findChild<QPushButton*>(name)->isEnabled();
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
};

} // namespace

TEST_F(RecordListWindow, RowsShowThePageOfRecordsAndSelectTheCardsRecord) {
    addRecords(3);
    openWindow();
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

    m_window->card()->ShowNewRecord();
    EXPECT_EQ(m_window->selectedRow(), -1);
    for (const TFormatedButton* row : rows)
        EXPECT_FALSE(row->isChecked());
}

TEST_F(RecordListWindow, PagingToTheEndShowsTheNewRecordSlotFirst) {
    openWindow();
    const int pageSize = m_window->recordList().pageSize();
    m_window.reset();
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
    for (int i = 0; i <= pageSize; ++i)
        m_window->card()->Next();
    EXPECT_EQ(itemName(), QString("Item %1").arg(pageSize + 1, 2, 10, QChar('0')));
    EXPECT_EQ(m_window->recordList().listTop(), 0); // the card moved, the list did not
    EXPECT_EQ(m_window->selectedRow(), -1);

    m_window->B_RSynchroClick();
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
    EXPECT_EQ(m_window->selectedRow(), 1);
    EXPECT_EQ(m_window->card()->cardPosition(), pageSize + 2);

    m_window->card()->ShowNewRecord();
    m_window->B_RSynchroClick(); // nothing to bring a new record to
    EXPECT_TRUE(m_window->card()->isNewRecord());
    EXPECT_EQ(m_window->recordList().listTop(), pageSize);
}

TEST_F(RecordListWindow, CellsShowDatesNumbersAndMemosAsTheListReadsThem) {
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
    cursor.next();
    const ListColumn date{8, FieldKind::Date, TDateEdit::MonthDayYear, 100};
    EXPECT_EQ(RecordList::cellText(cursor, date, 0), "");
}

TEST_F(RecordListWindow, PageCommandsAreInTheMoveMenuWithTheirKeys) {
    openWindow();
    QStringList found;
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
