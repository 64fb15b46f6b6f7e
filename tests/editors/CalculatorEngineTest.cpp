#include "CalculatorEngine.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* keys; // "\b" is Backspace, "_" switches the sign
    const char* shown;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << '"' << c.keys << '"';
}

class KeySequences : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySequences, ShowInTheField) {
    CalculatorEngine calculator;
    calculator.press(QString(GetParam().keys));
    EXPECT_EQ(calculator.text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, KeySequences,
    ::testing::Values(
        KeyCase{"", "0"}, KeyCase{"2+3=", "5"}, KeyCase{"2+3+", "5"}, KeyCase{"2+3+4=", "9"},
        KeyCase{"2-5=", "-3"}, KeyCase{"6/4=", "1.5"}, KeyCase{"2*3===", "6"},
        KeyCase{"2*3=*4=", "24"}, KeyCase{"2*3=+=", "6"},
        // Per cent after each operator.
        KeyCase{"200+10%", "220"}, KeyCase{"200-10%", "180"}, KeyCase{"200*10%", "20"},
        KeyCase{"200/10%", "2000"}, KeyCase{"10%", "10"}, KeyCase{"200+10%=", "220"},
        // Division by zero, and only C leaves the error.
        KeyCase{"1/0=", "Error"}, KeyCase{"1/0+", "Error"}, KeyCase{"1/0=5+_\b.", "Error"},
        KeyCase{"1/0=C", "0"}, KeyCase{"1/0=c7+1=", "8"},
        // Ten decimals at most.
        KeyCase{"1/3=", "0.3333333333"}, KeyCase{"2/3=", "0.6666666667"},
        // The 6-byte real shows: 200/3 is kept as 66.666666666627..., 2^41 + 1 as 2^41.
        KeyCase{"200/3=", "66.6666666666"}, KeyCase{"2199023255553+0=", "2199023255552"},
        // Too long for the 15-character display: fewer decimals, else Error. 1000000/7 is
        // kept as 599186285714 × 2^-22 = 142857.142857074737...
        KeyCase{"1000000/7=", "142857.14285707"}, KeyCase{"99999999*99999999=", "Error"},
        KeyCase{"999999999999999*999999999999999=", "Error"},
        KeyCase{"140737488355328+0=", "140737488355328"},
        // 999999999999999 is kept as 10^15, one digit too many.
        KeyCase{"999999999999999+0=", "Error"},
        // Typing.
        KeyCase{"1234567890123456", "123456789012345"}, KeyCase{"0007", "7"},
        KeyCase{"1..5", "1.5"}, KeyCase{".5", "0.5"}, KeyCase{"5\b", "0"}, KeyCase{"123\b", "12"},
        KeyCase{"2+3=\b", "0"}, KeyCase{"2+3=7", "7"},
        // Clear and clear-entry: C drops the pending operation, Backspace only the entry.
        KeyCase{"12+C", "0"}, KeyCase{"12+C3=", "3"}, KeyCase{"12+3\b\b4=", "16"},
        // Sign change, also of a result used as the next operand.
        KeyCase{"5_", "-5"}, KeyCase{"5_*2=", "-10"}, KeyCase{"3=_+1=", "-2"}, KeyCase{"5__", "5"},
        KeyCase{"2-5=_", "3"}, KeyCase{"x?", "0"}));

TEST(Calculator, ResultIsTheNumberShownWithItsSign) {
    CalculatorEngine calculator;
    calculator.press(QString("7.5_*2"));
    ASSERT_TRUE(calculator.result());
    EXPECT_EQ(*calculator.result(), 2.0L); // a pending operation is not carried out
    calculator.press(QString("="));
    EXPECT_EQ(*calculator.result(), -15.0L);
    calculator.press(QString("/0="));
    EXPECT_TRUE(calculator.isError());
    EXPECT_FALSE(calculator.result());
}

} // namespace
