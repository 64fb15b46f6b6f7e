/*
 * Parses a ValidChars set into a list of character ranges. TFilterEdit uses that list to refuse
 * typed characters that fall outside the set, and to strip them from its current text when a new
 * set is given.
 */
#include "_FiltEd.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>

namespace {

// Reads one character of a set at `at`, in single quotes or bare, before `end`.
std::optional<QChar> setCharacter(const QString& set, qsizetype& at, qsizetype end) {
    if (at >= end)
        return std::nullopt;
    if (set.at(at) == '\'') {
        // A quoted character takes exactly three positions, 'x'. A quote whose closing quote is
        // not two places later, or that would reach the closing bracket, fails the whole parse.
        if (at + 2 >= end || set.at(at + 2) != '\'')
            return std::nullopt;
        const QChar ch = set.at(at + 1);
        at += 3;
        return ch;
    }
    return set.at(at++);
}

} // namespace

ValidCharSet ValidCharSet::parse(const QString& set) {
    ValidCharSet parsed;
    const QString text = set.trimmed();
    // Every malformed set returns a default set with no ranges, which allows every character.
    if (text.size() < 2 || !text.startsWith('[') || !text.endsWith(']'))
        return {};
    qsizetype at = 1;
    const qsizetype end = text.size() - 1;
    while (at < end) {
        const std::optional<QChar> low = setCharacter(text, at, end);
        if (!low)
            return {};
        QChar high = *low;
        // For "[a..c,'0']" this gives the ranges (a, c) and (0, 0). A single character is stored
        // as a range from itself to itself.
        if (text.mid(at, 2) == "..") {
            at += 2;
            const std::optional<QChar> upper = setCharacter(text, at, end);
            if (!upper)
                return {};
            high = *upper;
        }
        parsed.m_ranges.emplace_back(*low, high);
        // After an item only a comma or the closing bracket may follow; a comma just before "]"
        // simply ends the loop.
        if (at < end) {
            if (text.at(at) != ',')
                return {};
            ++at;
        }
    }
    return parsed;
}

bool ValidCharSet::allows(QChar ch) const {
    if (allowsAll())
        return true;
    // Characters compare by code unit, so a range written high to low, such as z..a, allows
    // nothing.
    for (const auto& [low, high] : m_ranges)
        if (ch >= low && ch <= high)
            return true;
    return false;
}

QString ValidCharSet::filtered(const QString& text) const {
    QString kept;
    for (const QChar ch : text)
        if (allows(ch))
            kept += ch;
    return kept;
}

TFilterEdit::TFilterEdit(QWidget* parent) : QLineEdit(parent) {
    resize(120, 22);
}

void TFilterEdit::setValidChars(const QString& set) {
    m_validChars = set;
    m_set = ValidCharSet::parse(set);
    const QString kept = m_set.filtered(text());
    if (kept != text())
        setText(kept);
}

void TFilterEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Control characters below 32 and Ctrl or Alt combinations go on to QLineEdit unchecked, so
    // editing keys and shortcuts keep working.
    const bool character = !typed.isEmpty() && typed.at(0).unicode() >= 32 &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character && m_set.filtered(typed) != typed) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
