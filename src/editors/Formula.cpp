/*
 * Evaluates a calculated field's formula in one pass from left to right. FormulaReader walks the
 * text and reads each operand as a literal number or as an "@n" reference that the OperandTexts
 * callback resolves. evaluateFormula alternates single operator characters with operands and folds
 * each pair into a running result through combine. Every result is checked by storable. Any
 * unreadable operand, unset field, division by zero or overflow ends evaluation with no value.
 */
#include "Formula.h"

#include "AmountText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

class FormulaReader {
public:
    // Only references are kept, so the formula and the callback must outlive the reader, as they
    // do within evaluateFormula.
    FormulaReader(const QString& formula, const OperandTexts& operands)
        : m_formula(formula), m_operands(operands) {}

    qsizetype remaining() const { return m_formula.size() - m_position; }
    // This does not check bounds; callers check remaining first.
    QChar nextCharacter() { return m_formula.at(m_position++); }

    std::optional<long double> operand() {
        if (remaining() == 0)
            return std::nullopt;
        if (m_formula.at(m_position) == '@')
            return fieldReference();
        return number();
    }

private:
    std::optional<long double> fieldReference() {
        ++m_position;
        // A bare "@" at the end, or "@" followed by anything other than 1 to 3, counts as 0 and
        // not as an error.
        if (remaining() == 0)
            return 0.0L;
        const QChar which = nextCharacter();
        if (which < '1' || which > '3')
            return 0.0L;
        const std::optional<QString> text = m_operands(which.digitValue());
        if (!text)
            return std::nullopt;
        return static_cast<long double>(signedAmount(*text));
    }

    std::optional<long double> number() {
        // The first character is taken whatever it is. For example, "12.5" reads "1" and then
        // "2.5", and "-3" passes "-3" to from_chars. A first character that from_chars rejects,
        // such as "a3", gives no value.
        const QChar first = nextCharacter();
        const bool negated = first == '~';
        // "~" itself is dropped, so "~3" parses "3" and is negated, while "~" alone leaves empty
        // text, which from_chars rejects.
        std::string text = negated ? std::string() : std::string(1, first.toLatin1());
        while (remaining() > 0 && isNumberCharacter(m_formula.at(m_position)))
            text += nextCharacter().toLatin1();
        long double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return negated ? -value : value;
    }

    static bool isNumberCharacter(QChar ch) { return (ch >= '0' && ch <= '9') || ch == '.'; }

    const QString& m_formula;
    const OperandTexts& m_operands;
    qsizetype m_position = 0;
};

// The total is stored in a numeric column, so it must fit a double.
std::optional<long double> storable(long double value) {
    // The test is written negated so that a NaN, which fails every comparison, is rejected along
    // with infinities and values beyond DBL_MAX.
    if (!(std::fabs(value) <= DBL_MAX))
        return std::nullopt;
    return value;
}

std::optional<long double> combine(long double left, QChar op, long double right) {
    long double result = 0;
    if (op == '+')
        result = left + right;
    else if (op == '-')
        result = left - right;
    else if (op == '*')
        result = left * right;
    else if (right == 0)
        return std::nullopt;
    else
        result = left / right;
    return storable(result);
}

bool isOperator(QChar ch) {
    return ch == '+' || ch == '-' || ch == '*' || ch == '/';
}

} // namespace

std::optional<long double> evaluateFormula(const QString& formula, const OperandTexts& operands) {
    FormulaReader reader(formula, operands);
    std::optional<long double> left = reader.operand();
    if (!left)
        return std::nullopt;
    if (reader.remaining() == 0)
        return storable(*left);
    long double result = 0;
    do {
        const QChar op = reader.nextCharacter();
        const std::optional<long double> right = reader.operand();
        if (!right)
            return std::nullopt;
        // With a character that is not an operator, result keeps its previous value and becomes
        // the next left operand, while the operand read after it is discarded.
        if (isOperator(op)) {
            const std::optional<long double> combined = combine(*left, op, *right);
            if (!combined)
                return std::nullopt;
            result = *combined;
        }
        left = result;
    } while (reader.remaining() >= 2);
    return result;
}
