#include "StoreWorkload.h"

#include <cmath>

namespace bench {

void ScanResult::add(double recordNumber, std::size_t nameLength, double cost) {
    ++records;
    nameBytes += nameLength;
    costCents += std::llround(cost * 100);
    // FNV-1a over the record numbers: the same records in the same order give the same value.
    auto number = static_cast<std::uint64_t>(recordNumber);
    for (int i = 0; i < 4; ++i, number >>= 8) {
        orderFingerprint ^= number & 0xFF;
        orderFingerprint *= 1099511628211ULL;
    }
}

std::vector<LetterRange> letterRanges() {
    std::vector<LetterRange> ranges;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        ranges.push_back({letter == 'A' ? std::string("\x01") : std::string(1, letter),
                          letter == 'Z' ? std::string("\xFF") : std::string(1, letter) + "\xFF"});
    return ranges;
}

} // namespace bench
