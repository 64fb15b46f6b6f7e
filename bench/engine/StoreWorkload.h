#pragma once

#include "SampleInventory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What a pass over the name tag saw: the records, the bytes of their names, their costs in
// cents, and a fingerprint of the order of their record numbers, so that two stores can be
// shown to agree.
struct ScanResult {
    std::uint64_t records = 0;
    std::uint64_t nameBytes = 0;
    std::int64_t costCents = 0;
    std::uint64_t orderFingerprint = 14695981039346656037ULL;

    void add(double recordNumber, std::size_t nameLength, double cost);
    bool operator==(const ScanResult&) const = default;
};

// The operations the benchmark times, as one store carries them out on the record table with
// a tag on UPPER(ITEMNAME) and one on the cost.
class StoreWorkload {
public:
    virtual ~StoreWorkload() = default;

    // An empty table with both tags, replacing any earlier one.
    virtual void create() = 0;
    virtual void append(const std::vector<SampleRecord>& records) = 0;
    // A second tag on UPPER(ITEMNAME), built over the whole table; dropped again afterwards.
    virtual void addNameTagCopy() = 0;
    virtual void dropNameTagCopy() = 0;
    // Every record in name order, reading its record number, name and cost.
    virtual ScanResult scanByName() = 0;
    // Finds each upper-case name on the name tag and reads the record number found; answers
    // the sum of those numbers (0 for a name not found).
    virtual std::uint64_t seek(const std::vector<std::string>& upperNames) = 0;
    // For each letter A to Z the records whose upper-case name starts with it, counted as the
    // program counts a letter range.
    virtual std::vector<std::uint64_t> countLetterRanges() = 0;
};

// The key range the program applies for a letter: from the letter to the letter followed by
// 0xFF, opened out to "\x01" below A and "\xFF" above Z.
struct LetterRange {
    std::string start;
    std::string end;
};
std::vector<LetterRange> letterRanges();

} // namespace bench
