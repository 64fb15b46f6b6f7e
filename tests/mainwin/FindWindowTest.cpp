// The search window over the product window, as a user drives it.
#include "ScriptedMessages.h"
#include "SortBar.h"
#include "Unit3.h"
#include "WindowFind.h"
#include "WindowFixture.h"
#include "_FindDlg.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Table columns written by the fixture and used for sorting; kProducerField is a card field index,
// the one whose highlight the tests read, not a table column.
constexpr int kItemNameColumn = 2;
constexpr int kProducerColumn = 3;
constexpr int kProducerField = 1;

// Builds a 40-record product table under m_root and a window sorted by item name over it, so every
// test starts from the same records with no remembered search.
class FindWindowTest : public WindowFixture {
protected:
    FindWindowTest() {
        openWindow(); // creates the tables
        // The first window is released before the cursor writes data.dbf, and the window opened
        // afterwards reads the 40 new records.
        m_window.reset();
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        // Record i gets number i + 1 and a name with a zero-padded two-digit index, such as "Item
        // 07", so name order equals insertion order; only i = 7 and i = 23 get "Walnut Works", the
        // two matches for "walnut".
        for (int i = 0; i < 40; ++i) {
            cursor.append();
            cursor.setNumber(0, i + 1);
            cursor.setText(kItemNameColumn,
                           QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
            cursor.setText(kProducerColumn, i == 7 || i == 23 ? "Walnut Works" : "Acme");
            cursor.post();
        }
        cursor.flush();
        // Clears remembered search state so a search from an earlier test cannot carry into this
        // one.
        findMemory() = FindMemory();
        openWindow();
        store::SortColumns byName;
        byName.primaryColumn = kItemNameColumn;
        m_window->ChooseSortOrder(byName);
    }

    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(760, 480);
        m_window->show();
        QApplication::processEvents();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the focused control when there is one and otherwise to the window; processing
        // events lets the key's effect finish before the caller asserts.
        QWidget* target = m_window->focusWidget() ? m_window->focusWidget()
                                                  : static_cast<QWidget*>(m_window.get());
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    TFindDlg* openSearch() {
        press(Qt::Key_F, Qt::ControlModifier);
        // Yields null when the window has no find object after Ctrl+F, so callers must check
        // before using it.
        return m_window->find() ? m_window->find()->dialog() : nullptr;
    }

    QString cardText(int field) const {
        // Assumes the card field's editor is a QLineEdit.
        return static_cast<QLineEdit*>(m_window->fields().field(field).editor)->text();
    }
    QString producerSheet() const {
        return m_window->fields().field(kProducerField).editor->styleSheet();
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
};

} // namespace

TEST_F(FindWindowTest, MatchesShowOnTheCardHighlightedAndNonStopShowsOnlyThem) {
    TFindDlg* dialog = openSearch();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), nullptr) << "a disabled window would disable it too";
    EXPECT_EQ(openSearch(), dialog) << "one search window at most";

    dialog->textBox()->setEditText("walnut");
    dialog->findButton()->click();
    EXPECT_TRUE(m_window->isEnabled());
    // Item 07 is record i = 7 with number 8, so the card reports position 8 in name order; the
    // match lies in the producer field, which is red and on the first notebook page.
    EXPECT_EQ(cardText(0), "Item 07");
    EXPECT_EQ(m_window->card()->cardPosition(), 8);
    EXPECT_EQ(m_window->find()->highlightedField(), kProducerField);
    EXPECT_TRUE(producerSheet().contains("#ff0000")) << producerSheet().toStdString();
    EXPECT_EQ(m_window->notebook()->currentIndex(), 0);

    dialog->findNextButton()->click();
    EXPECT_EQ(cardText(0), "Item 23");
    EXPECT_EQ(m_window->recordList().positionOfRow(m_window->selectedRow()), 23)
        << "the list shows the found record";

    // Moving on takes the highlight away.
    m_window->Next1Click();
    EXPECT_EQ(cardText(0), "Item 24");
    EXPECT_EQ(m_window->find()->highlightedField(), -1);
    EXPECT_FALSE(producerSheet().contains("#ff0000"));

    // Non-stop search filters the list down to the two matches and reports the count: row 1 still
    // shows a record, row 2 is empty, and the card goes to the first match.
    dialog->nonStopBox()->setChecked(true);
    dialog->findButton()->click();
    EXPECT_EQ(m_messages.texts().last(), "2 Record(s) Found!\rTo return later to "
                                         "All-Record-Display set Filter to All Records.");
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    EXPECT_TRUE(m_window->rowShowsRecord(1));
    EXPECT_FALSE(m_window->rowShowsRecord(2));
    EXPECT_EQ(cardText(0), "Item 07");
    EXPECT_TRUE(m_window->isEnabled());

    // A search without a match shows every record again.
    dialog->textBox()->setEditText("cherry");
    dialog->findButton()->click();
    EXPECT_EQ(m_messages.texts().last(), "No Records Found!");
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records");
    EXPECT_TRUE(m_window->rowShowsRecord(2));
}

TEST_F(FindWindowTest, WhileTheWindowWaitsForASearchItsKeysDoNothing) {
    m_window->clickRow(0);
    m_window->setEnabled(false);
    press(Qt::Key_PageDown, Qt::AltModifier);
    press(Qt::Key_End, Qt::ControlModifier);
    // Neither Alt+PgDn nor Ctrl+End moved the card off the first record or scrolled the list while
    // the window was disabled.
    EXPECT_EQ(m_window->card()->cardPosition(), 1);
    EXPECT_EQ(m_window->recordList().listTop(), 0);
    EXPECT_EQ(m_window->find(), nullptr);
    m_window->setEnabled(true);
    press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(m_window->card()->cardPosition(), 2);
}

TEST_F(FindWindowTest, ReadOnlyModeRefusesToMarkButStillStepsThroughMatches) {
    // A user with read-only rights on the public database, as his log-in leaves it.
    struct ReadOnlyUser {
        ReadOnlyUser() {
            loginState().supervisor = false;
            loginState().accessMode = 2;
        }
        ~ReadOnlyUser() { loginState() = LoginState(); }
    } readOnlyUser;
    m_window->card()->setReadOnly(true);
    m_window->card()->ReopenAndShowFirst();
    TFindDlg* dialog = openSearch();
    ASSERT_NE(dialog, nullptr);
    dialog->textBox()->setEditText("walnut");
    dialog->nonStopBox()->setChecked(true);
    dialog->findButton()->click();
    EXPECT_TRUE(m_messages.texts().last().startsWith(
        "Non-Stop Search is not available in Read Only Mode!"));
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records");
    dbase::Cursor table(m_root / "DATA", "data.dbf");
    table.open();
    // Column 1 is still empty in every record, so the refused non-stop search wrote no marks to
    // the table.
    for (table.first(); table.hasRecord(); table.next())
        EXPECT_EQ(table.text(1), "") << "nothing is written";

    // Stepping through matches still works in read-only mode and highlights the match.
    dialog->nonStopBox()->setChecked(false);
    dialog->findButton()->click();
    EXPECT_EQ(cardText(0), "Item 07");
    EXPECT_TRUE(m_window->find()->highlightedField() == kProducerField);
}
