/*
 * Tests the amount editors: a currency field that filters typing and reformats its text on
 * leaving, a calculated field that computes its text from operand editors by a formula, a
 * calculator that pops up from a field's button, and a button edit that can lock instead of
 * disable. The AmountFields fixture shows an active window holding quantity, cost, their product
 * as total, and a plain line edit that takes the focus away. Its FixedLocale sets '.' as the
 * decimal and ',' as the group separator; tests that make another FixedLocale switch these.
 * withCalculator presses a field's button and drives the calculator from a zero-delay timer while
 * it is shown.
 */
#include "FixedLocale.h"
#include "QStringPrinter.h"
#include "_BtnEd.h"
#include "_Calc.h"
#include "_Curred.h"
#include "_calced.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The amounts of the card's second page: quantity, cost and their total.
class AmountFields : public ::testing::Test {
protected:
    // Each test gets a fresh card, shown and made active so that the focus changes and key clicks
    // below reach the editors.
    AmountFields() {
        auto* layout = new QVBoxLayout(&m_window);
        for (QWidget* editor :
             std::initializer_list<QWidget*>{m_quantity, m_cost, m_total, m_other})
            layout->addWidget(editor);
        // The total's fields are set in the order quantity, cost, so @1 is quantity and @2 is
        // cost; the quantity shows whole numbers, the cost two decimals.
        m_quantity->setDisplayFormat(",0");
        m_cost->setDisplayFormat(",0.00");
        m_total->setFormula("@1*@2");
        m_total->setFields(m_quantity, m_cost);
        m_total->setDecimals(2);
        m_total->setEmptyText("0.00");
        m_total->setErrorText("****");
        // layoutLoaded comes after formula, fields and texts, and switches the total from inert to
        // computing, as IsInertUntilItsLayoutIsLoaded shows.
        m_total->layoutLoaded();
        m_window.move(40, 40);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Types over the whole text, then moves the focus to m_other so the field reads and reformats
    // its text on leaving.
    void typeAndLeave(TCurrencyEdit* field, const QString& keys) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, keys);
        m_other->setFocus();
    }

    // The first argument is the decimal separator and the second the group separator, as the
    // German locale's "1.234,50" shows.
    FixedLocale m_locale{'.', ','};
    QWidget m_window;
    TCurrencyEdit* m_quantity = new TCurrencyEdit;
    TCurrencyEdit* m_cost = new TCurrencyEdit;
    TCalcEdit* m_total = new TCalcEdit;
    QLineEdit* m_other = new QLineEdit;
};

TEST_F(AmountFields, TypingKeepsDigitsOneMinusAndTheDecimalSeparator) {
    m_cost->setFocus();
    m_cost->clear();
    // Letters and the second minus are dropped while typing, and the amount only changes once the
    // field is left.
    QTest::keyClicks(m_cost, "-12a3-4.5x");
    EXPECT_EQ(m_cost->text(), "-1234.5");
    EXPECT_EQ(m_cost->value(), 0) << "typing alone does not change the amount";
    m_other->setFocus();
    // Leaving applies ",0.00"; a negative amount turns the text red and a positive one, below,
    // blue.
    EXPECT_EQ(m_cost->text(), "-1,234.50");
    EXPECT_EQ(m_cost->value(), -1234.5);
    EXPECT_EQ(m_cost->textColor(), QColor(Qt::red));
    typeAndLeave(m_cost, "12");
    EXPECT_EQ(m_cost->text(), "12.00");
    EXPECT_EQ(m_cost->textColor(), QColor(Qt::blue));
}

TEST_F(AmountFields, TypingTakesTheSystemDecimalSeparatorOnly) {
    // With ',' as decimal separator the typed '.' is not taken, so the keys leave 1234,5.
    FixedLocale german(',', '.');
    typeAndLeave(m_cost, "1.234,5");
    EXPECT_EQ(m_cost->value(), 1234.5);
    EXPECT_EQ(m_cost->text(), "1.234,50");
}

TEST_F(AmountFields, LeavingReadsTheTextAndShowsItInTheDisplayFormat) {
    struct Case {
        const char* text;
        double value;
        const char* shown;
    };
    // The cases run in order on one field, so the unreadable texts keep 7, the amount of the case
    // before them. Parentheses and a trailing minus mean negative, and 0.125 keeps its value but
    // shows rounded to 0.13.
    const Case cases[] = {
        {"", 0, "0.00"},
        {"(12)", -12, "-12.00"},
        {"1,234.5", 1234.5, "1,234.50"},
        {"12-", -12, "-12.00"},
        {"0.125", 0.125, "0.13"},
        {"7", 7, "7.00"},
        // No number: the amount stays and is shown again.
        {"1.2.3", 7, "7.00"},
        {".", 7, "7.00"},
        {"-", -0.0, "0.00"},
    };
    for (const Case& c : cases) {
        m_cost->setText(c.text);
        m_cost->parseAndFormat();
        EXPECT_EQ(m_cost->value(), c.value) << c.text;
        EXPECT_EQ(m_cost->text(), c.shown) << c.text;
    }
    // An empty text shows as 0 in the quantity's ",0" format, which has no decimals.
    m_quantity->setText("");
    m_quantity->parseAndFormat();
    EXPECT_EQ(m_quantity->text(), "0");
}

TEST_F(AmountFields, AssigningAValueOrFormatShowsItAtOnce) {
    m_cost->setValue(-3);
    EXPECT_EQ(m_cost->text(), "-3.00");
    EXPECT_EQ(m_cost->textColor(), QColor(Qt::red));
    m_cost->setDisplayFormat(",0.0000000000000000000000");
    EXPECT_EQ(m_cost->displayFormat(), ",0.00000000000000000");
    EXPECT_EQ(m_cost->decimals(), 17);
}

TEST_F(AmountFields, TotalFollowsItsOperandsAsTheyAreTyped) {
    EXPECT_EQ(m_total->text(), "0.00");
    EXPECT_TRUE(m_total->showsEmptyText());
    // The total reads its operands' text while they are typed: 3 × 2.50 gives 7.50 before either
    // field is left.
    m_quantity->setFocus();
    QTest::keyClicks(m_quantity, "3");
    m_cost->setFocus();
    m_cost->selectAll();
    QTest::keyClicks(m_cost, "2.50");
    EXPECT_EQ(m_total->text(), "7.50");
    EXPECT_FALSE(m_total->showsEmptyText());
    EXPECT_EQ(m_total->storedValue(), 7.5);
    EXPECT_EQ(m_total->textColor(), QColor(Qt::blue));

    m_cost->setText("-2");
    EXPECT_EQ(m_total->text(), "-6.00");
    EXPECT_TRUE(m_total->isNegative());
    EXPECT_EQ(m_total->textColor(), QColor(Qt::red));
    EXPECT_EQ(m_total->storedValue(), -6) << "a negative total is stored with its sign";

    // 1000000 × -2 shows with group separators; clearing an operand brings back the empty text and
    // the blue colour.
    m_quantity->setText("1000000");
    EXPECT_EQ(m_total->text(), "-2,000,000.00");
    m_quantity->clear();
    EXPECT_EQ(m_total->text(), "0.00");
    EXPECT_FALSE(m_total->isNegative());
    EXPECT_EQ(m_total->textColor(), QColor(Qt::blue));
}

TEST_F(AmountFields, TotalShowsTheErrorTextAndStoresZeroForIt) {
    m_total->setFormula("@1/@2");
    m_quantity->setText("3");
    m_cost->setText("0");
    EXPECT_EQ(m_total->text(), "****");
    EXPECT_EQ(m_total->storedValue(), 0);
    // A widget that is no editor leaves operand 2 unset, so the total keeps the error text even
    // with usable numbers.
    QLabel notAnEditor;
    m_total->setField(2, &notAnEditor);
    m_cost->setText("2");
    m_quantity->setText("4");
    EXPECT_EQ(m_total->text(), "****") << "an operand that is no editor is not set";
}

TEST_F(AmountFields, AmountColoursWinOverTheWindowStyleSheet) {
    // The style sheet asks for white; the yellow set through setColors must still show. Pixel 6 at
    // mid-height lies left of the right-aligned text.
    m_window.setStyleSheet("QLineEdit { color: black; background-color: white; }");
    AmountColors colors;
    colors.background = QColor(255, 255, 0);
    m_total->setColors(colors);
    m_cost->setColors(colors);
    for (QLineEdit* editor : {static_cast<QLineEdit*>(m_total), static_cast<QLineEdit*>(m_cost)}) {
        const QImage shown = editor->grab().toImage();
        // Left of the right-aligned text: background only.
        EXPECT_EQ(shown.pixelColor(6, shown.height() / 2), colors.background);
    }
}

TEST_F(AmountFields, TextSetOnTheTotalNeverShows) {
    m_quantity->setText("3");
    m_cost->setText("2");
    // The total's text comes only from its formula, so setText and clear are undone at once.
    m_total->setText("99.00");
    EXPECT_EQ(m_total->text(), "6.00");
    m_total->clear();
    EXPECT_EQ(m_total->text(), "6.00");
}

TEST_F(AmountFields, DropDownListsAreOperandsToo) {
    QComboBox list;
    list.setEditable(true);
    m_total->setField(2, &list);
    m_quantity->setText("3");
    list.setEditText("1.5");
    EXPECT_EQ(m_total->text(), "4.50");
}

// Before layoutLoaded the total keeps any text and ignores its operand; afterwards 5 × 2 shows
// with the German separators. The null second field is never read by @1*2.
TEST(CalculatedField, IsInertUntilItsLayoutIsLoaded) {
    FixedLocale german(',', '.');
    QLineEdit quantity;
    TCalcEdit total;
    total.setFormula("@1*2");
    total.setFields(&quantity, nullptr);
    total.setEmptyText("0.00");
    total.setText("12");
    quantity.setText("5");
    EXPECT_EQ(total.text(), "12");
    total.layoutLoaded();
    EXPECT_EQ(total.text(), "10,00");
    quantity.clear();
    EXPECT_EQ(total.text(), "0,00") << "the empty text takes the system decimal separator";
    EXPECT_TRUE(total.showsEmptyText());
}

// Runs `steps` on the calculator once it has popped up from the button of the field, which
// has the focus as when the user was typing in it.
void withCalculator(TCurrencyEdit* field, const std::function<void(TCalcDlg*)>& steps) {
    field->setFocus();
    bool ran = false;
    // The click returns only after the calculator closes, so the steps are queued to run while it
    // is shown. The calculator is looked up among the field's children; if none is found, ran
    // stays false.
    QTimer::singleShot(0, field, [&] {
        auto* calculator = field->findChild<TCalcDlg*>();
        if (calculator == nullptr)
            return;
        ran = true;
        // As a window manager does with a new modal window; the field loses the focus.
        QApplication::setActiveWindow(calculator);
        steps(calculator);
        // Closes a calculator the steps left open, so that the click can return.
        if (calculator->isVisible())
            calculator->reject();
    });
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_TRUE(ran) << "the calculator did not pop up";
}

TEST_F(AmountFields, CalculatorWritesIntoTheFieldAndOkKeepsItsResult) {
    m_cost->setValue(5);
    m_quantity->setText("2");
    withCalculator(m_cost, [&](TCalcDlg* calculator) {
        // The calculator opens at the field's bottom-left corner, and from then on the field shows
        // the calculator's display, starting at 0.
        const QPoint fieldBottomLeft = m_cost->mapToGlobal(QPoint(0, m_cost->height()));
        EXPECT_EQ(calculator->pos(), fieldBottomLeft);
        EXPECT_EQ(m_cost->text(), "0");
        // The field shows the current entry: 3 after 12*3, then -36 once = gives 36 and _ switches
        // the sign.
        QTest::keyClicks(calculator, "12*3");
        EXPECT_EQ(m_cost->text(), "3");
        QTest::keyClicks(calculator, "=_");
        EXPECT_EQ(m_cost->text(), "-36");
        // Return confirms: the field keeps -36, shown formatted and red, the total becomes 2 × -36
        // = -72.00, and the focus is back on the field.
        QTest::keyClick(calculator, Qt::Key_Return);
    });
    EXPECT_EQ(m_cost->value(), -36);
    EXPECT_EQ(m_cost->text(), "-36.00");
    EXPECT_EQ(m_cost->textColor(), QColor(Qt::red));
    EXPECT_EQ(m_total->text(), "-72.00");
    EXPECT_EQ(m_window.focusWidget(), m_cost);
}

TEST_F(AmountFields, CalculatorButtonsPressTheirKeys) {
    withCalculator(m_cost, [&](TCalcDlg* calculator) {
        const auto button = [calculator](const QString& caption) {
            for (auto* candidate : calculator->findChildren<QPushButton*>())
                if (candidate->text() == caption)
                    return candidate;
            return static_cast<QPushButton*>(nullptr);
        };
        for (const char* caption : {"7", "+/-", "*", "2", "="})
            QTest::mouseClick(button(caption), Qt::LeftButton);
        EXPECT_EQ(m_cost->text(), "-14");
        QPushButton* ok = button("OK");
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(calculator->focusWidget(), ok) << "OK takes the focus after a button click";
        ok->click();
    });
    EXPECT_EQ(m_cost->value(), -14);
}

TEST_F(AmountFields, CalculatorCancelOrErrorPutsTheOldTextBack) {
    m_cost->setValue(5);
    withCalculator(m_cost, [&](TCalcDlg* calculator) {
        QTest::keyClicks(calculator, "9");
        EXPECT_EQ(m_cost->text(), "9");
        // Escape cancels, so the text from before the calculator comes back formatted and the
        // amount stays 5.
        QTest::keyClick(calculator, Qt::Key_Escape);
    });
    EXPECT_EQ(m_cost->text(), "5.00");
    EXPECT_EQ(m_cost->value(), 5);

    withCalculator(m_cost, [&](TCalcDlg* calculator) {
        // Confirming an Error also restores the old text.
        QTest::keyClicks(calculator, "1/0=");
        EXPECT_EQ(m_cost->text(), "Error");
        QTest::keyClick(calculator, Qt::Key_Return);
    });
    EXPECT_EQ(m_cost->text(), "5.00");
    EXPECT_EQ(m_cost->value(), 5);
}

// An editor whose button must keep working while the card is read-only.
class LockingEdit : public TClickEdit {
public:
    LockingEdit() { setLockInsteadOfDisable(true); }
};

TEST(ButtonEdit, DisablingALockingEditorLocksItAndKeepsItsButton) {
    LockingEdit edit;
    edit.setText("abc");
    QSignalSpy clicks(&edit, &TClickEdit::btnClick);
    edit.show();
    // setEnabled(false) locks instead: the editor stays enabled, typing and deleting change
    // nothing, and its button still emits btnClick.
    edit.setEnabled(false);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_TRUE(edit.isLocked());
    QTest::keyClicks(&edit, "x");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "abc");
    QTest::mouseClick(edit.button(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Once unlocked, end(false) puts the cursor after the text, so the typed d is appended.
    edit.setLocked(false);
    edit.end(false);
    QTest::keyClicks(&edit, "d");
    EXPECT_EQ(edit.text(), "abcd");
}

TEST(ButtonEdit, RefusesLineBreaks) {
    TClickEdit edit;
    QSignalSpy returns(&edit, &QLineEdit::returnPressed);
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(edit.text(), "ab");
    EXPECT_EQ(returns.count(), 0);
}

TEST(ButtonEdit, EnteringSelectsAllOnlyWithAutoSelect) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* selecting = new TMyBtnEdit;
    auto* clickEdit = new TClickEdit;
    layout->addWidget(selecting);
    layout->addWidget(clickEdit);
    selecting->setText("abc");
    clickEdit->setText("abc");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A tab into the TMyBtnEdit selects all its text; the TClickEdit selects nothing and keeps its
    // cursor at 0.
    selecting->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(selecting->selectedText(), "abc");
    clickEdit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(clickEdit->selectedText(), "");
    EXPECT_EQ(clickEdit->cursorPosition(), 0);
}

} // namespace
