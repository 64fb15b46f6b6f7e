/*
 * Runs the calculator's key state machine. press hands each key to digit entry, sign switching,
 * backspace or operator handling, and each of these edits the display string and the sign flag. In
 * Entering the display is a number being typed; in Result it is a finished value that the next
 * digit replaces; Error blocks every key except clear. applyOperator combines the pending
 * operator, the stored operand and the shown number, then keeps the new operator and the shown
 * result as the next operand. show and shownNumber pass every value through the 6-byte real
 * rounding.
 */
#include "CalculatorEngine.h"

#include "DisplayFormat.h"
#include "Real48.h"

#include <charconv>
#include <string>

namespace {

constexpr int kResultDecimals = 10;

bool isOperatorKey(QChar key) {
    return QStringLiteral("+-*/%=").contains(key);
}

// A result with up to ten decimals, trailing zeros and point removed.
QString trimmedDecimals(QString text) {
    // Text without a point, such as "1200", is returned as it is, so zeros in the integer part
    // survive.
    if (!text.contains('.'))
        return text;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

} // namespace

void CalculatorEngine::press(const QString& keys) {
    for (QChar key : keys)
        press(key);
}

void CalculatorEngine::press(QChar key) {
    key = key.toUpper();
    if (key == 'C') {
        clear();
        return;
    }
    if (m_state == State::Error)
        return;
    // The range check limits input to ASCII digits, because QChar::isDigit also accepts digits
    // from other scripts.
    if (key.isDigit() && key.unicode() < 0x80)
        appendDigit(key);
    else if (key == '.')
        appendPoint();
    else if (key == '\b')
        backspace();
    else if (key == '_')
        m_negative = !m_negative;
    else if (isOperatorKey(key))
        applyOperator(key);
}

QString CalculatorEngine::text() const {
    return m_negative ? "-" + m_display : m_display;
}

std::optional<long double> CalculatorEngine::result() const {
    if (m_state == State::Error)
        return std::nullopt;
    return shownNumber();
}

void CalculatorEngine::clear() {
    m_state = State::Result;
    m_display = "0";
    m_negative = false;
    m_pendingOperator = '=';
}

void CalculatorEngine::startNumber() {
    // The reset happens only while a result is shown, so the first digit after an operator or "="
    // starts a fresh number.
    if (m_state != State::Result)
        return;
    m_state = State::Entering;
    m_display = "0";
    m_negative = false;
}

void CalculatorEngine::appendDigit(QChar digit) {
    startNumber();
    // The lone "0" is replaced, so pressing "0" then "5" shows "5" rather than "05".
    if (m_display == "0")
        m_display.clear();
    if (m_display.size() < kDisplayLength)
        m_display += digit;
}

void CalculatorEngine::appendPoint() {
    startNumber();
    if (!m_display.contains('.') && m_display.size() < kDisplayLength)
        m_display += '.';
}

void CalculatorEngine::backspace() {
    startNumber();
    // Removing the last character leaves "0" rather than an empty display.
    if (m_display.size() == 1)
        m_display = "0";
    else
        m_display.chop(1);
}

void CalculatorEngine::applyOperator(QChar key) {
    // Two operators in a row only replace the pending operator, because the state is already
    // Result and nothing is computed.
    if (m_state == State::Entering) {
        m_state = State::Result;
        long double right = shownNumber();
        // With + or - pending, "200 + 10 %" makes the right side 20 and gives 220; with * or /
        // pending, 10 becomes 0.1, so "200 * 10 %" gives 20.
        if (key == '%') {
            if (m_pendingOperator == '+' || m_pendingOperator == '-')
                right = m_operand * right * 0.01L;
            else if (m_pendingOperator == '*' || m_pendingOperator == '/')
                right = right * 0.01L;
            const std::optional<long double> percent = roundToReal48(right);
            if (!percent) {
                fail();
                return;
            }
            right = *percent;
        }
        bool shown = true;
        if (m_pendingOperator == '+')
            shown = show(m_operand + right);
        else if (m_pendingOperator == '-')
            shown = show(m_operand - right);
        else if (m_pendingOperator == '*')
            shown = show(m_operand * right);
        else if (m_pendingOperator == '/')
            shown = right != 0 && show(m_operand / right);
        if (!shown) {
            fail();
            return;
        }
    }
    // After "=" the pending operator is "=", so the next operator only takes the display as its
    // operand.
    m_pendingOperator = key;
    m_operand = shownNumber();
}

bool CalculatorEngine::show(long double value) {
    const std::optional<long double> stored = roundToReal48(value);
    if (!stored)
        return false;
    // Ten decimals, or as many of them as the display has room for.
    for (int decimals = kResultDecimals; decimals >= 0; --decimals) {
        const QString digits = trimmedDecimals(fixedDecimalText(*stored, decimals));
        if (digits.size() <= kDisplayLength) {
            m_display = digits;
            // A value that trims to "0" is shown without the sign.
            m_negative = *stored < 0 && digits != "0";
            return true;
        }
    }
    return false;
}

void CalculatorEngine::fail() {
    m_state = State::Error;
    m_display = "Error";
    m_negative = false;
}

long double CalculatorEngine::shownNumber() const {
    const std::string digits = m_display.toStdString();
    long double value = 0;
    // On a display that parses to nothing, such as ".", from_chars leaves value at 0; a value that
    // cannot be rounded also gives 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const long double number = roundToReal48(value).value_or(0);
    return m_negative ? -number : number;
}
