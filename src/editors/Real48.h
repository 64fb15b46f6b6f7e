#pragma once

#include <optional>

// The calculator keeps its numbers in the 6-byte real: a 40-bit mantissa (hidden leading bit
// included) and an 8-bit exponent biased by 129, so about 11 to 12 significant digits and a
// range of about 2.9e-39 to 1.7e38. Rounds to the nearest such number, halves away from zero;
// magnitudes below the range become 0; no value when the magnitude is above the range (or the
// value is not finite).
std::optional<long double> roundToReal48(long double value);
