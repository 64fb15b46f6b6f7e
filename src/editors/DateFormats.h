#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The order in which the numbers of a date are written.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay, YearOnly };

// One of the seven layouts a date field shows: "mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd",
// "yyyy" (the format codes 0 to 3 of date.dat) and "mm/dd/yy", "dd/mm/yy", "yy/mm/dd", which
// only the system's short date format brings. "/" stands for the date separator.
class DateLayout {
public:
    static constexpr int kMaxPatternLength = 10;

    DateLayout() = default; // "mm/dd/yyyy"

    // Codes outside 0..3 (a damaged date.dat) give month/day/year.
    static DateLayout fromCode(int code);
    // Cut to 10 characters, every non-letter made "/", a single leading letter of the first
    // and second group doubled ("m/d/yyyy" is "mm/dd/yyyy"); the result is compared exactly,
    // letter case included, and anything that is none of the seven gives "mm/dd/yyyy".
    static DateLayout fromPattern(const QString& pattern);

    QString pattern() const;
    // The format code the layout counts as: the two-digit-year layouts count as their
    // four-digit relatives.
    int code() const;
    DateOrder order() const;
    bool twoDigitYear() const;
    int length() const;
    // 1-based, as the caret rules count positions.
    bool isSeparatorAt(int position) const;
    QString emptyMask(QChar separator) const;

    // Two-digit day and month, the year in four digits (two in the two-digit-year layouts);
    // an invalid date gives an empty text.
    QString format(const QDate& date, QChar separator) const;
    // Reads a text written in this layout; the year-only layout reads as 1 January.
    std::optional<QDate> read(const QString& text, QChar separator, const QDate& today) const;

    bool operator==(const DateLayout& other) const = default;

private:
    explicit DateLayout(int index) : m_index(index) {}
    int m_index = 0;
};

// Three numbers separated by `separator`, in the given order (the year-only order reads as
// month/day/year). A year of 99 or less, however many digits were typed, is taken in the
// century of `today`; the date must exist in the years 1 to 9999.
std::optional<QDate> readDate(const QString& text, DateOrder order, QChar separator,
                              const QDate& today);

// A filter condition's value read as a date in the program-wide filter date format
// (code 0 month/day/year, 1 day/month/year, 2 year/month/day, anything else month/day/year).
std::optional<QDate> readFilterDate(const QString& value, int filterFormatCode, QChar separator,
                                    const QDate& today);
