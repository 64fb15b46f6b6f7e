// The Replace window over the product window, as a user drives it.
#include "ScriptedMessages.h"
#include "SortBar.h"
#include "Unit3.h"
#include "WindowFind.h"
#include "WindowFixture.h"
#include "WindowReplace.h"
#include "_FindDlg.h"
#include "_replace.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Column numbers in data.dbf as the cursor addresses them. kWarrantyField is different: it is the
// card's field index. The first test writes through that field's editor and reads the result back
// through kWarrantyColumn.
constexpr int kMarkColumn = 1;
constexpr int kItemNameColumn = 2;
constexpr int kLocationColumn = 5;
constexpr int kWarrantyColumn = 9;
constexpr int kQuantityColumn = 11;
constexpr int kWarrantyField = 7;

class ReplaceWindowTest : public WindowFixture {
protected:
    // The first window only creates the tables. It is destroyed before the ten records are written
    // and a second one is opened afterwards, so the window under test starts from those records,
    // sorted by name, with its maintenance log captured.
    ReplaceWindowTest() {
        openWindow(); // creates the tables
        m_window.reset();
        {
            dbase::Cursor cursor(m_root / "DATA", "data.dbf");
            cursor.open();
            // Stored in reverse name order; the first five by name are marked, and every other
            // record is in the kitchen.
            for (int i = 9; i >= 0; --i) {
                cursor.append();
                cursor.setNumber(0, 10 - i);
                cursor.setText(kItemNameColumn,
                               QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
                cursor.setText(kLocationColumn, i % 2 == 0 ? "Kitchen" : "Garage");
                cursor.setText(kMarkColumn, i < 5 ? "2" : "0");
                cursor.post();
            }
            // The records are flushed inside the scope, before the cursor closes and before the
            // second window reads the table.
            cursor.flush();
        }
        openWindow();
        store::SortColumns byName;
        byName.primaryColumn = kItemNameColumn;
        m_window->ChooseSortOrder(byName);
        // Each log line is "database: text", so a test can count the log entries and check what
        // they end with.
        m_window->setMaintenanceLog([this](const QString& database, const QString& text) {
            m_log << database + ": " + text;
        });
    }

    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(760, 480);
        m_window->show();
        QApplication::processEvents();
    }

    // Null when the click left no Replace object. processEvents lets the window appear before the
    // test drives it.
    TReplaceDlg* openReplace() {
        m_window->Replace1Click();
        QApplication::processEvents();
        return m_window->replace() ? m_window->replace()->dialog() : nullptr;
    }

    // Column `column` by name order ("Item 00" first); the table holds only those records.
    std::vector<std::string> byName(int column) const {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        std::vector<std::string> values(10);
        EXPECT_EQ(cursor.recordCount(), 10u);
        for (cursor.first(); cursor.hasRecord(); cursor.next()) {
            // mid(5) skips "Item ", so "Item 07" gives 7. Each value goes into the slot for its
            // name number, so storage order does not matter. A name outside 0–9 leaves its slot
            // empty.
            const int number = QString::fromStdString(cursor.text(kItemNameColumn)).mid(5).toInt();
            if (number >= 0 && number < 10)
                values[static_cast<std::size_t>(number)] = cursor.text(column);
        }
        return values;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
    QStringList m_log;
};

} // namespace

// Normal Filter shows only the marked Items 00–04. Of those, the kitchen ones are 00, 02 and 04.
// The lowercase "kitchen" still matches "Kitchen", so exactly three records become Pantry, while
// Items 06 and 08 stay Kitchen and the marks are untouched.
TEST_F(ReplaceWindowTest, KitchenBecomesPantryInExactlyTheFilteredRecords) {
    m_window->ChooseFilterState(1);
    ASSERT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    m_window->A_BtnClick('I');
    m_window->clickRow(0);
    // The user typed on the card just before: that is stored first, and kept.
    auto* warranty = static_cast<QLineEdit*>(m_window->fields().field(kWarrantyField).editor);
    warranty->setText("two years");

    TReplaceDlg* dialog = openReplace();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), nullptr) << "a disabled window would disable it too";
    dialog->fieldList()->setCurrentIndex(
        dialog->fieldList()->findText("Location", Qt::MatchStartsWith));
    dialog->modeButton(ReplaceMode::Substring)->click();
    QTest::keyClicks(dialog->secondText(), "kitchen");
    QTest::keyClicks(dialog->lineValue(), "Pantry");
    // Starts the replace from the first record rather than from the card's record, which the
    // second test uses.
    dialog->firstRecordButton()->click();
    dialog->replaceButton()->click();

    EXPECT_EQ(m_messages.texts().last(), "3 records were Replaced.\r0 records failed the Replace.");
    EXPECT_EQ(byName(kLocationColumn),
              (std::vector<std::string>{"Pantry", "Garage", "Pantry", "Garage", "Pantry", "Garage",
                                        "Kitchen", "Garage", "Kitchen", "Garage"}));
    EXPECT_EQ(byName(kWarrantyColumn).front(), "two years");
    EXPECT_EQ(byName(kMarkColumn),
              (std::vector<std::string>{"2", "2", "2", "2", "2", "0", "0", "0", "0", "0"}));
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log.first().endsWith(": 3 Records Replaced.")) << m_log.first().toStdString();
    EXPECT_TRUE(m_window->isEnabled());
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    m_window->A_BtnClick('I');
    // Row 4 shows a record and row 5 does not, so the filter still shows the five marked records
    // after the replace.
    EXPECT_TRUE(m_window->rowShowsRecord(4));
    EXPECT_FALSE(m_window->rowShowsRecord(5));

    // Find and Replace take turns: each one's window goes when the other opens.
    m_window->B_SearchClick();
    QApplication::processEvents();
    ASSERT_NE(m_window->find(), nullptr);
    ASSERT_NE(m_window->find()->dialog(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // The same dialog pointer comes back, so reopening Replace reuses the window.
    EXPECT_EQ(openReplace(), dialog) << "one Replace window, made once";
    QApplication::processEvents();
    EXPECT_EQ(m_window->find()->dialog(), nullptr);
}

// With the card on Item 02 and Increment by 1 starting from the current record, Items 02–09 in
// name order get 1 to 8, and Items 00 and 01 are not touched. That makes 8 records replaced.
TEST_F(ReplaceWindowTest, NumberingQuantityFollowsTheSortOrderFromTheCardsRecord) {
    // The card shows the third record by name.
    m_window->A_BtnClick('I');
    m_window->Next1Click();
    m_window->Next1Click();
    TReplaceDlg* dialog = openReplace();
    ASSERT_NE(dialog, nullptr);
    dialog->fieldList()->setCurrentIndex(
        dialog->fieldList()->findText("Quantity", Qt::MatchStartsWith));
    dialog->modeButton(ReplaceMode::Increment)->click();
    QTest::keyClicks(dialog->secondText(), "1");
    EXPECT_TRUE(dialog->currentRecordButton()->isChecked());
    dialog->replaceButton()->click();
    // The records before the card's keep what the card stored for them (an empty amount is 0).
    const std::vector<std::string> quantities = byName(kQuantityColumn);
    // Slots 2–9 of the name-ordered quantities, Item 02 through Item 09.
    EXPECT_EQ(std::vector<std::string>(quantities.begin() + 2, quantities.end()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_NE(quantities[0], "1");
    EXPECT_NE(quantities[1], "1");
    EXPECT_EQ(m_messages.texts().last(), "8 records were Replaced.\r0 records failed the Replace.");
}
