#pragma once

#include "FieldModel.h"

#include <stdexcept>

namespace dbase {
class Cursor;
}

// Moving one field between its editor and its record-table column, by the field's kind.
namespace FieldStorage {

// A memo or picture that cannot be read or written; the card reports it and stops there.
class DamagedField : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void load(const FieldModel::Field& field, const dbase::Cursor& cursor, int column);
void store(const FieldModel::Field& field, dbase::Cursor& cursor, int column);
// After a successful post: pictures forget that they were changed.
void markStored(const FieldModel::Field& field);
void clear(const FieldModel::Field& field);
// Whether the editor shows something worth storing.
bool holdsValue(const FieldModel::Field& field);
// The text a required field is checked with: empty for an empty date mask.
bool isEmptyText(const FieldModel::Field& field);

QString displayText(const QString& text);

} // namespace FieldStorage
