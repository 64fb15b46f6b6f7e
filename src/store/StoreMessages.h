#pragma once

namespace store {

// Why a command that needs the record table to itself could not run.
inline constexpr const char* kExclusiveUseText =
    "Database may be used by someone else - this function requires Exclusive Database Use.";

} // namespace store
