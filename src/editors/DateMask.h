#pragma once

#include "DateFormats.h"

#include <QString>

// The text of a date field: every position of the date always shown, blanks as "_" and the
// separators in place, with a caret that never rests directly in front of a separator, so
// that typing after a group's last digit continues in the next group.
class DateMask {
public:
    static constexpr QChar kBlank = '_';

    explicit DateMask(const DateLayout& layout = DateLayout(), QChar separator = '/');

    const DateLayout& layout() const { return m_layout; }
    const QString& text() const { return m_text; }
    // The number of positions before the caret, 0 to the layout's length.
    int caret() const { return m_caret; }

    // Only blanks and separators.
    bool isEmpty() const;
    // All blanks; the caret stays.
    void clear();

    void typeDigit(QChar digit);
    void backspace();
    // Blanks the digit after the caret; the caret stays.
    void deleteForward();
    void home() { m_caret = 0; }
    void end() { m_caret = length(); }
    void left();
    void right();
    // Places the caret where a click left the line edit's cursor.
    void clickAt(int cursorPosition);

    // Every blank before the first digit of its group becomes "0" ("_5/_3/2001" is
    // "05/03/2001"); a group without digits stays blank. Answers whether anything changed.
    bool zeroFill();
    // The date the (zero-filled) mask holds; none for an empty mask or an impossible date.
    std::optional<QDate> toDate(const QDate& today) const;
    // Empty, or a date that exists.
    bool isValid(const QDate& today) const { return isEmpty() || toDate(today).has_value(); }

    // Takes a text of this layout: an empty text clears; otherwise the text must fit the
    // layout and be a valid date, or the mask keeps its text and this answers false. Any
    // non-digit at a separator position is taken as the separator.
    bool assign(const QString& text, const QDate& today);
    // Shows the same date in another layout (only the year under year-only, 1 January when
    // coming from it); a mask that holds no date stays empty.
    void changeLayout(const DateLayout& layout, QChar separator, const QDate& today);

private:
    int length() const { return m_layout.length(); }
    bool isSeparatorAt(int position) const { return m_layout.isSeparatorAt(position); }
    QString zeroFilled() const;
    // Keeps the caret within the mask and out of the place in front of a separator.
    void settleCaret();

    DateLayout m_layout;
    QChar m_separator;
    QString m_text;
    int m_caret = 0;
};
