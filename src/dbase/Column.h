#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dbase {

enum class ColumnKind : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',   // text in the memo file
    Binary = 'B', // bytes in the memo file (pictures)
};

struct ColumnDef {
    std::string name; // upper case, at most 10 characters
    ColumnKind kind = ColumnKind::Character;
    int width = 0;
    int decimals = 0;
    int offset = 0; // of the field within the record, counting the deleted flag as byte 0

    bool isMemoBlock() const { return kind == ColumnKind::Memo || kind == ColumnKind::Binary; }
    bool isNumber() const { return kind == ColumnKind::Numeric || kind == ColumnKind::Float; }
};

// The index of the column named `name` (any letter case), or -1.
int findColumn(const std::vector<ColumnDef>& columns, std::string_view name);

// What an expression needs of the record it computes a key for.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The field's bytes as they lie in the .dbf record (blank-padded, width bytes).
    virtual std::string_view rawField(int column) const = 0;
    // The whole text of a memo column's memo ("" when the field has none).
    virtual std::string memoText(int column) const = 0;
};

} // namespace dbase
