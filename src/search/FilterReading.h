#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

// How the values typed into filter conditions, and the text fields they are compared with, are
// read as numbers and dates: with the locale's separators, in the program-wide filter date
// format, and with two-digit years in the current century.
class FilterReading {
public:
    FilterReading() = default;
    FilterReading(QChar decimalSeparator, QChar thousandsSeparator, QChar dateSeparator,
                  int dateFormat, QDate today);
    // The system's separators, today's date and `dateFormat` (a filter date format code).
    static FilterReading current(int dateFormat);

    // Every thousands separator removed, then a decimal number with the decimal separator,
    // an optional sign and exponent, and blanks around it; nothing when it is not a number.
    std::optional<double> number(std::string_view bytes) const;
    std::optional<double> number(const QString& value) const;
    // Day, month and year in the order of the filter date format, separated by the date
    // separator; a year-only format also takes a bare year, as 1 January of that year.
    std::optional<QDate> date(const QString& value) const;
    std::optional<QDate> date(std::string_view bytes) const;

    // What a value that is no date stands for: 1 January of the year 01 of this century.
    QDate noDate() const;

    bool operator==(const FilterReading&) const = default;

private:
    char m_decimal = '.';
    char m_thousands = ',';
    QChar m_dateSeparator = '/';
    int m_dateFormat = 0;
    QDate m_today = QDate(2000, 1, 1);
};
