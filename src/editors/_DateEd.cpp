#include "_DateEd.h"

#include "platform/Clock.h"
#include "platform/Locale.h"

#include <QRegularExpression>

namespace {

QString maskFor(TDateEdit::Format format, QChar separator) {
    const QString sep = QString('\\') + separator;
    switch (format) {
    case TDateEdit::YearMonthDay:
        return "9999" + sep + "99" + sep + "99;_";
    case TDateEdit::YearOnly:
        return "9999;_";
    default:
        return "99" + sep + "99" + sep + "9999;_";
    }
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
    setToolTip(tr("Date Field - Enter Date Here"));
    setDateFormat(MonthDayYear);
}

void TDateEdit::setDateFormat(Format format) {
    const QDate shown = isEmptyDate() ? QDate() : date();
    m_format = format;
    setInputMask(maskFor(format, platform::locale().dateSeparator));
    setDate(shown);
}

bool TDateEdit::isEmptyDate() const {
    for (QChar ch : text())
        if (ch.isDigit())
            return false;
    return true;
}

QDate TDateEdit::date() const {
    if (isEmptyDate())
        return {};
    const QDate parsed = parseDate(text(), m_format);
    return parsed.isValid() ? parsed : platform::currentClock().today();
}

void TDateEdit::setDate(const QDate& date) {
    if (!date.isValid()) {
        clear();
        return;
    }
    setText(formatDate(date, m_format, platform::locale().dateSeparator));
}

QString TDateEdit::formatDate(const QDate& date, Format format, QChar separator) {
    const QString day = QString("%1").arg(date.day(), 2, 10, QChar('0'));
    const QString month = QString("%1").arg(date.month(), 2, 10, QChar('0'));
    const QString year = QString("%1").arg(date.year(), 4, 10, QChar('0'));
    switch (format) {
    case DayMonthYear:
        return day + separator + month + separator + year;
    case YearMonthDay:
        return year + separator + month + separator + day;
    case YearOnly:
        return year;
    default:
        return month + separator + day + separator + year;
    }
}

QDate TDateEdit::parseDate(const QString& text, Format format) {
    const QStringList parts = text.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
    bool ok = true;
    auto number = [&](int i) { return i < parts.size() ? parts[i].toInt(&ok) : (ok = false, 0); };
    switch (format) {
    case YearOnly:
        return parts.size() == 1 ? QDate(number(0), 1, 1) : QDate();
    case DayMonthYear:
        return parts.size() == 3 ? QDate(number(2), number(1), number(0)) : QDate();
    case YearMonthDay:
        return parts.size() == 3 ? QDate(number(0), number(1), number(2)) : QDate();
    default:
        return parts.size() == 3 ? QDate(number(2), number(0), number(1)) : QDate();
    }
}
