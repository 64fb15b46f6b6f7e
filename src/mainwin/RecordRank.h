#pragma once

#include <optional>

namespace dbase {
class Cursor;
}

// The 1-based position of `record`'s record within `browse`'s set (its tag order and range),
// found by counting index keys instead of reading every record before it. Answers nothing when
// counting cannot tell (no text key, or the record is not in the set); the caller then walks.
std::optional<int> rankOfRecord(dbase::Cursor& browse, const dbase::Cursor& record);
