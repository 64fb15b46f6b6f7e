/*
 * Drives TDateEdit inside a real, active window beside a plain line edit, so focus can leave the
 * field and set off its checks on the way out. The fixture fixes the locale and clock through
 * FixedDateSettings, collects the field's messages in ScriptedMessages and finds menu entries by
 * their text. For the modal calendar, onCalendar queues a zero-delay timer before popUpCalendar
 * blocks. The callback then runs inside the popup's own event loop, acts on it and closes it if it
 * is still open.
 */
#include "CalendarMoves.h"
#include "DateFixtures.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "_DateEd.h"
#include "_calpop.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with a date field and a plain field to leave it for.
class DateEditTest : public testing::Test {
protected:
    // The tests depend on focus changes, so the window must be active and the field focused before
    // any key is sent. An ASSERT here aborts the test rather than running it without focus.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&m_window);
        m_date = new TDateEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_date);
        layout->addWidget(m_other);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_date->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_date->hasFocus());
    }

    // processEvents lets the focus change, and the field's checks on leaving, finish before the
    // caller looks at messages or text.
    void leave() {
        m_other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Looks through the top-level actions and one level of submenus, and returns nullptr when no
    // action carries exactly this text, mnemonic ampersand included.
    QAction* menuItem(const QString& text) const {
        for (QAction* action : m_date->popupMenu()->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                for (QAction* sub : action->menu()->actions())
                    if (sub->text() == text)
                        return sub;
        }
        return nullptr;
    }

    // Lets `act` work the calendar once it is up, and closes it if `act` did not.
    void onCalendar(const std::function<void(TfrmCalPop*)>& act) {
        // Cleared first so a flag left by an earlier popup cannot pass this one's check.
        m_calendarOpened = false;
        // A zero-delay timer fires only once an event loop runs, which here is the popup's modal
        // loop, so activeModalWidget is the calendar by then.
        QTimer::singleShot(0, [this, act] {
            auto* pop = qobject_cast<TfrmCalPop*>(QApplication::activeModalWidget());
            m_calendarOpened = pop != nullptr;
            if (!pop)
                return;
            m_popupTop = pop->geometry().top();
            act(pop);
            // Rejecting a popup that the callback left open ends popUpCalendar's wait, so the test
            // can go on.
            if (pop->isVisible())
                pop->reject();
        });
    }

    // Calls popUpCalendar directly rather than through the field's button, and hands back its
    // outcome.
    TDateEdit::CalendarOutcome withCalendar(const std::function<void(TfrmCalPop*)>& act) {
        onCalendar(act);
        const TDateEdit::CalendarOutcome outcome = m_date->popUpCalendar();
        EXPECT_TRUE(m_calendarOpened);
        return outcome;
    }

    // Declared first so it is destroyed last, after the window and the field it owns. Its short
    // date format M/d/yyyy gives the field its __/__/____ mask.
    FixedDateSettings m_settings{'/', "M/d/yyyy", QDate(2026, 6, 15)};
    ScriptedMessages m_messages;
    QWidget m_window;
    TDateEdit* m_date = nullptr;
    QLineEdit* m_other = nullptr;
    bool m_calendarOpened = false;
    int m_popupTop = 0;
};

// Typing skips non-digits and separators, so "12a3-1 2001" keeps 1,2,3,1,2,0,0,1 and fills the
// mask. Backspace at 6 hops over the '/' at 5, blanks the '1' at 4 and leaves the caret there.
TEST_F(DateEditTest, KeysReachTheMaskNeverTheRawText) {
    EXPECT_EQ(m_date->text(), "__/__/____");
    QTest::keyClicks(m_date, "12a3-1 2001");
    EXPECT_EQ(m_date->text(), "12/31/2001");
    EXPECT_EQ(m_date->cursorPosition(), 10);
    QTest::keyClick(m_date, Qt::Key_Backspace);
    QTest::keyClick(m_date, Qt::Key_Left);
    QTest::keyClick(m_date, Qt::Key_Left);
    QTest::keyClick(m_date, Qt::Key_Left);
    EXPECT_EQ(m_date->cursorPosition(), 6);
    QTest::keyClick(m_date, Qt::Key_Backspace);
    EXPECT_EQ(m_date->text(), "12/3_/200_");
    EXPECT_EQ(m_date->cursorPosition(), 4);
    QTest::keyClick(m_date, Qt::Key_Home);
    QTest::keyClick(m_date, Qt::Key_Delete);
    EXPECT_EQ(m_date->text(), "_2/3_/200_");
    // Paste, cut and undo of the raw text are not for a mask.
    QTest::keyClick(m_date, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_date, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(m_date, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_date->text(), "_2/3_/200_");
    QTest::keyClick(m_date, Qt::Key_End);
    EXPECT_EQ(m_date->cursorPosition(), 10);
}

// A click that a QLineEdit would put in front of the '/' at 2 lands on the last digit, at 1. The
// next key overwrites that digit, and the caret jumps past the separator to 3.
TEST_F(DateEditTest, ClickNeverLeavesTheCaretInFrontOfASeparator) {
    QTest::keyClicks(m_date, "12312001");
    // A point that puts the line edit's cursor after "12", in front of the separator.
    QPoint afterTwelve;
    for (int x = 0; x < m_date->width() && afterTwelve.isNull(); ++x)
        if (m_date->cursorPositionAt(QPoint(x, m_date->height() / 2)) == 2)
            afterTwelve = QPoint(x, m_date->height() / 2);
    ASSERT_FALSE(afterTwelve.isNull());
    QTest::mouseClick(m_date, Qt::LeftButton, {}, afterTwelve);
    EXPECT_EQ(m_date->cursorPosition(), 1);
    QTest::keyClick(m_date, Qt::Key_7);
    EXPECT_EQ(m_date->text(), "17/31/2001");
    EXPECT_EQ(m_date->cursorPosition(), 3);
}

// caretBlock is the rectangle drawn over the character the next key overwrites. It is empty when
// the field has no focus, when the caret is at the end and when the field is locked.
TEST_F(DateEditTest, TheDigitTheNextKeyOverwritesIsMarkedOnScreen) {
    ASSERT_TRUE(m_date->setMaskText("12/31/2001"));
    m_date->setFocus(Qt::TabFocusReason);
    // A block over the character at the caret, from the caret to the character's end.
    auto blockOver = [this](int position) {
        const QRect block = m_date->caretBlock();
        const int left = m_date->cursorPositionAt(QPoint(block.left() + 1, block.center().y()));
        const int right = m_date->cursorPositionAt(QPoint(block.right(), block.center().y()));
        // The block's inside must map to the caret position, and its right edge to no further than
        // the next character.
        return !block.isEmpty() && left == position && right <= position + 1;
    };
    EXPECT_TRUE(blockOver(0));
    QTest::keyClicks(m_date, "07");
    EXPECT_TRUE(blockOver(3)); // past the separator

    const QImage shown = m_date->grab().toImage();
    const QRect block = m_date->caretBlock();
    leave();
    EXPECT_TRUE(m_date->caretBlock().isEmpty());
    // The grabbed pixels under the old block must change once focus leaves, so the mark is really
    // painted.
    EXPECT_NE(shown.copy(block), m_date->grab().toImage().copy(block));

    m_date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_date, Qt::Key_End);
    EXPECT_TRUE(m_date->caretBlock().isEmpty()); // at the end: only the caret
    m_date->setLocked(true);
    QTest::keyClick(m_date, Qt::Key_Home);
    EXPECT_TRUE(m_date->caretBlock().isEmpty());
}

// 29 February 2001 is impossible, so leaving raises one error with only an Ok button, and focus
// and text stay. Replacing the year's last two digits with 00 makes 2000, a leap year, and the
// next leave succeeds without another message.
TEST_F(DateEditTest, LeavingAnImpossibleDateIsRefused) {
    m_date->setDateFormat(TDateEdit::DayMonthYear);
    QTest::keyClicks(m_date, "29022001");
    leave();
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown().at(0).text, "Invalid Date!");
    EXPECT_EQ(m_messages.shown().at(0).kind, platform::MessageKind::Error);
    EXPECT_EQ(m_messages.shown().at(0).buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(m_date->hasFocus());
    EXPECT_EQ(m_date->text(), "29/02/2001");

    // Corrected to a leap year, the field can be left.
    QTest::keyClick(m_date, Qt::Key_End);
    QTest::keyClick(m_date, Qt::Key_Backspace);
    QTest::keyClick(m_date, Qt::Key_Backspace);
    QTest::keyClicks(m_date, "00");
    leave();
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(m_date->date(), QDate(2000, 2, 29));
}

// Leaving pads a part whose blank comes before its digit, _5 to 05 and _3 to 03. A 5_ is not
// padded and is refused like any impossible date.
TEST_F(DateEditTest, LeavingZeroFills) {
    m_date->setDateFormat(TDateEdit::DayMonthYear);
    QTest::keyClick(m_date, Qt::Key_Right);
    QTest::keyClick(m_date, Qt::Key_5);
    QTest::keyClick(m_date, Qt::Key_Right);
    QTest::keyClicks(m_date, "32001");
    ASSERT_EQ(m_date->text(), "_5/_3/2001");
    leave();
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_date->text(), "05/03/2001");

    m_date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_date, "5");
    QTest::keyClick(m_date, Qt::Key_Delete);
    ASSERT_EQ(m_date->text(), "5_/03/2001");
    leave();
    EXPECT_EQ(m_messages.texts(), QStringList{"Invalid Date!"});
    EXPECT_EQ(m_date->text(), "5_/03/2001");
}

TEST_F(DateEditTest, LeavingAnEmptyFieldIsFine) {
    leave();
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_TRUE(m_date->isEmptyDate());
    EXPECT_FALSE(m_date->date().isValid());
}

// Changing the format rewrites the text around the same date. YearOnly keeps only the year, so the
// date reads back as 1 January and stays that way when the full layout returns.
TEST_F(DateEditTest, ReadsAndWritesDatesInTheFieldsFormat) {
    m_date->setDate(QDate(2001, 3, 5));
    EXPECT_EQ(m_date->text(), "03/05/2001");
    EXPECT_FALSE(m_date->isEmptyDate());
    m_date->setDateFormat(TDateEdit::DayMonthYear);
    EXPECT_EQ(m_date->text(), "05/03/2001");
    EXPECT_EQ(m_date->date(), QDate(2001, 3, 5));
    m_date->setDateFormat(TDateEdit::YearOnly);
    EXPECT_EQ(m_date->text(), "2001");
    EXPECT_EQ(m_date->date(), QDate(2001, 1, 1));
    m_date->setDateFormat(TDateEdit::DayMonthYear);
    EXPECT_EQ(m_date->text(), "01/01/2001");

    // An impossible text reads as today, the way the card stores it.
    EXPECT_FALSE(m_date->setMaskText("31/04/2001"));
    // The refused setMaskText leaves the previous text untouched.
    EXPECT_EQ(m_date->text(), "01/01/2001");
    QTest::keyClicks(m_date, "3104");
    // Typed in rather than set, the impossible text reads through date() as the fixture clock's
    // today.
    EXPECT_EQ(m_date->date(), m_settings.today());

    // A date no field can hold clears instead of leaving the last one on show.
    m_date->setDate(QDate(12000, 1, 1));
    EXPECT_TRUE(m_date->isEmptyDate());
    m_date->setDate(QDate(2001, 3, 5));
    m_date->setDate(QDate());
    EXPECT_EQ(m_date->text(), "__/__/____");
}

// The separator and pattern of the system's short date format choose the field's mask and order.
// Case counts, so dd.MM.yyyy matches no layout and falls back to month-day-year. A two-digit year
// lands in the century of today, 2026, so 99 becomes 2099.
TEST_F(DateEditTest, InitialFormatComesFromTheSystemShortDateFormat) {
    const struct {
        QChar separator;
        const char* system;
        const char* empty;
        TDateEdit::Format format;
        const char* typed;
        QDate date;
    } cases[] = {
        {'.', "d.m.yy", "__.__.__", TDateEdit::DayMonthYear, "050301", QDate(2001, 3, 5)},
        {'/', "m/d/yy", "__/__/__", TDateEdit::MonthDayYear, "030599", QDate(2099, 3, 5)},
        {'-', "yy-mm-dd", "__-__-__", TDateEdit::YearMonthDay, "010305", QDate(2001, 3, 5)},
        {'-', "yyyy-mm-dd", "____-__-__", TDateEdit::YearMonthDay, "20010305", QDate(2001, 3, 5)},
        {'.', "dd.MM.yyyy", "__.__.____", TDateEdit::MonthDayYear, "03052001", QDate(2001, 3, 5)},
    };
    for (const auto& c : cases) {
        // Set before this iteration's TDateEdit is built, so the field starts from this case's
        // format rather than the fixture's.
        FixedDateSettings settings(c.separator, c.system);
        TDateEdit edit;
        EXPECT_EQ(edit.text(), QString(c.empty)) << c.system;
        EXPECT_EQ(edit.dateFormat(), c.format) << c.system;
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.date(), c.date) << c.system;
    }
}

// A yy pattern writes two year digits, 26 for 2026. Choosing DayMonthYear widens the year to four
// digits and the pattern to yyyy.
TEST_F(DateEditTest, TwoDigitYearFieldWritesTwoDigits) {
    FixedDateSettings settings('/', "dd/mm/yy");
    TDateEdit edit;
    edit.setDate(QDate(2026, 1, 9));
    EXPECT_EQ(edit.text(), "09/01/26");
    edit.setDateFormat(TDateEdit::DayMonthYear);
    EXPECT_EQ(edit.text(), "09/01/2026");
    EXPECT_EQ(edit.datePattern(), "dd/mm/yyyy");
}

// Each menu item converts the shown date and emits dateFormatChosen with the chosen Format.
// Emitting aboutToShow here, without opening the menu, moves the check mark to the current layout,
// and yy/mm/dd counts as YYYYMMDD.
TEST_F(DateEditTest, FormatMenuConvertsAndAnnounces) {
    QSignalSpy chosen(m_date, &TDateEdit::dateFormatChosen);
    m_date->setDate(QDate(2001, 3, 5));
    menuItem("DDMMYYYY")->trigger();
    EXPECT_EQ(m_date->text(), "05/03/2001");
    menuItem("YYYY")->trigger();
    EXPECT_EQ(m_date->text(), "2001");
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).value<TDateEdit::Format>(), TDateEdit::DayMonthYear);
    EXPECT_EQ(chosen.at(1).at(0).value<TDateEdit::Format>(), TDateEdit::YearOnly);

    emit m_date->popupMenu()->aboutToShow();
    EXPECT_TRUE(menuItem("YYYY")->isChecked());
    EXPECT_FALSE(menuItem("MMDDYYYY")->isChecked());
    m_date->setDatePattern("yy/mm/dd");
    emit m_date->popupMenu()->aboutToShow();
    EXPECT_TRUE(menuItem("YYYYMMDD")->isChecked());
    EXPECT_FALSE(menuItem("YYYY")->isChecked());
}

// Undo is off right after focus comes in and turns on with the first change, by menu or by key.
// Undoing restores the copy taken on entry and turns undo off again. Today fills in the fixture
// clock's 15 June 2026.
TEST_F(DateEditTest, MenuUndoClearTodayFontAndColor) {
    m_date->setDate(QDate(2001, 3, 5));
    m_date->setFocus(Qt::TabFocusReason);
    leave();
    m_date->setFocus(Qt::TabFocusReason); // entering takes the undo copy
    QAction* undo = menuItem("&Undo");
    EXPECT_FALSE(undo->isEnabled());
    menuItem("&Clear")->trigger();
    EXPECT_EQ(m_date->text(), "__/__/____");
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(m_date->text(), "03/05/2001");
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(m_date, Qt::Key_9);
    EXPECT_TRUE(undo->isEnabled());
    menuItem("&Today")->trigger();
    EXPECT_EQ(m_date->text(), "06/15/2026");

    QSignalSpy font(m_date, &TDateEdit::fontRequested);
    QSignalSpy color(m_date, &TDateEdit::colorRequested);
    menuItem("&Font...")->trigger();
    menuItem("C&olor...")->trigger();
    EXPECT_EQ(font.count(), 1);
    EXPECT_EQ(color.count(), 1);
    m_date->hideFontAndColorItems();
    EXPECT_FALSE(menuItem("&Font...")->isVisible());
    EXPECT_FALSE(menuItem("C&olor...")->isVisible());
    EXPECT_TRUE(menuItem("&Today")->isVisible());
}

// setEnabled(false) locks the field rather than disabling it, so it stays enabled and keys change
// nothing. The button still opens the calendar, and a pick there leaves the text as it was.
TEST_F(DateEditTest, LockedFieldRefusesKeysButKeepsItsButton) {
    m_date->setDate(QDate(2001, 3, 5));
    m_date->setEnabled(false);
    ASSERT_TRUE(m_date->isEnabled());
    ASSERT_TRUE(m_date->isLocked());
    QTest::keyClicks(m_date, "99");
    QTest::keyClick(m_date, Qt::Key_Backspace);
    EXPECT_EQ(m_date->text(), "03/05/2001");
    onCalendar([](TfrmCalPop* pop) {
        QTest::keyClick(pop, Qt::Key_Right);
        QTest::keyClick(pop, Qt::Key_Return);
    });
    QTest::mouseClick(m_date->button(), Qt::LeftButton);
    EXPECT_TRUE(m_calendarOpened);
    EXPECT_EQ(m_date->text(), "03/05/2001");
}

// A press and release on the 20 March cell pick that day, written year first.
TEST_F(DateEditTest, CalendarPicksWithTheMouse) {
    m_date->setDateFormat(TDateEdit::YearMonthDay);
    m_date->setDate(QDate(2001, 3, 5));
    onCalendar([](TfrmCalPop* pop) {
        EXPECT_EQ(pop->selectedDate(), QDate(2001, 3, 5));
        TCalendarGrid* grid = pop->grid();
        const QPoint day20 = grid->cellRect(calendar::cellOfDay(QDate(2001, 3, 20))).center();
        QTest::mousePress(grid, Qt::LeftButton, {}, day20);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, day20);
    });
    QTest::mouseClick(m_date->button(), Qt::LeftButton);
    ASSERT_TRUE(m_calendarOpened);
    EXPECT_EQ(m_date->text(), "2001/03/20");
    // There is room below, so the popup's top is the field's bottom edge in screen coordinates.
    EXPECT_EQ(m_popupTop, m_date->mapToGlobal(QPoint(0, m_date->height())).y());
    // The focus comes back to the field once its window is active again.
    EXPECT_EQ(m_window.focusWidget(), m_date);
    EXPECT_EQ(m_date->cursorPosition(), 0);
}

// PageDown from 31 January adds January's 31 days and lands on 3 March. Down then adds a week,
// giving 10 March, shown day first.
TEST_F(DateEditTest, CalendarPicksWithTheKeyboard) {
    m_date->setDateFormat(TDateEdit::DayMonthYear);
    m_date->setDate(QDate(2001, 1, 31));
    const auto outcome = withCalendar([](TfrmCalPop* pop) {
        QTest::keyClick(pop, Qt::Key_PageDown);
        QTest::keyClick(pop, Qt::Key_Down);
        QTest::keyClick(pop, Qt::Key_Return);
    });
    EXPECT_EQ(outcome, TDateEdit::CalendarOutcome::Picked);
    EXPECT_EQ(m_date->text(), "10/03/2001");
}

// An empty field opens the calendar at today. A partly typed _4/_8/2003 is zero-filled before the
// popup opens, so the popup starts at 8 April 2003 and Escape keeps the filled text.
TEST_F(DateEditTest, CalendarStartsAtTodayForAnEmptyFieldAndZeroFillsFirst) {
    QDate started;
    withCalendar([&](TfrmCalPop* pop) {
        started = pop->selectedDate();
        QTest::keyClick(pop, Qt::Key_Return);
    });
    EXPECT_EQ(started, m_settings.today());
    EXPECT_EQ(m_date->text(), "06/15/2026");

    m_date->clearDate();
    QTest::keyClick(m_date, Qt::Key_Home);
    QTest::keyClick(m_date, Qt::Key_Right);
    QTest::keyClick(m_date, Qt::Key_4);
    QTest::keyClick(m_date, Qt::Key_Right);
    QTest::keyClicks(m_date, "82003");
    withCalendar([&](TfrmCalPop* pop) {
        started = pop->selectedDate();
        QTest::keyClick(pop, Qt::Key_Escape);
    });
    EXPECT_EQ(started, QDate(2003, 4, 8));
    EXPECT_EQ(m_date->text(), "04/08/2003");
}

// Escape and the Cancel button keep 5 March although Right had moved the selection. The Today
// button closes with the Today outcome and writes the clock's date.
TEST_F(DateEditTest, CalendarEscapeAndCancelLeaveTheFieldAndTodayFillsIt) {
    m_date->setDate(QDate(2001, 3, 5));
    EXPECT_EQ(withCalendar([](TfrmCalPop* pop) {
                  QTest::keyClick(pop, Qt::Key_Right);
                  QTest::keyClick(pop, Qt::Key_Escape);
              }),
              TDateEdit::CalendarOutcome::Cancelled);
    EXPECT_EQ(m_date->text(), "03/05/2001");
    withCalendar([](TfrmCalPop* pop) {
        QTest::keyClick(pop, Qt::Key_Right);
        for (auto* button : pop->findChildren<QPushButton*>())
            if (button->text() == "Cancel")
                button->click();
    });
    EXPECT_EQ(m_date->text(), "03/05/2001");
    EXPECT_EQ(withCalendar([](TfrmCalPop* pop) {
                  for (auto* button : pop->findChildren<QPushButton*>())
                      if (button->text() == "Today")
                          button->click();
              }),
              TDateEdit::CalendarOutcome::Today);
    EXPECT_EQ(m_date->text(), "06/15/2026");
}

} // namespace
