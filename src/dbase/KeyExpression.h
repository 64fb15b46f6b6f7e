#pragma once

#include "Column.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D' };

// A compiled dBASE key expression: field names, "+", "-", numeric constants, date constants
// such as {12/31/3099}, UPPER, SUBSTR, STR, DTOS and MLINE. Numbers are computed in exact
// decimal arithmetic, as dBASE does for numeric columns.
class KeyExpression {
public:
    // Throws DbError(InvalidRequest) for a syntax error, an unknown name or a type mismatch.
    static KeyExpression compile(std::string_view text, const std::vector<ColumnDef>& columns);

    const std::string& text() const;
    KeyType type() const;
    // Bytes of one key in the index: the character result's fixed width (at most 100;
    // longer is an InvalidRequest at compile time), 12 for numeric keys, 8 for date keys.
    int keyLength() const;

    // The record's key exactly as the .mdx stores it: character keys blank-padded to
    // keyLength(), numeric keys as 12-byte BCD, date keys as the 8-byte Julian day.
    std::string evaluate(const RecordSource& record) const;

    // A search value given by a caller (seek, range) as key bytes of this expression's type:
    // character values unpadded (they compare as prefixes), numbers parsed from decimal
    // text, dates from "YYYYMMDD". Throws DbError(InvalidRequest) for unreadable values.
    std::string searchKey(std::string_view value) const;

    KeyExpression(const KeyExpression&);
    KeyExpression& operator=(const KeyExpression&);
    KeyExpression(KeyExpression&&) noexcept;
    KeyExpression& operator=(KeyExpression&&) noexcept;
    ~KeyExpression();

    struct Node;

private:
    KeyExpression(std::string text, std::shared_ptr<const Node> root, KeyType type, int length);
    std::string m_text;
    std::shared_ptr<const Node> m_root;
    KeyType m_type = KeyType::Character;
    int m_keyLength = 0;
};

// The byte order of keys of a type, as the .mdx sorts them: character keys bytewise
// (unsigned), numeric BCD keys by value, date keys by the Julian day. Negative, zero or
// positive like memcmp.
int compareKeys(KeyType type, std::string_view a, std::string_view b);

} // namespace dbase
