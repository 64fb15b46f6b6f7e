/*
 * Maintains the lookup list tables that belong to a record table's fields. rebuildLists opens the
 * record table once and, for each field, makes sure its list exists and then walks every record. A
 * value is appended when the list's "IDX" tag finds no key for it. Keys are computed with that
 * tag's own expression on a one-value ValueRecord. packLists packs each existing list. A failure
 * in either pass is reported per list, and the next list is still processed.
 */
#include "ListMaintenance.h"

#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/KeyExpression.h"
#include "dbase/TableOps.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"

#include <optional>

namespace lookup {
namespace fs = std::filesystem;

namespace {

const char* const kIndexTag = "IDX";
constexpr int kValueColumn = 0;

// A record that holds only `value` in its first column, for computing the value's key.
class ValueRecord : public dbase::RecordSource {
public:
    // Every column is blank-padded to its width. The value is copied into the first column and cut
    // at that column's width, so the key matches what a stored row of that value would hold.
    ValueRecord(const std::vector<dbase::ColumnDef>& columns, const std::string& value) {
        for (const dbase::ColumnDef& column : columns)
            m_fields.emplace_back(static_cast<std::size_t>(column.width), ' ');
        if (!m_fields.empty())
            value.copy(m_fields.front().data(), m_fields.front().size());
    }
    std::string_view rawField(int column) const override {
        return m_fields.at(static_cast<std::size_t>(column));
    }
    std::string memoText(int) const override { return {}; }

private:
    std::vector<std::string> m_fields;
};

// The "IDX" key of a value, computed by the tag's own expression so that finding it folds
// letter case exactly as the list's order does.
class ListKeys {
public:
    // Only the tag named "IDX" is compiled. If there is none, the DbError thrown here reaches
    // rebuildLists and is reported as the list not opening.
    explicit ListKeys(const dbase::Cursor& list) : m_columns(list.columns()) {
        for (const dbase::TagInfo& tag : list.tags())
            if (tag.name == kIndexTag)
                m_expression = dbase::KeyExpression::compile(tag.expression, m_columns);
        if (!m_expression)
            throw dbase::DbError(dbase::ErrorKind::InvalidRequest, "The list has no IDX tag");
    }
    std::string keyOf(const std::string& value) const {
        return m_expression->evaluate(ValueRecord(m_columns, value));
    }

private:
    std::vector<dbase::ColumnDef> m_columns;
    std::optional<dbase::KeyExpression> m_expression;
};

void rebuildList(dbase::Cursor& records, const fs::path& directory, const LookupField& field) {
    dbase::Cursor list(directory, field.listTable);
    // The tag must be active before open, so that findKey searches in "IDX" order.
    list.setActiveTag(kIndexTag);
    list.open();
    const ListKeys keys(list);
    // The record cursor is shared across fields, so each list restarts from the first record.
    for (records.first(); !records.atEnd(); records.next()) {
        const std::string value = records.text(field.column);
        // The raw column text is both searched and appended unchanged, so the key and the stored
        // value match byte for byte.
        if (value.empty() || list.findKey({keys.keyOf(value)}))
            continue;
        list.append();
        list.setText(kValueColumn, value);
        list.post();
    }
}

QString couldNotOpen(const std::string& fileName) {
    return "Could not open file: " + QString::fromStdString(fileName);
}

} // namespace

void rebuildLists(const ListPlace& place, const std::string& recordTable,
                  const std::vector<LookupField>& fields, const MessageReport& report) {
    dbase::Cursor records(place.databaseDirectory, recordTable);
    try {
        // If the record table fails to open, the report is given and no list is touched.
        records.open();
    } catch (const dbase::DbError&) {
        report(couldNotOpen(recordTable));
        return;
    }
    for (const LookupField& field : fields) {
        // ensureListTable shows its own error, so a list that cannot be created is skipped without
        // a second report.
        if (!ensureListTable(place, field.listTable))
            continue;
        try {
            rebuildList(records, place.databaseDirectory, field);
        } catch (const dbase::DbError&) {
            report(couldNotOpen(field.listTable));
        }
    }
}

void packLists(const fs::path& databaseDirectory, const std::vector<LookupField>& fields) {
    for (const LookupField& field : fields) {
        if (!dbase::tableExists(databaseDirectory, field.listTable))
            continue;
        try {
            // The third argument is passed as true, matching the header's note that the indexes
            // are regenerated.
            dbase::packTable(databaseDirectory, field.listTable, true);
        } catch (const dbase::DbError&) {
            // "\r" breaks the message into two lines. The message is shown once per list that
            // fails, and the loop goes on.
            platform::error("Function Failed!\rDatabase may be used by someone else - this "
                            "function requires Exclusive Database Use.");
        }
    }
}

} // namespace lookup
