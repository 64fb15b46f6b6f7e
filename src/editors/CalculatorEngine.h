#pragma once

#include <QString>
#include <optional>

// The pocket calculator's keys and display, without a window. Every number it keeps (the
// operand, the number read from the display, each result) is rounded to the 6-byte real;
// arithmetic is done in extended precision.
class CalculatorEngine {
public:
    static constexpr int kDisplayLength = 15;

    CalculatorEngine() { clear(); }

    // Keys: "0" to "9", ".", "\b" (backspace), "_" (switch sign), "C" (clear, also "c"),
    // operators "+", "-", "*", "/", "%" and "=". Others are ignored, and so is every key but
    // "C" while the display shows "Error".
    void press(QChar key);
    void press(const QString& keys);

    // What the field shows: the display with "-" before it when the sign is on.
    QString text() const;
    bool isError() const { return m_state == State::Error; }
    // The number shown, sign included; none while the display shows "Error".
    std::optional<long double> result() const;

private:
    enum class State { Entering, Result, Error };

    void clear();
    void startNumber();
    void appendDigit(QChar digit);
    void appendPoint();
    void backspace();
    void applyOperator(QChar key);
    // Puts a result on the display; false (and the error state) when it cannot be shown.
    bool show(long double value);
    void fail();
    long double shownNumber() const;

    State m_state = State::Result;
    QString m_display;
    bool m_negative = false;
    QChar m_pendingOperator;
    long double m_operand = 0;
};
