#pragma once

#include "Decimal.h"
#include "KeyExpression.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbase {

// Numeric and date keys as a dBASE IV multiple-index file stores them.
//
// Numeric keys are 12 bytes of binary-coded decimal: the value is 0.d1 d2 ... dn times
// 10^E with d1 not 0 (n at most 20).
//   byte 0      0x34 + E
//   byte 1      n << 2 | 0x01, plus 0x80 for a negative value
//   bytes 2-11  the digits d1 .. dn packed two to a byte, high nibble first, zero-filled
// Zero has no digits: 0x34 0x01 and ten zero bytes.
//
// Date keys are the Julian day number as an IEEE double, least significant byte first.
// The empty date is day 0, so that it sorts before every real date.

constexpr int kNumericKeyLength = 12;
constexpr int kDateKeyLength = 8;

std::string encodeNumericKey(const Decimal& value);
// Keys of another length or with impossible digits are read as far as they make sense.
Decimal decodeNumericKey(std::string_view key);
// By value; keys from other writers need not be normalized.
int compareNumericKeys(std::string_view a, std::string_view b);

// `width` bytes that sort bytewise by value, for numbers whose text would not (negative
// numbers, numbers too wide for their decimals): a marker byte below the blank for negative
// values and above "9" for positive ones, an exponent byte, then packed decimal digits
// (nines' complement for negative values), cut to the width.
constexpr char kOrderedNegativeMark = '\x01';
constexpr char kOrderedPositiveMark = '\xFE';
void appendOrderedNumber(std::string& out, const Decimal& value, int width);

std::string encodeDateKey(std::int64_t julianDay);
double decodeDateKey(std::string_view key);
int compareDateKeys(std::string_view a, std::string_view b);

// The Julian day number of "YYYYMMDD" (years 1 to 9999, Gregorian calendar); 0 for blank
// text or "00000000" (the empty date); nullopt for anything else.
std::optional<std::int64_t> julianDayFromDateText(std::string_view text);
// "YYYYMMDD", or 8 blanks for the empty date and days outside the years 1 to 9999.
std::string dateTextFromJulianDay(std::int64_t julianDay);
// The same 8 characters written into `out`.
void writeDateText(std::int64_t julianDay, char* out);
// The Julian day number of a valid calendar date (no range checks).
std::int64_t julianDay(int year, int month, int day);
bool isValidDate(int year, int month, int day);

// A key as readable text, for reports and diagnostics: character keys as they are, numeric
// keys as decimal text, date keys as "YYYYMMDD" (blank for the empty date).
std::string keyText(KeyType type, std::string_view key);

} // namespace dbase
