/*
 * Finds a record's 1-based place in the browse cursor's active-tag order by counting index keys
 * instead of scanning. CursorRecord gives KeyExpression a cursor's current record as fixed-width
 * field text, so the tag's expression can be evaluated for the target record and for the set's
 * first record. A second shared cursor on the same file is limited by setRange, first to first key
 * through the record's key and then to that key alone. The two counts, plus a walk among the equal
 * keys, give the rank. Any DbError, or a case counting cannot decide, answers nullopt.
 */
#include "RecordRank.h"

#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/KeyExpression.h"

#include <vector>

namespace {

// A record as the key expression reads it: each field's bytes as they lie in the table.
class CursorRecord : public dbase::RecordSource {
public:
    // Every field is read once here, so later moves of the cursor do not change what rawField
    // returns.
    explicit CursorRecord(const dbase::Cursor& cursor) : m_cursor(cursor) {
        const auto& columns = cursor.columns();
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            m_fields.push_back(rawText(columns[i], i));
    }
    // Memo and binary columns hold only blanks in this copy; their contents are read live through
    // memoText.
    std::string_view rawField(int column) const override { return m_fields.at(column); }
    std::string memoText(int column) const override { return m_cursor.bytes(column); }

private:
    std::string rawText(const dbase::ColumnDef& column, int index) const {
        const auto width = static_cast<std::size_t>(column.width);
        std::string text;
        switch (column.kind) {
        case dbase::ColumnKind::Numeric:
        case dbase::ColumnKind::Float:
            text = m_cursor.numberText(index);
            // Numbers are right-aligned in the column width. For example, width 8 and text "12.5"
            // give four blanks then "12.5". Text longer than the width is kept whole, because the
            // min makes the blank count zero.
            return std::string(width - std::min(width, text.size()), ' ') + text;
        case dbase::ColumnKind::Date:
            // A date the cursor does not have becomes empty text, which the resize below turns
            // into blanks.
            text = m_cursor.date(index).value_or("");
            break;
        case dbase::ColumnKind::Memo:
        case dbase::ColumnKind::Binary:
            break; // read through memoText
        default:
            text = m_cursor.text(index);
            break;
        }
        // Every non-numeric field ends exactly `width` bytes long: shorter text is padded with
        // blanks and longer text is cut.
        text.resize(width, ' ');
        return text;
    }

    const dbase::Cursor& m_cursor;
    std::vector<std::string> m_fields;
};

} // namespace

std::optional<int> rankOfRecord(dbase::Cursor& browse, const dbase::Cursor& record) {
    // With no open set, no record to rank or no active tag, there is nothing to count by.
    if (!browse.isOpen() || !record.hasRecord() || browse.activeTag().empty())
        return std::nullopt;
    try {
        std::optional<dbase::TagInfo> tag;
        for (const dbase::TagInfo& info : browse.tags())
            if (info.name == browse.activeTag())
                tag = info;
        // Only character keys are counted, so the range bounds below are always text.
        if (!tag || tag->keyType != dbase::KeyType::Character)
            return std::nullopt;
        const auto expression = dbase::KeyExpression::compile(tag->expression, browse.columns());
        const std::string key = expression.evaluate(CursorRecord(record));
        // This moves browse to its first record; the caller's place on browse is not kept. That
        // record's key is the lower bound of the counting range.
        browse.first();
        if (!browse.hasRecord())
            return std::nullopt;
        const std::string firstKey = expression.evaluate(CursorRecord(browse));

        // The counting is done on a separate cursor, so browse's own range stays as it was.
        dbase::Cursor counter(browse.directory(), browse.fileName());
        counter.setActiveTag(tag->name);
        counter.open(dbase::OpenMode::Shared);
        // This counts every record from the first key through `key`, all records equal to `key`
        // included.
        counter.setRange({firstKey}, {key});
        const auto upToKey = static_cast<int>(counter.recordCount());
        // Among records of equal keys the tag keeps its own order: walk just those.
        counter.setRange({key}, {key});
        const auto equalKeys = static_cast<int>(counter.recordCount());
        int amongEqual = 0;
        for (counter.first(); counter.hasRecord(); counter.next()) {
            ++amongEqual;
            if (counter.recordNumber() == record.recordNumber())
                break;
        }
        // For example, 10 records up to the key, 3 of them equal to it, and the record second
        // among those give 10 - 3 + 2 = 9.
        const int rank = upToKey - equalKeys + amongEqual;
        const auto count = static_cast<int>(browse.recordCount());
        // If the walk ran off the end, the record is not among the equal keys, and so it is not in
        // the set.
        if (!counter.hasRecord() || rank < 1 || rank > count)
            return std::nullopt;
        return rank;
    } catch (const dbase::DbError&) {
        return std::nullopt;
    }
}
