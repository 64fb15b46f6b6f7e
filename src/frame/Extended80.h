#pragma once

#include <array>
#include <cstdint>

// The 80-bit extended float of settings files: 64-bit mantissa with an explicit integer bit,
// 15-bit exponent biased by 16383, sign, little-endian. Converted arithmetically so that the
// bytes are the same whatever the processor's own long double is.
using Extended80Bytes = std::array<std::uint8_t, 10>;

Extended80Bytes encodeExtended80(long double value);
long double decodeExtended80(const Extended80Bytes& bytes);
