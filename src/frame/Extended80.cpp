/*
 * Converts between long double and the ten-byte extended format by arithmetic with frexp and ldexp
 * rather than by copying memory. Encoding handles the special values first, then computes the
 * biased exponent and a 64-bit mantissa, and pack lays them out. Decoding reads the same layout
 * back.
 */
#include "Extended80.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kExponentBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Bytes 0 to 7 take the mantissa, lowest byte first; bytes 8 and 9 take the 15-bit exponent with
// the sign in the top bit.
Extended80Bytes pack(bool negative, int exponent, std::uint64_t mantissa) {
    Extended80Bytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    const unsigned signAndExponent = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
    bytes[8] = static_cast<std::uint8_t>(signAndExponent);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bytes;
}

} // namespace

Extended80Bytes encodeExtended80(long double value) {
    // The sign is read first, so negative zero and negative NaN keep it. NaN stores the integer
    // bit and the bit below it (a quiet NaN), and infinity stores the integer bit alone.
    const bool negative = std::signbit(value);
    if (std::isnan(value))
        return pack(negative, kMaxExponent, kIntegerBit | (kIntegerBit >> 1));
    if (std::isinf(value))
        return pack(negative, kMaxExponent, kIntegerBit);
    if (value == 0)
        return pack(negative, 0, 0);

    int binaryExponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &binaryExponent); // [0.5, 1)
    // frexp gives |value| = fraction * 2^binaryExponent, so the leading bit's power is
    // binaryExponent - 1. For 1.0 the fraction is 0.5 and binaryExponent is 1, which gives
    // exponent 16383 and shift 64. The mantissa is then 0.5 * 2^64 = 2^63, the integer bit alone.
    int exponent = binaryExponent - 1 + kExponentBias;
    // Too large for the format: stored as infinity with its sign.
    if (exponent >= kMaxExponent)
        return pack(negative, kMaxExponent, kIntegerBit);
    // Normal numbers keep the integer bit in bit 63; subnormal ones (exponent 0) shift right.
    const int shift = exponent > 0 ? 64 : 63 + exponent;
    if (exponent <= 0)
        exponent = 0;
    // With a shift below zero, fraction * 2^shift is under one half, which would round to zero
    // anyway.
    if (shift < 0)
        return pack(negative, 0, 0);
    long double scaled = std::round(std::ldexp(fraction, shift));
    // Only a long double wider than 64 mantissa bits can round up to 2^64.
    if (scaled >= std::ldexp(1.0L, 64)) {
        scaled = std::ldexp(scaled, -1);
        if (++exponent >= kMaxExponent)
            return pack(negative, kMaxExponent, kIntegerBit);
    }
    return pack(negative, exponent, static_cast<std::uint64_t>(scaled));
}

long double decodeExtended80(const Extended80Bytes& bytes) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const unsigned signAndExponent = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
    const bool negative = (signAndExponent & 0x8000u) != 0;
    const int exponent = static_cast<int>(signAndExponent & 0x7FFFu);

    long double magnitude;
    if (exponent == kMaxExponent) {
        // Shifting out the integer bit makes infinity the case of an all-zero fraction, whatever
        // that bit holds.
        const bool infinite = (mantissa << 1) == 0;
        magnitude = infinite ? std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Subnormals use the exponent of the smallest normal number.
        const int unbiased = (exponent == 0 ? 1 : exponent) - kExponentBias - 63;
        // The value is mantissa * 2^(exponent - 16383 - 63); exponent 16383 with mantissa 2^63
        // gives 1.
        magnitude = std::ldexp(static_cast<long double>(mantissa), unbiased);
    }
    return negative ? -magnitude : magnitude;
}
