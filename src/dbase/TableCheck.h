#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dbase {

struct CheckResult {
    std::uint32_t records = 0; // slots in the table, deleted ones included
    std::uint32_t liveRecords = 0;
    std::vector<std::string> problems; // empty when the files agree
};

// Checks a table's .dbf, .dbt and .mdx against each other: every memo pointer of a live
// record leads to a readable memo, and every live record is in every tag exactly once with
// the key its fields give, the entries in key order. A table that cannot be opened throws
// its DbError.
CheckResult checkTable(const std::filesystem::path& directory, const std::string& fileName);

} // namespace dbase
