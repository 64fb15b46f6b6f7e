#pragma once

#include "SummaryGroups.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace store {
enum class FilterState : std::uint8_t;
}

namespace summary {

// The columns of the record table that a summary reads.
struct SummaryColumns {
    int group = 0;
    // The column added up; -1 when there is none (every sum stays 0).
    int value = -1;
    // -1: each record counts once and adds its value; else it counts its quantity and adds
    // quantity times value.
    int quantity = -1;
};

// Groups the records of the record table `tableFileName` in `directory` through a cursor of its
// own, in the table's stored order, whatever order or letter the window shows. The filter state
// decides which records count: Normal those whose status is above 1, Reversed those at 1 or
// below, Off every record. Dates group by month as "yy/mm". The groups come sorted by name.
// Throws dbase::DbError.
SummaryGroups collectSummary(const std::filesystem::path& directory,
                             const std::string& tableFileName, store::FilterState filter,
                             const SummaryColumns& columns);

} // namespace summary
