/*
 * Reads the record table through its own shared cursor, one record at a time. It skips the records
 * the filter state excludes and adds each remaining one to a group. The group key is the group
 * column's text or, for a date column, its month. A value or quantity column outside the table's
 * columns counts as absent. The groups are returned sorted by name.
 */
#include "SummaryCollector.h"

#include "RecordStore.h"
#include "dbase/Cursor.h"

#include <charconv>

namespace summary {
namespace {

constexpr int kStatusColumn = 1;

// The status as a number: leading blanks, then digits; anything else is 0.
int statusOf(const dbase::Cursor& cursor) {
    const std::string text = cursor.text(kStatusColumn);
    const auto begin = text.find_first_not_of(' ');
    int status = 0;
    if (begin != std::string::npos)
        std::from_chars(text.data() + begin, text.data() + text.size(), status);
    return status;
}

// An unreadable status, read as 0, counts only under Reversed. Filter states other than Normal and
// Reversed count every record.
bool counts(store::FilterState filter, int status) {
    switch (filter) {
    case store::FilterState::Normal:
        return status > 1;
    case store::FilterState::Reversed:
        return status <= 1;
    default:
        return true;
    }
}

// A date's month as "yy/mm"; an empty date is an empty text.
std::string monthOf(const dbase::Cursor& cursor, int column) {
    const auto date = cursor.date(column);
    if (!date || date->size() < 6)
        return {};
    return date->substr(2, 2) + "/" + date->substr(4, 2);
}

} // namespace

SummaryGroups collectSummary(const std::filesystem::path& directory,
                             const std::string& tableFileName, store::FilterState filter,
                             const SummaryColumns& columns) {
    dbase::Cursor cursor(directory, tableFileName);
    cursor.open(dbase::OpenMode::Shared);
    const bool byMonth = cursor.columns().at(columns.group).kind == dbase::ColumnKind::Date;
    const bool hasValue = columns.value >= 0 && columns.value < cursor.columnCount();
    const bool hasQuantity = columns.quantity >= 0 && columns.quantity < cursor.columnCount();
    SummaryGroups groups;
    for (cursor.first(); cursor.hasRecord(); cursor.next()) {
        if (filter != store::FilterState::Off && !counts(filter, statusOf(cursor)))
            continue;
        const dbase::Decimal value =
            hasValue ? dbase::Decimal::fromField(cursor.numberText(columns.value))
                     : dbase::Decimal();
        std::int64_t count = 1;
        dbase::Decimal sum = value;
        // With a quantity column, count becomes the quantity rounded to a whole number and sum
        // becomes value times that count. A quantity of 4 at 2.50 adds 4 to the count and 10.00 to
        // the sum.
        if (hasQuantity) {
            // A quantity that cannot be read counts as 0.
            count = dbase::Decimal::fromField(cursor.numberText(columns.quantity))
                        .rounded(0)
                        .truncatedInteger();
            sum = times(value, count);
        }
        groups.add(byMonth ? monthOf(cursor, columns.group) : cursor.text(columns.group), count,
                   sum);
    }
    // The caller may sort again; this is only the order the groups arrive in.
    groups.sortBy(SummaryColumn::Name, Qt::AscendingOrder);
    return groups;
}

} // namespace summary
