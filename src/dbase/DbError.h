#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dbase {

// What went wrong, as far as the program's reaction depends on it: a damaged table is
// repaired, one in use by another station must never be.
enum class ErrorKind {
    NotFound,       // the table or one of its files does not exist
    Damaged,        // a file the engine does not understand: truncated, corrupt or foreign
    InUse,          // another cursor or station holds the table or the record
    InvalidRequest, // a wrong call: unknown column or tag, bad expression, key too long, no record
    Io,             // the system refused to read or write
};

const char* errorKindName(ErrorKind kind);

// The one exception type of the table engine.
class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, const std::string& message)
        : std::runtime_error(message), m_kind(kind) {}
    ErrorKind kind() const { return m_kind; }

private:
    ErrorKind m_kind;
};

// The error of one field, naming its record (0: a new record not stored yet) and column.
DbError fieldError(ErrorKind kind, std::uint32_t record, const std::string& column,
                   const std::string& what);

} // namespace dbase
