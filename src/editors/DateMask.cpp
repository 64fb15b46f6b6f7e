/*
 * Keeps a date field's fixed-width text and its caret in step with editing keys. Every edit writes
 * digits or blanks only at non-separator positions and moves the caret with the layout's separator
 * positions in mind. zeroFilled pads each group up to its first digit. toDate, assign and
 * changeLayout read dates through that padded text and the layout's read.
 */
#include "DateMask.h"

#include <algorithm>

namespace {

bool isDigit(QChar ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

DateMask::DateMask(const DateLayout& layout, QChar separator)
    : m_layout(layout), m_separator(separator), m_text(layout.emptyMask(separator)) {}

bool DateMask::isEmpty() const {
    for (QChar ch : m_text)
        if (isDigit(ch))
            return false;
    return true;
}

void DateMask::clear() {
    m_text = m_layout.emptyMask(m_separator);
}

void DateMask::typeDigit(QChar digit) {
    if (!isDigit(digit) || m_caret >= length())
        return;
    // The caret counts positions before it, so after the increment the digit goes to index m_caret
    // - 1; in "mm/dd/yyyy", typing two digits moves the caret to 2 and then on to 3, past the
    // separator.
    ++m_caret;
    m_text[m_caret - 1] = digit;
    if (isSeparatorAt(m_caret + 1))
        ++m_caret;
}

void DateMask::backspace() {
    if (m_caret < 1)
        return;
    // When the caret is just after a separator it steps over it first, so caret 3 in "12/__/____"
    // blanks the "2" and ends at 1.
    if (isSeparatorAt(m_caret))
        --m_caret;
    m_text[m_caret - 1] = kBlank;
    --m_caret;
}

void DateMask::deleteForward() {
    if (m_caret < length() && !isSeparatorAt(m_caret + 1))
        m_text[m_caret] = kBlank;
}

void DateMask::left() {
    if (m_caret == 0)
        return;
    --m_caret;
    // The caret never stops in front of a separator: in "mm/dd/yyyy", left from 3 lands on 1.
    if (isSeparatorAt(m_caret + 1))
        --m_caret;
}

void DateMask::right() {
    if (m_caret >= length())
        return;
    ++m_caret;
    if (isSeparatorAt(m_caret + 1))
        ++m_caret;
}

void DateMask::clickAt(int cursorPosition) {
    m_caret = cursorPosition;
    settleCaret();
}

void DateMask::settleCaret() {
    // After clamping, a caret in front of a separator moves back one, so a click at 2 in
    // "mm/dd/yyyy" settles at 1.
    m_caret = std::clamp(m_caret, 0, length());
    if (isSeparatorAt(m_caret + 1))
        --m_caret;
}

QString DateMask::zeroFilled() const {
    QString filled = m_text;
    for (int groupStart = 1; groupStart <= length();) {
        int groupEnd = groupStart; // the separator after the group, or one past the end
        // groupEnd stops at the next separator or at length() + 1, so the year group is included.
        while (groupEnd <= length() && !isSeparatorAt(groupEnd))
            ++groupEnd;
        int firstDigit = groupStart;
        // In "_5/_3/2001", the first group's first digit is at position 2, so position 1 becomes
        // "0"; blanks after a digit stay, so "5_" is left as it is and does not read as a number.
        while (firstDigit < groupEnd && !isDigit(filled[firstDigit - 1]))
            ++firstDigit;
        // A group without any digit has no first digit to fill up to: it stays blank.
        if (firstDigit < groupEnd)
            for (int position = groupStart; position < firstDigit; ++position)
                filled[position - 1] = '0';
        groupStart = groupEnd + 1;
    }
    return filled;
}

bool DateMask::zeroFill() {
    const QString filled = zeroFilled();
    if (filled == m_text)
        return false;
    m_text = filled;
    return true;
}

std::optional<QDate> DateMask::toDate(const QDate& today) const {
    if (isEmpty())
        return std::nullopt;
    return m_layout.read(zeroFilled(), m_separator, today);
}

bool DateMask::assign(const QString& text, const QDate& today) {
    if (text.isEmpty()) {
        clear();
        return true;
    }
    if (text.size() != length())
        return false;
    // The checks run on a fresh mask, so a refused text leaves the text and caret of this one
    // unchanged.
    DateMask candidate(m_layout, m_separator);
    for (int position = 1; position <= length(); ++position) {
        const QChar ch = text.at(position - 1);
        // A digit or blank at a separator position is refused, and so is any other character
        // elsewhere; only non-separator positions are copied, so the candidate keeps its own
        // separator.
        if (isSeparatorAt(position) ? (isDigit(ch) || ch == kBlank)
                                    : (!isDigit(ch) && ch != kBlank))
            return false;
        if (!isSeparatorAt(position))
            candidate.m_text[position - 1] = ch;
    }
    if (!candidate.isValid(today))
        return false;
    // The stored text is zero-filled, so an assigned "_5/_3/2001" is kept as "05/03/2001".
    candidate.zeroFill();
    m_text = candidate.m_text;
    settleCaret();
    return true;
}

void DateMask::changeLayout(const DateLayout& layout, QChar separator, const QDate& today) {
    // The date is read before the layout changes, because reading depends on the old layout and
    // separator.
    const std::optional<QDate> date = toDate(today);
    m_layout = layout;
    m_separator = separator;
    // A partial or impossible date gives no date, so such a mask loses its digits and becomes
    // empty.
    m_text = date ? layout.format(*date, separator) : layout.emptyMask(separator);
    settleCaret();
}
