#pragma once

#include "Column.h"
#include "MdxIndex.h"
#include "Table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// One open view of one table: a position in physical or tag order (optionally within a
// range), typed access to the columns of the current record, and editing. Deleted records
// are never shown. Every navigation reads the table's header again, so changes that other
// stations committed are seen at once.
//
// Dates are "YYYYMMDD" texts; text is Windows-1252 bytes.
class Cursor {
public:
    using Hook = std::function<void(Cursor&)>;

    Cursor(std::filesystem::path directory, std::string fileName);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::filesystem::path& directory() const { return m_directory; }
    const std::string& fileName() const { return m_fileName; }

    // Throws DbError(InUse) when the table is held in a conflicting way elsewhere. The cursor
    // stands on the first record afterwards.
    void open(OpenMode mode = OpenMode::Shared);
    // Cancels a pending change.
    void close();
    bool isOpen() const { return m_table != nullptr; }
    bool isExclusive() const;

    // Empty: physical order. Takes effect at once on an open cursor (keeping its record, and
    // cancelling any range) or at the next open.
    void setActiveTag(std::string name);
    const std::string& activeTag() const { return m_tagName; }

    void first();
    void last();
    void next();
    void prior();
    // Moves up to |count| records forward (or back when negative); answers how many it moved.
    int moveBy(int count);
    bool atEnd() const {
        return m_position == Position::AfterLast || m_position == Position::Empty;
    }
    bool atBegin() const {
        return m_position == Position::BeforeFirst || m_position == Position::Empty;
    }
    bool hasRecord() const { return isOpen() && m_position == Position::OnRecord; }
    // Live records within the range, or in the whole table.
    std::uint64_t recordCount();
    // Stands on the record that `other`, a cursor on the same table, stands on.
    void goToRecordOf(const Cursor& other);
    // The current record's physical number (from 1); 0 when there is none or it is new.
    std::uint32_t recordNumber() const;

    const std::vector<ColumnDef>& columns() const;
    int columnCount() const { return static_cast<int>(columns().size()); }

    // Character columns without trailing blanks, numbers and logicals as stored (trimmed),
    // dates as "YYYYMMDD" ("" when empty), memo and binary columns their whole content.
    std::string text(int column) const;
    double number(int column) const;
    std::string numberText(int column) const;
    std::optional<std::string> date(int column) const;
    std::string bytes(int column) const;
    bool isEmpty(int column) const;

    // Writes need edit() or append() first. Character text longer than the column is cut;
    // a number that does not fit, an impossible date or logical is DbError(InvalidRequest).
    void setText(int column, std::string_view text);
    void setNumber(int column, double value);
    void setDate(int column, std::string_view yyyymmdd);
    void setBytes(int column, std::string_view bytes);
    void clear(int column);
    void assign(int column, const Cursor& from, int fromColumn);

    // Locks the current record at once or throws DbError(InUse).
    void edit();
    // A new blank record, stored by post().
    void append();
    // Stores the record, its memos and index entries; an appended record gets its slot now.
    // Runs the before-post hook first and, for an appended record, the after-insert hook last.
    void post();
    void cancel();
    // Deletes the current record; the cursor moves to the next record (or the last).
    void remove();
    void flush();
    bool isEditing() const { return m_edit != EditState::None; }
    bool isAppending() const { return m_edit == EditState::Appending; }

    void setAfterInsert(Hook hook) { m_afterInsert = std::move(hook); }
    void setBeforePost(Hook hook) { m_beforePost = std::move(hook); }

    std::vector<TagInfo> tags() const;
    // Needs an exclusive open.
    void addTag(const std::string& name, const std::string& expression, bool descending);
    void deleteTag(const std::string& name);
    // Rebuilds the index file from its tag definitions; needs an exclusive open.
    void regenerateIndexes();

    // Stands on the first record of the active tag whose key equals the joined values
    // (trailing blanks of character keys ignored); false, not moving, when there is none.
    bool findKey(const std::vector<std::string>& values);
    // Restricts the active tag to keys K with K cut to the joined start not before it and K cut
    // to the joined end not after it (an empty list leaves that side open); goes to the first.
    void setRange(const std::vector<std::string>& start, const std::vector<std::string>& end);
    void cancelRange();
    bool hasRange() const { return m_range.has_value(); }

private:
    enum class Position { OnRecord, BeforeFirst, AfterLast, Empty };
    enum class EditState { None, Editing, Appending };
    enum class Direction { Forward, Backward };
    struct Range {
        std::string start; // key bytes, empty when open
        std::string end;
    };

    // The open table; DbError(InvalidRequest) when the cursor is closed.
    Table& table() const;
    void requireOpen() const;
    const TableTag* activeTableTag() const;
    void resolveTag();
    void requireBrowsing() const;
    void requireEditing() const;
    const ColumnDef& column(int index) const;
    const std::string& recordBytes() const;
    std::string_view rawField(int column) const;
    void writeRaw(int column, std::string_view value);

    void showNothing(Position position);
    void showRecord(std::uint32_t record, std::string bytes);
    void scanPhysical(std::uint32_t from, Direction direction);
    void walkTag(std::optional<IndexEntry> entry, Direction direction);
    std::optional<IndexEntry> stepTag(const IndexEntry& from, Direction direction) const;
    bool inRange(const std::string& key) const;
    int compareInTagOrder(std::string_view a, std::string_view b) const;
    std::string joinedKey(const std::vector<std::string>& values) const;
    std::optional<IndexEntry> lastEntryInRange() const;
    void releaseRecordLock();

    std::filesystem::path m_directory;
    std::string m_fileName;
    std::unique_ptr<Table> m_table;
    std::string m_tagName;
    int m_tag = -1;
    std::optional<Range> m_range;

    Position m_position = Position::Empty;
    std::uint32_t m_record = 0;
    std::string m_bytes;
    IndexEntry m_entry;

    EditState m_edit = EditState::None;
    std::string m_buffer;
    PendingMemos m_pending;
    std::uint32_t m_lockedRecord = 0;

    Hook m_afterInsert;
    Hook m_beforePost;
};

} // namespace dbase
