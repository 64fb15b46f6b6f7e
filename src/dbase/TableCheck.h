#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dbase {

struct CheckResult {
    std::uint32_t records = 0; // slots in the table, deleted ones included
    std::uint32_t liveRecords = 0;
    std::uint32_t damagedRecords = 0;  // whose deleted flag is neither blank nor "*"
    std::vector<std::string> problems; // empty when the files agree
};

// Checks a table's .dbf, .dbt and .mdx against each other and reports everything a cursor
// would refuse: deleted flags, number and date fields that do not read, memo pointers that
// lead nowhere, memo blocks that two records share (changing one would change the other),
// and index entries that are missing, extra, out of order or carry a wrong key (a UNIQUE tag
// holds one entry per key). A damaged, missing or stale index is a problem, not an error.
// Nothing is written. A table that cannot be opened throws its DbError.
CheckResult checkTable(const std::filesystem::path& directory, const std::string& fileName);

} // namespace dbase
