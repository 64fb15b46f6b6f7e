/*
 * Tests evaluateFormula. A formula is worked strictly left to right. "@N" reads operand field N
 * through a callback that returns nullopt for a field that is not set. A number is read with a
 * point, while operand texts use the system separators from FixedLocale. The result is nullopt
 * when evaluation fails, and the table marks those cases with kFails.
 */
#include "Formula.h"

#include "FixedLocale.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// An empty optional, used in the table for cases where evaluation must fail.
const std::optional<double> kFails;

struct FormulaCase {
    const char* formula;
    // Texts of the operand fields; nullopt: that operand field is not set.
    std::optional<QString> field1, field2, field3;
    std::optional<double> expected;
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
    *os << c.formula;
}

class FormulaCases : public ::testing::TestWithParam<FormulaCase> {
protected:
    FixedLocale m_locale{'.', ','};
};

// The callback maps operand number N to the N-th field of the case.
TEST_P(FormulaCases, Evaluates) {
    const FormulaCase& c = GetParam();
    const std::optional<QString> fields[] = {c.field1, c.field2, c.field3};
    const std::optional<long double> result =
        evaluateFormula(c.formula, [&](int operand) { return fields[operand - 1]; });
    // Presence is asserted first, so *result and *c.expected are dereferenced only when both hold
    // a value. EXPECT_DOUBLE_EQ then allows a few units in the last place.
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
        EXPECT_DOUBLE_EQ(static_cast<double>(*result), *c.expected);
    }
}

// "1" followed by 200 zeros. Multiplying two of these must fail, and a later "*0" does not turn
// that failure into a result.
const QString kHugeAmount = "1" + QString(200, '0');

// An empty operand counts as 0 in a product but makes a division fail. An amount in parentheses is
// negative, "****" reads as 0, and grouped amounts such as "1,234.50" are accepted. A field that
// is not set fails when it is used in a product, as "@1*@3" shows.
INSTANTIATE_TEST_SUITE_P(
    Formula, FormulaCases,
    ::testing::Values(
        FormulaCase{"@1*@2", "3", "2.50", {}, 7.5}, FormulaCase{"@1*@2", "", "2.50", {}, 0},
        FormulaCase{"@1*@2", "1,234.50", "2", {}, 2469},
        // Operand amounts keep their sign, so a negative cost gives a negative total.
        FormulaCase{"@1*@2", "3", "-2.00", {}, -6}, FormulaCase{"@1*@2", "3", "(2.00)", {}, -6},
        FormulaCase{"@1*@2", "3", "****", {}, 0}, FormulaCase{"@1*~2", "4", {}, {}, -8},
        FormulaCase{"-2*@1", "3", {}, {}, -6}, FormulaCase{"10-@1", "4", {}, {}, 6},
        FormulaCase{"1.5*@1", "2", {}, {}, 3},
        // Strictly left to right: (1 + 2) * 3.
        FormulaCase{"@1+@2*@3", "1", "2", "3", 9}, FormulaCase{"@1/@2", "1", "4", {}, 0.25},
        // A single character after the last complete pair is ignored.
        FormulaCase{"@1*@2+", "3", "4", {}, 12}, FormulaCase{"@1+", "3", {}, {}, kFails},
        // An unknown operator keeps the running result, which starts at 0.
        FormulaCase{"@1x@2", "3", "4", {}, 0}, FormulaCase{"@1*@2x5", "3", "4", {}, 12},
        FormulaCase{"@4+2", {}, {}, {}, 2}, FormulaCase{"2*@", {}, {}, {}, 0},
        FormulaCase{"@1", "5", {}, {}, 5}, FormulaCase{"@1*@3", "3", "4", {}, kFails},
        FormulaCase{"@1*x5", "3", {}, {}, kFails}, FormulaCase{"@1*1.2.3", "3", {}, {}, kFails},
        FormulaCase{"@1*~", "3", {}, {}, kFails}, FormulaCase{"@1/@2", "1", "0", {}, kFails},
        FormulaCase{"@1/@2", "1", "", {}, kFails},
        FormulaCase{"@1*@2", kHugeAmount, kHugeAmount, {}, kFails},
        FormulaCase{"@1*@2*0", kHugeAmount, kHugeAmount, {}, kFails}));

// With ',' as the decimal mark, the operand "1.000,5" reads as 1000.5, while the literal 1.5 keeps
// its point. The product is therefore 1500.75.
TEST(Formula, ReadsOperandsWithTheSystemDecimalSeparatorAndNumbersWithAPoint) {
    FixedLocale locale(',', '.');
    const auto result = evaluateFormula("@1*1.5", [](int) { return QString("1.000,5"); });
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(static_cast<double>(*result), 1500.75);
}

} // namespace
