/*
 * Maps date layouts to format codes and pattern strings through one table of seven entries, which
 * a DateLayout indexes, and formats and reads dates in those layouts. Patterns from the system are
 * normalised until they can match a table entry exactly. Reading splits the text at the separator,
 * turns each group into a number and orders the numbers by the layout. Short years are then taken
 * in today's century. readFilterDate applies the same reading to filter values, choosing the order
 * by its own code.
 */
#include "DateFormats.h"

#include <QStringList>
#include <array>

namespace {

struct LayoutEntry {
    const char* pattern;
    DateOrder order;
    bool twoDigitYear;
    int code;
};

// The first four are the format codes 0 to 3, in that order.
constexpr std::array<LayoutEntry, 7> kLayouts{{
    {"mm/dd/yyyy", DateOrder::MonthDayYear, false, 0},
    {"dd/mm/yyyy", DateOrder::DayMonthYear, false, 1},
    {"yyyy/mm/dd", DateOrder::YearMonthDay, false, 2},
    {"yyyy", DateOrder::YearOnly, false, 3},
    {"mm/dd/yy", DateOrder::MonthDayYear, true, 0},
    {"dd/mm/yy", DateOrder::DayMonthYear, true, 1},
    {"yy/mm/dd", DateOrder::YearMonthDay, true, 2},
}};

// fromCode accepts only indices below this, so a code never selects a two-digit-year layout.
constexpr int kCodeCount = 4;

// "m-d-yyyy" becomes "m/d/yyyy", then "mm/d/yyyy" by the first doubling and "mm/dd/yyyy" by the
// second.
QString normalisedPattern(const QString& pattern) {
    QString normal = pattern.left(DateLayout::kMaxPatternLength);
    for (QChar& ch : normal)
        if (!ch.isLetter())
            ch = '/';
    if (normal.size() >= 2 && normal.at(1) == '/')
        normal.insert(0, normal.at(0));
    // The first doubling shifts the text by one, so this test sees the second group's end at
    // position 4; at(3) being 'y' means a four-letter year group, which is not doubled.
    if (normal.size() >= 5 && normal.at(4) == '/' && normal.at(3) != 'y')
        normal.insert(3, normal.at(3));
    return normal;
}

std::optional<int> number(const QString& part) {
    const QString digits = part.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Checking each character rejects signs such as "+5" or "-5" that toInt would accept, as well
    // as blanks like "_".
    for (QChar ch : digits)
        if (ch < '0' || ch > '9')
            return std::nullopt;
    bool ok = false;
    // With only digits present, ok is false only when a long digit string overflows int.
    const int value = digits.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString twoDigits(int value) {
    return QString("%1").arg(value, 2, 10, QChar('0'));
}

} // namespace

DateLayout DateLayout::fromCode(int code) {
    // Out-of-range codes fall back to index 0.
    return DateLayout(code >= 0 && code < kCodeCount ? code : 0);
}

DateLayout DateLayout::fromPattern(const QString& pattern) {
    const QString normal = normalisedPattern(pattern);
    // The table index becomes the layout, so the two-digit-year layouts get indices 4 to 6.
    for (std::size_t i = 0; i < kLayouts.size(); ++i)
        if (normal == QLatin1String(kLayouts[i].pattern))
            return DateLayout(static_cast<int>(i));
    return DateLayout();
}

QString DateLayout::pattern() const {
    return QString::fromLatin1(kLayouts[m_index].pattern);
}

int DateLayout::code() const {
    return kLayouts[m_index].code;
}

DateOrder DateLayout::order() const {
    return kLayouts[m_index].order;
}

bool DateLayout::twoDigitYear() const {
    return kLayouts[m_index].twoDigitYear;
}

int DateLayout::length() const {
    return static_cast<int>(qstrlen(kLayouts[m_index].pattern));
}

bool DateLayout::isSeparatorAt(int position) const {
    // Positions are 1-based: in "mm/dd/yyyy" the separators sit at 3 and 6.
    return position >= 1 && position <= length() && kLayouts[m_index].pattern[position - 1] == '/';
}

QString DateLayout::emptyMask(QChar separator) const {
    QString mask(length(), '_');
    for (int position = 1; position <= length(); ++position)
        if (isSeparatorAt(position))
            mask[position - 1] = separator;
    return mask;
}

QString DateLayout::format(const QDate& date, QChar separator) const {
    if (!date.isValid())
        return {};
    // 2005 gives "05" in two digits; the four-digit form pads, so year 987 gives "0987".
    const QString year = twoDigitYear() ? twoDigits(date.year() % 100)
                                        : QString("%1").arg(date.year(), 4, 10, QChar('0'));
    const QString month = twoDigits(date.month());
    const QString day = twoDigits(date.day());
    switch (order()) {
    case DateOrder::DayMonthYear:
        return day + separator + month + separator + year;
    case DateOrder::YearMonthDay:
        return year + separator + month + separator + day;
    case DateOrder::YearOnly:
        return year;
    case DateOrder::MonthDayYear:
        break;
    }
    return month + separator + day + separator + year;
}

std::optional<QDate> DateLayout::read(const QString& text, QChar separator,
                                      const QDate& today) const {
    // The text is placed after "01", "01" and two separators and read day/month/year, so "2001"
    // becomes 1 January 2001.
    if (order() == DateOrder::YearOnly)
        return readDate(QString("01") + separator + "01" + separator + text,
                        DateOrder::DayMonthYear, separator, today);
    return readDate(text, order(), separator, today);
}

std::optional<QDate> readDate(const QString& text, DateOrder order, QChar separator,
                              const QDate& today) {
    const QStringList parts = text.split(separator);
    // A text with the wrong number of separators, such as "1/2", is refused.
    if (parts.size() != 3)
        return std::nullopt;
    std::array<std::optional<int>, 3> numbers{number(parts[0]), number(parts[1]), number(parts[2])};
    for (const auto& n : numbers)
        if (!n)
            return std::nullopt;
    int day = 0, month = 0, year = 0;
    switch (order) {
    case DateOrder::DayMonthYear:
        day = *numbers[0], month = *numbers[1], year = *numbers[2];
        break;
    case DateOrder::YearMonthDay:
        year = *numbers[0], month = *numbers[1], day = *numbers[2];
        break;
    case DateOrder::MonthDayYear:
    case DateOrder::YearOnly:
        month = *numbers[0], day = *numbers[1], year = *numbers[2];
        break;
    }
    // The value decides, not the digit count: "05" or "0005" read in 2024 gives 2005.
    if (year <= 99)
        year += today.year() / 100 * 100;
    // QDate::isValid rejects days such as 31 April or 29 February of a common year.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QDate> readFilterDate(const QString& value, int filterFormatCode, QChar separator,
                                    const QDate& today) {
    // Only codes 1 and 2 choose another order; every other code, 3 included, reads month/day/year.
    switch (filterFormatCode) {
    case 1:
        return readDate(value, DateOrder::DayMonthYear, separator, today);
    case 2:
        return readDate(value, DateOrder::YearMonthDay, separator, today);
    default:
        return readDate(value, DateOrder::MonthDayYear, separator, today);
    }
}
