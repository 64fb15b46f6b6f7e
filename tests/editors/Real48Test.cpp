#include "Real48.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr long double kTwo40 = 1099511627776.0L; // the mantissa's 40 bits

// Where the 40-bit mantissa rounds differently from a double's 53 bits.
TEST(Real48, RoundsToFortyBitsOfMantissa) {
    // Between 2^41 and 2^42 the step is 4: 2^41 + 1 lies nearest to 2^41.
    EXPECT_EQ(roundToReal48(2 * kTwo40 + 1), 2 * kTwo40);
    EXPECT_EQ(roundToReal48(2 * kTwo40 + 3), 2 * kTwo40 + 4);
    // 200/3 lies in [64, 128), where the step is 2^-33: 200/3 × 2^33 = 572662306133.33...
    EXPECT_EQ(roundToReal48(200.0L / 3), std::ldexp(572662306133.0L, -33));
    EXPECT_EQ(roundToReal48(-200.0L / 3), -std::ldexp(572662306133.0L, -33));
    EXPECT_EQ(roundToReal48(1.0L), 1.0L);
    EXPECT_EQ(roundToReal48(0.0L), 0.0L);
}

TEST(Real48, RoundsHalvesAwayFromZeroAndCarriesIntoTheExponent) {
    // Above 2^40 the step is 2, so 2^40 + 1 is a half.
    EXPECT_EQ(roundToReal48(kTwo40 + 1), kTwo40 + 2);
    EXPECT_EQ(roundToReal48(-(kTwo40 + 1)), -(kTwo40 + 2));
    EXPECT_EQ(roundToReal48(kTwo40 - 0.25L), kTwo40);
}

TEST(Real48, HasNoValueAboveItsRangeAndZeroBelowIt) {
    EXPECT_TRUE(roundToReal48(1.7e38L).has_value());
    EXPECT_FALSE(roundToReal48(1.8e38L).has_value());
    EXPECT_FALSE(roundToReal48(-1.8e38L).has_value());
    EXPECT_FALSE(roundToReal48(INFINITY).has_value());
    EXPECT_FALSE(roundToReal48(NAN).has_value());
    EXPECT_EQ(roundToReal48(1e-40L), 0.0L);
    EXPECT_GT(*roundToReal48(3e-39L), 0.0L);
}

} // namespace
