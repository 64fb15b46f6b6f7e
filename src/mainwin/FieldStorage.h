#pragma once

#include "FieldModel.h"

#include <QDate>
#include <optional>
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

// What the editors are filled from: the shown record itself, or the copy buffer or a template,
// whose values become the shown record's (pictures are then stored with it). A template's date
// field may hold the marker day that stands for "today".
enum class LoadMode { Record, Buffer, Template };
// The marker day (1899-12-31, day number 1) a template stores for "set to the system date".
QDate templateTodayMarker();

void load(const FieldModel::Field& field, const dbase::Cursor& cursor, int column,
          LoadMode mode = LoadMode::Record);
// Changes: an unchanged picture leaves its field as it is, so moving through records never
// rewrites pictures. Whole: every value is written, as a copy of the card into another
// table needs.
enum class StoreMode { Changes, Whole };

void store(const FieldModel::Field& field, dbase::Cursor& cursor, int column,
           StoreMode mode = StoreMode::Changes);
// What the editor shows, as a text to tell whether the user changed it since.
QString snapshot(const FieldModel::Field& field);
// The number an amount field writes; none for a field of another kind.
std::optional<double> amountToStore(const FieldModel::Field& field);

// The amounts a numeric column of `width` characters with `decimals` decimals can hold.
struct AmountLimits {
    double lowest = 0;
    double highest = 0;
    int width = 0;
    int decimals = 0;
    static AmountLimits of(int width, int decimals);
    bool holds(double value) const;
};

// After a successful post: pictures forget that they were changed.
void markStored(const FieldModel::Field& field);
void clear(const FieldModel::Field& field);
// Whether the editor shows something worth storing.
bool holdsValue(const FieldModel::Field& field);
// The text a required field is checked with: empty for an empty date mask.
bool isEmptyText(const FieldModel::Field& field);

QString displayText(const QString& text);

} // namespace FieldStorage
