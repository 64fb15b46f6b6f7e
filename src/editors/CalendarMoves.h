#pragma once

#include <QDate>
#include <QRect>

// The month grid of the calendar pop-up and the moves of its selected day.
namespace calendar {

constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr int kCells = kColumns * kRows;

// The cell, 1 to 42 row by row, of a day in its month's grid of weeks starting on Sunday.
int cellOfDay(const QDate& day);
// The day of `month`'s month in a cell; a null date for the cells outside the month.
QDate dayAtCell(const QDate& month, int cell);

// Page Up and Page Down step by the length of the previous or of the selected month, so that
// 31 January steps on to 3 March in a common year.
QDate pageBack(const QDate& selected);
QDate pageForward(const QDate& selected);
// Home and End: the same day a year on or back; 29 February becomes 28 February.
QDate yearForward(const QDate& selected);
QDate yearBack(const QDate& selected);

// The years a date field can hold.
bool isWithinRange(const QDate& day);

// Directly under the field, or above it where the screen ends below; the left edges aligned
// unless the pop-up would run off the right of the screen.
QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& screen);

} // namespace calendar
