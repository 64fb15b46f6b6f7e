#pragma once

#include "DbfFile.h"
#include "KeyExpression.h"
#include "MdxIndex.h"
#include "MemoFile.h"
#include "TablePaths.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbase {

class FileReplacement;

enum class OpenMode { Shared, Exclusive };

// What an opener does with a production index it cannot trust.
enum class IndexUse {
    // The program's cursors: an index that disagrees with its table (a writer stopped
    // half-way, another program appended records) is rebuilt silently; a damaged or missing
    // one fails the open.
    Repair,
    // Tools that look: nothing is written, and an index that is damaged, missing or stale is
    // set aside with the reason (indexProblem()) so that the table can still be read.
    Inspect,
};

// Memo contents set during an edit and not yet stored, by column.
using PendingMemos = std::map<int, std::string>;

// One index tag as the table maintains it.
struct TableTag {
    TagInfo info;
    int indexTag = 0; // its number in the .mdx
    KeyExpression expression;
};

// What rebuilding a production index met on the way.
struct IndexRebuild {
    std::vector<std::string> notes; // tags that could not be kept, a missing file
};

// The files of one open table as one cursor sees them, with the locks this opener holds.
// Each Table has its own descriptors, so two Tables on one file exclude each other like two
// stations. Reading and writing of records, memos and index entries is done here, under the
// table's update lock where another station could interfere.
class Table {
public:
    // Throws DbError(InUse) when the open conflicts with another opener, NotFound when the
    // table or a file it needs is missing, Damaged when a file is not understood.
    Table(const std::filesystem::path& directory, const std::string& fileName, OpenMode mode,
          IndexUse indexUse = IndexUse::Repair);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TablePaths& paths() const { return m_paths; }
    bool exclusive() const { return m_mode == OpenMode::Exclusive; }
    const std::vector<ColumnDef>& columns() const { return m_dbf->columns(); }
    DbfFile& dbf() { return *m_dbf; }
    const DbfFile& dbf() const { return *m_dbf; }
    MemoFile* memo() const { return m_memo.get(); }
    // Nothing when the table has no production index, or (IndexUse::Inspect) when it was set
    // aside.
    MdxIndex* index() const { return m_index.get(); }
    // Why an inspecting opener does not trust the index; empty when it does.
    const std::string& indexProblem() const { return m_indexProblem; }
    const std::vector<TableTag>& tags() const { return m_tags; }
    // Position in tags() of the tag named `name` (any letter case), or -1.
    int findTag(const std::string& name) const;

    // One read of records and index entries that sees a single committed state of the table:
    // the table's update lock is held shared, which keeps every writer of the index out too,
    // so the index takes no guard of its own. An exclusive open needs no lock at all. Reading
    // scopes nest; the outermost one does the work.
    class Reading {
    public:
        explicit Reading(Table& table);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        Table& m_table;
    };

    // Record locks fail at once when another opener holds them.
    bool tryLockRecord(std::uint32_t record);
    void unlockRecord(std::uint32_t record);

    // The record count as the header now says, read under the shared update lock (as this
    // opener last wrote it, when it has the table to itself).
    std::uint32_t refresh();
    // The record, or nothing when it is deleted; a record past the count last read makes the
    // count be read again. A record past the end (an index pointing nowhere) is
    // DbError(Damaged).
    std::optional<std::string> readLive(std::uint32_t record);

    // The block number in a memo field; DbError(Damaged) for anything else.
    std::uint32_t memoBlock(std::string_view field) const;
    // The memo of `column` in the stored record `bytes` (number `record`, 0 for a new one);
    // its errors name the record and the column.
    std::string memoText(std::uint32_t record, int column, std::string_view bytes) const;
    // The record's key in every tag, in the order of tags().
    std::vector<std::string> keysOf(std::string_view bytes, const PendingMemos& pending = {},
                                    std::uint32_t record = 0) const;

    // Stores a record with its pending memos and index entries under the update lock, and
    // answers its number. `record` 0 appends at the slot after the last record.
    std::uint32_t store(std::uint32_t record, std::string& bytes, const PendingMemos& pending);
    // Sets the deleted flag and removes the record's index entries.
    void markDeleted(std::uint32_t record);

    // Tags (exclusive use only).
    void addTag(const std::string& name, const std::string& expression, bool descending);
    void deleteTag(const std::string& name);
    // Writes the production index anew beside the table from the live records and puts it in
    // place. The tag definitions come from the index as far as they can be read: a damaged
    // or half-written index file is no obstacle.
    IndexRebuild rebuildIndexes();
    // Every live record's number with its keys, for building tags.
    std::vector<std::vector<IndexEntry>> collectEntries() const;
    std::vector<std::vector<IndexEntry>> collectEntries(const std::vector<TableTag>& tags) const;

    // Removes every record (exclusive use only).
    void empty();
    // Writes the table without its deleted records (renumbering the rest), their memos and
    // the production index into the new files of `replacement` (exclusive use only). Damage
    // met on the way throws before anything of the table was changed.
    void writePacked(FileReplacement& replacement) const;

    void flush();

private:
    void openMemo();
    void openIndex();
    void attachIndex();
    void beginReading();
    void endReading();
    void loadTags();
    std::vector<TableTag> compileTags(const std::vector<TagInfo>& infos) const;
    void requireExclusive(const char* what) const;
    std::vector<std::string> keysFor(const std::vector<TableTag>& tags, std::string_view bytes,
                                     const PendingMemos& pending, std::uint32_t record) const;
    std::optional<std::string> indexDisagreement() const;
    bool changeInterrupted() const;
    void repairIndex();
    void repairUnderLock();

    TablePaths m_paths;
    OpenMode m_mode;
    IndexUse m_indexUse;
    std::unique_ptr<DbfFile> m_dbf;
    std::unique_ptr<MemoFile> m_memo;
    std::unique_ptr<MdxIndex> m_index;
    std::string m_indexProblem;
    std::vector<TableTag> m_tags;
    int m_readingDepth = 0;
    std::optional<MdxIndex::Guard> m_readingGuard; // held by the outermost shared Reading
};

// A record's fields as key expressions see them.
class RecordView : public RecordSource {
public:
    RecordView(const Table& table, std::string_view bytes, const PendingMemos& pending,
               std::uint32_t record)
        : m_table(table), m_bytes(bytes), m_pending(pending), m_record(record) {}
    std::string_view rawField(int column) const override;
    std::string memoText(int column) const override;

private:
    const Table& m_table;
    std::string_view m_bytes;
    const PendingMemos& m_pending;
    std::uint32_t m_record;
};

} // namespace dbase
