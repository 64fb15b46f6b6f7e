/*
 * Maps the days of a month to the 42 cells of a Sunday-first grid and back, steps the selected day
 * by page and by year with plain QDate arithmetic, and places the pop-up on the screen.
 */
#include "CalendarMoves.h"

#include <algorithm>

namespace calendar {
namespace {

// Sunday 1 .. Saturday 7.
int sundayBasedWeekday(const QDate& day) {
    // QDate counts Monday as 1 through Sunday as 7; % 7 + 1 turns Sunday 7 into 1, Monday into 2
    // and Saturday 6 into 7.
    return day.dayOfWeek() % 7 + 1;
}

} // namespace

int cellOfDay(const QDate& day) {
    // In a month that starts on a Wednesday (4), day 1 is in cell 4 and day 10 is in cell 13.
    return sundayBasedWeekday(QDate(day.year(), day.month(), 1)) + day.day() - 1;
}

QDate dayAtCell(const QDate& month, int cell) {
    const QDate first(month.year(), month.month(), 1);
    const int day = cell - sundayBasedWeekday(first) + 1;
    if (day < 1 || day > first.daysInMonth())
        return {};
    return first.addDays(day - 1);
}

QDate pageBack(const QDate& selected) {
    const QDate previousMonth = QDate(selected.year(), selected.month(), 1).addDays(-1);
    // The step is the previous month's length: 15 March in a common year goes back 28 days to 15
    // February.
    return selected.addDays(-previousMonth.daysInMonth());
}

QDate pageForward(const QDate& selected) {
    return selected.addDays(selected.daysInMonth());
}

QDate yearForward(const QDate& selected) {
    return selected.addYears(1);
}

QDate yearBack(const QDate& selected) {
    return selected.addYears(-1);
}

bool isWithinRange(const QDate& day) {
    return day.isValid() && day.year() >= 1 && day.year() <= 9999;
}

QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& screen) {
    int top = field.bottom() + 1;
    // The pop-up moves above the field when its bottom would pass the screen's last row.
    if (top + popup.height() > screen.bottom() + 1)
        top = field.top() - popup.height();
    const int left = std::min(field.left(), screen.right() + 1 - popup.width());
    // The screen's left and top edges win when the pop-up is larger than the screen.
    return {std::max(left, screen.left()), std::max(top, screen.top())};
}

} // namespace calendar
