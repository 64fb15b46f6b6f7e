#pragma once

#include <QString>
#include <functional>
#include <optional>

// The text of operand field 1, 2 or 3; no value when that operand field is not set.
using OperandTexts = std::function<std::optional<QString>(int operand)>;

// Evaluates a calculated field's formula such as "@1*@2". An operand is "@1" to "@3" (the
// operand field's text read as an amount with its sign, an empty or unreadable text as 0; "@"
// with any other character is 0) or a number: one character of any kind followed by digits and ".",
// where a leading
// "~" negates it. Operators are "+", "-", "*" and "/", applied strictly from left to right;
// another character in an operator's place leaves the running result as it is. A single
// character after the last complete pair is ignored. A formula of one operand is worth that
// operand. No value when an operand cannot be read, an operand field is not set, a division
// is by zero or the result does not fit a double.
std::optional<long double> evaluateFormula(const QString& formula, const OperandTexts& operands);
