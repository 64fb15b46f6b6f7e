/*
 * Checks the calendar helpers that map days to grid cells, step dates by a month or a year and
 * place the popup on a screen. It then drives TfrmCalPop with key clicks and with mouse events
 * sent straight to its grid. Every popup starts from a given date with 15 June 2026 as today, and
 * the tests read back selectedDate(), titleText() and result().
 */
#include "CalendarMoves.h"
#include "_calpop.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Cells count from 1 with Sunday first, so a day sits at the 1st's weekday column plus the day
// minus one. 1 March 2001 is a Thursday, cell 5, so 31 March is 5 + 30 = 35. 1 December 2001 is a
// Saturday at cell 7, which puts 31 December at 37.
TEST(CalendarGridCells, DaysSitUnderTheirWeekdayFromSunday) {
    const struct {
        QDate day;
        int cell;
    } cases[] = {
        {QDate(2006, 1, 1), 1},    // a month that starts on Sunday
        {QDate(2001, 3, 1), 5},    // Thursday
        {QDate(2001, 3, 31), 35},  //
        {QDate(2001, 12, 1), 7},   // Saturday
        {QDate(2001, 12, 31), 37}, // the sixth week
        {QDate(2015, 2, 28), 28},  // a February of exactly four weeks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::cellOfDay(c.day), c.cell) << c.day.toString().toStdString();
        EXPECT_EQ(calendar::dayAtCell(c.day, c.cell), c.day) << c.day.toString().toStdString();
    }
    // Cells before the 1st and after the last day belong to no day.
    EXPECT_FALSE(calendar::dayAtCell(QDate(2001, 3, 20), 4).isValid());
    // Cell 36 follows 31 March at cell 35; cell 4 above is the Wednesday before the 1st.
    EXPECT_FALSE(calendar::dayAtCell(QDate(2001, 3, 20), 36).isValid());
    // February 2015 starts on a Sunday and fills cells 1 to 28 exactly.
    EXPECT_FALSE(calendar::dayAtCell(QDate(2015, 2, 1), 29).isValid());
}

// Back subtracts the length of the month before and forward adds the length of the current month,
// so the day can drift. 31 January 2001 plus 31 days is 3 March, past a 28-day February, and 31
// March 2004 minus 29 days is 2 March.
TEST(CalendarMoves, PagesStepByTheLengthOfAMonth) {
    const struct {
        QDate from;
        QDate back;
        QDate forward;
    } cases[] = {
        {QDate(2001, 1, 31), QDate(2000, 12, 31), QDate(2001, 3, 3)},
        {QDate(2001, 3, 31), QDate(2001, 3, 3), QDate(2001, 5, 1)},
        {QDate(2004, 3, 31), QDate(2004, 3, 2), QDate(2004, 5, 1)},
        {QDate(2004, 2, 29), QDate(2004, 1, 29), QDate(2004, 3, 29)},
        {QDate(2001, 12, 15), QDate(2001, 11, 15), QDate(2002, 1, 15)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::pageBack(c.from), c.back) << c.from.toString().toStdString();
        EXPECT_EQ(calendar::pageForward(c.from), c.forward) << c.from.toString().toStdString();
    }
}

TEST(CalendarMoves, YearsKeepTheDayAndMonth) {
    EXPECT_EQ(calendar::yearForward(QDate(2003, 3, 10)), QDate(2004, 3, 10));
    EXPECT_EQ(calendar::yearBack(QDate(2004, 3, 10)), QDate(2003, 3, 10));
    EXPECT_EQ(calendar::yearForward(QDate(2003, 3, 1)), QDate(2004, 3, 1));
    // 29 February has no match in a common year, so both directions land on 28 February.
    EXPECT_EQ(calendar::yearForward(QDate(2004, 2, 29)), QDate(2005, 2, 28));
    EXPECT_EQ(calendar::yearBack(QDate(2004, 2, 29)), QDate(2003, 2, 28));
}

// Below means y is the field's bottom edge, 122. At y 700, 722 + 180 passes 800, so the popup's
// bottom meets the field's top at 700 − 180 = 520. x is pulled left until the right edge fits,
// 1000 − 200 = 800.
TEST(CalendarPlacement, UnderTheFieldAndOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QSize popup(200, 180);
    // Room below: directly under the field, left edges aligned.
    EXPECT_EQ(calendar::popupPosition(QRect(100, 100, 120, 22), popup, screen), QPoint(100, 122));
    // No room below: above the field.
    EXPECT_EQ(calendar::popupPosition(QRect(100, 700, 120, 22), popup, screen), QPoint(100, 520));
    // Near the right edge: moved left to stay on the screen.
    EXPECT_EQ(calendar::popupPosition(QRect(900, 100, 90, 22), popup, screen), QPoint(800, 122));
    // A screen that does not start at the origin.
    EXPECT_EQ(calendar::popupPosition(QRect(1900, 100, 90, 22), popup, QRect(1000, 0, 1000, 800)),
              QPoint(1800, 122));
}

// Arrows step a day or a week, PageUp and PageDown step like pageBack and pageForward, Home moves
// a year forward and End a year back.
TEST(CalendarPopup, KeysMoveTheSelectedDay) {
    const struct {
        Qt::Key key;
        QDate expected;
    } cases[] = {
        {Qt::Key_Left, QDate(2001, 1, 30)},    {Qt::Key_Right, QDate(2001, 2, 1)},
        {Qt::Key_Up, QDate(2001, 1, 24)},      {Qt::Key_Down, QDate(2001, 2, 7)},
        {Qt::Key_PageUp, QDate(2000, 12, 31)}, {Qt::Key_PageDown, QDate(2001, 3, 3)},
        {Qt::Key_Home, QDate(2002, 1, 31)},    {Qt::Key_End, QDate(2000, 1, 31)},
    };
    for (const auto& c : cases) {
        TfrmCalPop pop(QDate(2001, 1, 31), QDate(2026, 6, 15));
        QTest::keyClick(&pop, c.key);
        EXPECT_EQ(pop.selectedDate(), c.expected) << c.key;
        EXPECT_TRUE(pop.titleText().endsWith(c.expected.toString(" d, yyyy")));
    }
}

// Moves past year 1 or year 9999 leave the selection alone, and an invalid starting date falls
// back to the today argument.
TEST(CalendarPopup, StaysWithinTheYearsAFieldHolds) {
    TfrmCalPop first(QDate(1, 1, 1), QDate(2026, 6, 15));
    QTest::keyClick(&first, Qt::Key_Left);
    QTest::keyClick(&first, Qt::Key_End);
    EXPECT_EQ(first.selectedDate(), QDate(1, 1, 1));
    TfrmCalPop last(QDate(9999, 12, 31), QDate(2026, 6, 15));
    QTest::keyClick(&last, Qt::Key_PageDown);
    EXPECT_EQ(last.selectedDate(), QDate(9999, 12, 31));
    TfrmCalPop noDate(QDate(), QDate(2026, 6, 15));
    EXPECT_EQ(noDate.selectedDate(), QDate(2026, 6, 15));
}

TEST(CalendarPopup, EnterPicksAndEscapeCancels) {
    TfrmCalPop picked(QDate(2001, 1, 31), QDate(2026, 6, 15));
    QTest::keyClick(&picked, Qt::Key_Return);
    EXPECT_EQ(picked.result(), TfrmCalPop::Picked);
    TfrmCalPop cancelled(QDate(2001, 1, 31), QDate(2026, 6, 15));
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), TfrmCalPop::Cancelled);
}

// LeftButton is the button that changed and held is the set of buttons still down, so a release
// passes NoButton. sendEvent delivers before returning, so the next check already sees the effect.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press selects a day, and a move with the button held follows day cells but ignores cells
// outside the month. Only the release picks, even when it lands off the month.
TEST(CalendarPopup, DraggingFollowsTheDaysOfTheMonthAndReleasingPicks) {
    TfrmCalPop pop(QDate(2001, 3, 20), QDate(2026, 6, 15));
    TCalendarGrid* grid = pop.grid();
    grid->resize(grid->sizeHint());
    const auto cellOf = [&](int day) {
        return grid->cellRect(calendar::cellOfDay(QDate(2001, 3, day))).center();
    };
    // Cell 2 lies before the 1st of March 2001: pressing there selects nothing.
    sendMouse(grid, QEvent::MouseButtonPress, grid->cellRect(2).center(), Qt::LeftButton);
    sendMouse(grid, QEvent::MouseButtonRelease, grid->cellRect(2).center(), Qt::NoButton);
    EXPECT_EQ(pop.result(), TfrmCalPop::Cancelled);
    EXPECT_EQ(pop.selectedDate(), QDate(2001, 3, 20));

    sendMouse(grid, QEvent::MouseButtonPress, cellOf(8), Qt::LeftButton);
    EXPECT_EQ(pop.selectedDate(), QDate(2001, 3, 8));
    sendMouse(grid, QEvent::MouseMove, cellOf(16), Qt::LeftButton);
    EXPECT_EQ(pop.selectedDate(), QDate(2001, 3, 16));
    sendMouse(grid, QEvent::MouseMove, grid->cellRect(40).center(), Qt::LeftButton);
    EXPECT_EQ(pop.selectedDate(), QDate(2001, 3, 16));
    EXPECT_EQ(pop.result(), TfrmCalPop::Cancelled);
    sendMouse(grid, QEvent::MouseButtonRelease, grid->cellRect(40).center(), Qt::NoButton);
    EXPECT_EQ(pop.result(), TfrmCalPop::Picked);
    EXPECT_EQ(pop.selectedDate(), QDate(2001, 3, 16));
}

} // namespace
