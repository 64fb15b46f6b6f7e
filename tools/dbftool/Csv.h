#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// Comma-separated values: fields quoted with '"' when they hold a comma, a quote or a line
// break, quotes doubled inside.
namespace csv {

std::string field(const std::string& value);
std::string line(const std::vector<std::string>& values);
// The next record (which may span lines inside quotes); nothing at the end of the input.
// Throws std::runtime_error for a quote that is never closed.
std::optional<std::vector<std::string>> readRecord(std::istream& in);

} // namespace csv
