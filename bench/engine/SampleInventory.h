#pragma once

#include "dbase/Column.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bench {

// One field value as both stores receive it: nothing (left blank), text (character, date
// "YYYYMMDD" and memo columns) or a number.
using FieldValue = std::variant<std::monostate, std::string, double>;

// A record in the order of the layout's columns.
using SampleRecord = std::vector<FieldValue>;

// A deterministic inventory of plausible items for the record table's layout: names with
// every initial letter in uneven shares, costs with cents (a few negative credits), dates,
// quantities and a short note on some records. The same seed gives the same records.
class SampleInventory {
public:
    SampleInventory(const std::vector<dbase::ColumnDef>& columns, int count,
                    std::uint64_t seed = 20240611);

    const std::vector<SampleRecord>& records() const { return m_records; }
    // The item names as the upper-case key of the name tag sees them.
    std::vector<std::string> upperNames() const;
    int nameColumn() const { return m_nameColumn; }
    int costColumn() const { return m_costColumn; }
    int recnoColumn() const { return m_recnoColumn; }

private:
    std::vector<SampleRecord> m_records;
    int m_nameColumn = -1;
    int m_costColumn = -1;
    int m_recnoColumn = -1;
};

// A small, fast generator whose sequence does not depend on the standard library.
class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // Uniform in [0, bound).
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

private:
    std::uint64_t m_state;
};

} // namespace bench
