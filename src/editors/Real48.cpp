/*
 * Rounds a long double to the nearest value the 6-byte real can hold. It splits the magnitude into
 * a 40-bit mantissa and a power of two, rounds the mantissa, then checks the biased exponent
 * against the type's range before putting the sign back.
 */
#include "Real48.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kMantissaBits = 40;
constexpr int kExponentBias = 129;
constexpr int kLargestExponent = 255;

} // namespace

std::optional<long double> roundToReal48(long double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0.0L;
    int exponent = 0;
    // fraction in [0.5, 1): the mantissa's leading bit is the hidden one.
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    const long double scaled = std::ldexp(fraction, kMantissaBits);
    auto mantissa = static_cast<std::uint64_t>(scaled);
    // Rounding half up on the magnitude gives half away from zero once the sign is restored at the
    // end.
    if (scaled - static_cast<long double>(mantissa) >= 0.5L)
        ++mantissa;
    // Rounding up from all ones, with a fraction just under 1, gives 2^40, one bit too many;
    // halving it to 2^39 and raising the exponent keeps the value.
    if (mantissa == (std::uint64_t{1} << kMantissaBits)) {
        mantissa >>= 1;
        ++exponent;
    }
    // The stored exponent of 1.f × 2^(exponent - 1).
    const int biased = exponent - 1 + kExponentBias;
    // Example: 1.0 gives fraction 0.5 and exponent 1, so biased is 129; biased 255 means exponent
    // 127.
    if (biased > kLargestExponent)
        return std::nullopt;
    if (biased < 1)
        return 0.0L;
    const long double magnitude =
        std::ldexp(static_cast<long double>(mantissa), exponent - kMantissaBits);
    return value < 0 ? -magnitude : magnitude;
}
