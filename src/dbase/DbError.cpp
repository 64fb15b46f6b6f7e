/*
 * Turns error kinds into readable names and builds field errors whose message names the record, or
 * "The new record" when its number is 0, and the column.
 */
#include "DbError.h"

namespace dbase {

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::NotFound:
        return "not found";
    case ErrorKind::Damaged:
        return "damaged";
    case ErrorKind::InUse:
        return "in use";
    case ErrorKind::InvalidRequest:
        return "invalid request";
    case ErrorKind::Io:
        return "input/output error";
    }
    // Reached only for a value outside the listed kinds.
    return "error";
}

DbError fieldError(ErrorKind kind, std::uint32_t record, const std::string& column,
                   const std::string& what) {
    const std::string where = record == 0 ? "The new record" : "Record " + std::to_string(record);
    return DbError(kind, where + ", column " + column + ": " + what);
}

} // namespace dbase
