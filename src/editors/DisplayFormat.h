#pragma once

#include <QString>

// Amounts as text, for finite values. Values are rounded the way the extended real is shown: first
// to 18 significant digits, then to the decimals asked for, halves away from zero.

// The magnitude of `value` with exactly `decimals` decimals and "." as the decimal point,
// e.g. "1234.50"; at least one digit before the point.
QString fixedDecimalText(long double value, int decimals);

struct NumberStyle {
    int decimals = 2;
    bool thousandsSeparators = true;
    int minimumIntegerDigits = 1;
};

// With the system's separators and a leading "-" for a negative value that does not round
// to zero.
QString formatNumber(long double value, const NumberStyle& style);

// A picture of the amount fields: "0" a digit that is always shown, "," anywhere turns on
// thousands separators, "." the decimal point, the "0"s after it the decimals; other
// characters are ignored. An empty picture shows the number in its shortest form.
class DisplayFormat {
public:
    explicit DisplayFormat(const QString& picture);

    int decimals() const { return m_style.decimals; }
    QString format(long double value) const;

private:
    bool m_general = false;
    NumberStyle m_style;
};
