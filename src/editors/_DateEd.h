#pragma once

#include <QDate>
#include <QLineEdit>

// A date typed through a mask in the field's own date format.
class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // The field's date formats: 0 month/day/year, 1 day/month/year, 2 year/month/day, 3 year.
    enum Format { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2, YearOnly = 3 };

    explicit TDateEdit(QWidget* parent = nullptr);

    Format dateFormat() const { return m_format; }
    void setDateFormat(Format format);

    // Only blanks and separators: no date.
    bool isEmptyDate() const;
    // The date shown; no date for an empty mask, today for a text that is no date.
    QDate date() const;
    void setDate(const QDate& date); // a null date clears the editor

    static QString formatDate(const QDate& date, Format format, QChar separator);
    static QDate parseDate(const QString& text, Format format);

private:
    Format m_format = MonthDayYear;
};
