#include "_Curred.h"

#include "platform/Locale.h"

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int TCurrencyEdit::decimals() const {
    const qsizetype point = m_displayFormat.indexOf('.');
    return point < 0 ? 0 : static_cast<int>(m_displayFormat.size() - point - 1);
}

double TCurrencyEdit::value() const {
    const auto& locale = platform::locale();
    QString digits;
    for (QChar ch : text()) {
        if (ch.isDigit() || ch == '-')
            digits += ch;
        else if (ch == locale.decimalSeparator)
            digits += '.';
    }
    return digits.toDouble();
}

void TCurrencyEdit::setValue(double value) {
    const auto& locale = platform::locale();
    QString shown = QString::number(qAbs(value), 'f', decimals());
    const qsizetype point = shown.indexOf('.');
    QString whole = point < 0 ? shown : shown.left(point);
    const QString fraction = point < 0 ? QString() : locale.decimalSeparator + shown.mid(point + 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, locale.thousandsSeparator);
    setText((value < 0 ? "-" : "") + whole + fraction);
}
