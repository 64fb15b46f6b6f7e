/*
 * Checks one table opened for inspection and returns every disagreement it finds as text in a
 * CheckResult. The check throws only when the table cannot be opened. The work runs in a fixed
 * order under one shared lock on the header byte. First a single pass over the record slots, read
 * in batches, notes which records are live, which fields fail to read, where each memo lies and
 * which key each tag should hold for each record. From those facts it then looks for memos that
 * overlap. Last, it walks each tag of the index and compares what it finds with the expected keys.
 */
#include "TableCheck.h"

#include "DbError.h"
#include "FieldText.h"
#include "RecordLocks.h"
#include "Table.h"

#include <algorithm>
#include <map>
#include <set>

namespace dbase {
namespace {

// Records fetched per read: with 600 slots the batches start at 1, 257 and 513, and the last holds
// 600 - 513 + 1 = 88.
constexpr std::uint32_t kBatch = 256;

// Where one memo of a live record lies in the memo file.
struct MemoUse {
    std::uint32_t block;
    std::uint32_t blocks;
    std::uint32_t record;
    std::string column;

    std::string owner() const { return "record " + std::to_string(record) + " (" + column + ")"; }
};

// What the pass over the records found, for the index checks.
struct RecordFacts {
    std::set<std::uint32_t> live;
    std::set<std::uint32_t> unreadable;            // live, but their keys cannot be computed
    std::vector<std::vector<IndexEntry>> expected; // per tag, by record number
};

class Checker {
public:
    explicit Checker(Table& table) : m_table(table) {}

    CheckResult run() {
        // Held for the whole run, as copyTable does for its copy, so that no writer changes the
        // files between the record pass and the index walk.
        const locks::ScopedLock stable(m_table.dbf().file().fd(), locks::kHeaderByte,
                                       LockMode::Shared);
        // The count is read once here, and every later range check and bound uses this value.
        m_result.records = m_table.dbf().refreshRecordCount();
        // One list per tag, in the order of tags(), which is also the order in which keysOf
        // answers.
        m_facts.expected.resize(m_table.tags().size());
        for (std::uint32_t first = 1; first <= m_result.records; first += kBatch) {
            const std::uint32_t n = std::min(kBatch, m_result.records - first + 1);
            const std::string batch = m_table.dbf().readRecordBytes(first, n);
            // The batch holds n records back to back, so record first + i starts at i * length.
            const auto length = static_cast<std::size_t>(m_table.dbf().recordLength());
            for (std::uint32_t i = 0; i < n; ++i)
                checkRecord(first + i, std::string_view(batch).substr(i * length, length));
        }
        checkMemoSharing();
        if (!m_table.indexProblem().empty())
            m_result.problems.push_back(m_table.indexProblem());
        if (m_table.index())
            for (std::size_t t = 0; t < m_table.tags().size(); ++t)
                checkTag(m_table.tags()[t], m_facts.expected[t]);
        return m_result;
    }

private:
    void problem(std::string text) { m_result.problems.push_back(std::move(text)); }

    // A deleted record adds nothing to the facts, so an index entry that still points at it is
    // reported as not live.
    void checkRecord(std::uint32_t record, std::string_view bytes) {
        if (bytes[0] == DbfFile::kDeletedFlag)
            return;
        if (bytes[0] != DbfFile::kLiveFlag) {
            ++m_result.damagedRecords;
            problem("record " + std::to_string(record) +
                    ": the deleted flag is neither blank nor \"*\"");
            return;
        }
        ++m_result.liveRecords;
        m_facts.live.insert(record);
        // Becomes false when any field fails; such a record gets no expected keys, because its key
        // expressions may read the bad field.
        bool whole = true;
        const std::vector<ColumnDef>& columns = m_table.columns();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const ColumnDef& column = columns[static_cast<std::size_t>(c)];
            const std::string_view raw = bytes.substr(static_cast<std::size_t>(column.offset),
                                                      static_cast<std::size_t>(column.width));
            // Each column is tried on its own, so one bad field does not hide problems in the
            // others; each failure adds one problem.
            try {
                if (column.isMemoBlock())
                    noteMemo(record, c, bytes);
                else if (const auto wrong = storedFieldProblem(column, raw))
                    throw fieldError(ErrorKind::Damaged, record, column.name, *wrong);
            } catch (const DbError& error) {
                whole = false;
                problem(error.what());
            }
        }
        if (m_table.tags().empty())
            return;
        if (!whole) {
            m_facts.unreadable.insert(record);
            return;
        }
        try {
            // Records arrive in ascending order, so each expected list ends up sorted by record
            // number.
            std::vector<std::string> keys = m_table.keysOf(bytes, {}, record);
            for (std::size_t t = 0; t < keys.size(); ++t)
                m_facts.expected[t].push_back({std::move(keys[t]), record});
        } catch (const DbError& error) {
            m_facts.unreadable.insert(record);
            problem(error.what());
        }
    }

    void noteMemo(std::uint32_t record, int column, std::string_view bytes) {
        const ColumnDef& def = m_table.columns()[static_cast<std::size_t>(column)];
        // The text itself is discarded; the call is made only so that a memo that does not read
        // throws here.
        m_table.memoText(record, column, bytes); // reports a memo that does not read
        const std::uint32_t block = m_table.memoBlock(bytes.substr(
            static_cast<std::size_t>(def.offset), static_cast<std::size_t>(def.width)));
        // Block 0 means the record has no memo, so it takes no memo space to compare.
        if (block != 0)
            m_memos.push_back({block, m_table.memo()->blocksUsed(block), record, def.name});
    }

    // Sorts the memos by first block and sweeps them in order, keeping the one whose last block
    // lies furthest. Any memo that starts before that end overlaps it. For example, A at block 5
    // with 3 blocks covers 5 to 7: another memo at 5 shares A's block, and one at 6 lies inside A.
    void checkMemoSharing() {
        std::sort(m_memos.begin(), m_memos.end(),
                  [](const MemoUse& a, const MemoUse& b) { return a.block < b.block; });
        const MemoUse* reaching = nullptr; // the memo reaching furthest so far
        for (const MemoUse& memo : m_memos) {
            if (reaching && memo.block < reaching->block + reaching->blocks) {
                if (memo.block == reaching->block)
                    problem(reaching->owner() + " and " + memo.owner() + " share memo block " +
                            std::to_string(memo.block) + ": changing one would change the other");
                else
                    problem("the memo of " + memo.owner() + " at block " +
                            std::to_string(memo.block) + " lies inside the memo of " +
                            reaching->owner());
            }
            // The memo that reaches furthest is replaced only by one that ends later. A at 5 with
            // 10 blocks ends before 15, so B at 6 with 2 blocks does not replace it, and C at 9 is
            // still reported as inside A.
            if (!reaching || memo.block + memo.blocks > reaching->block + reaching->blocks)
                reaching = &memo;
        }
    }

    void checkTag(const TableTag& tag, const std::vector<IndexEntry>& expected) {
        MdxIndex& index = *m_table.index();
        const std::string where = "tag " + tag.info.name + ": ";
        std::map<std::uint32_t, std::vector<std::string>> found;
        std::map<std::string, std::uint32_t> keys; // of a UNIQUE tag: the record of each key
        std::optional<IndexEntry> previous;
        std::uint64_t seen = 0;
        try {
            const MdxIndex::Guard guard(index, false);
            for (auto entry = index.first(tag.indexTag); entry;
                 entry = index.next(tag.indexTag, *entry)) {
                // Bounds the walk, so that a damaged chain of entries cannot keep it going without
                // end. With 100 slots and 90 expected keys, the walk stops at entry 192.
                if (++seen > static_cast<std::uint64_t>(m_result.records) + expected.size() + 1) {
                    problem(where + "holds more entries than the table has records");
                    break;
                }
                const std::string record = "entry for record " + std::to_string(entry->record);
                // An entry out of range is reported and then left out of found, keys and previous,
                // so it takes no part in the order and count checks.
                if (entry->record < 1 || entry->record > m_result.records) {
                    problem(where + record + ", which does not exist");
                    continue;
                }
                if (!m_facts.live.contains(entry->record))
                    problem(where + record + ", which is not a live record");
                if (previous) {
                    // Keys must ascend, or descend for a descending tag, and equal keys must have
                    // ascending record numbers whatever the direction. Equal keys at records 7 and
                    // then 5 are out of order.
                    int order = compareKeys(tag.info.keyType, previous->key, entry->key);
                    order = tag.info.descending ? -order : order;
                    if (order > 0 || (order == 0 && previous->record >= entry->record))
                        problem(where + record + " is out of order");
                    else if (order == 0 && tag.info.unique)
                        problem(where + "the key \"" + shownText(entry->key) +
                                "\" is there twice in a UNIQUE tag");
                }
                previous = entry;
                found[entry->record].push_back(entry->key);
                // emplace keeps the first record seen for each key; later entries with that key
                // leave it unchanged.
                keys.emplace(entry->key, entry->record);
            }
        } catch (const DbError& error) {
            problem(where + error.what());
            return;
        }
        // Compares the expected keys with those found. Entries for live records whose keys could
        // not be computed have nothing expected, so they are neither missing nor wrong.
        for (const IndexEntry& want : expected) {
            const auto at = found.find(want.record);
            const std::string record = "record " + std::to_string(want.record);
            if (at == found.end()) {
                // A UNIQUE tag holds one record of each key.
                if (!tag.info.unique || !keys.contains(want.key))
                    problem(where + record + " is missing");
            } else if (at->second.size() > 1) {
                problem(where + record + " is there " + std::to_string(at->second.size()) +
                        " times");
            } else if (at->second.front() != want.key) {
                problem(where + record + " has the key \"" + shownText(at->second.front()) +
                        "\" instead of \"" + shownText(want.key) + "\"");
            }
        }
    }

    Table& m_table;
    CheckResult m_result;
    RecordFacts m_facts;
    std::vector<MemoUse> m_memos;
};

} // namespace

// A shared, inspecting open writes nothing, and it turns a bad index into indexProblem() instead
// of a failed open.
CheckResult checkTable(const std::filesystem::path& directory, const std::string& fileName) {
    Table table(directory, fileName, OpenMode::Shared, IndexUse::Inspect);
    return Checker(table).run();
}

} // namespace dbase
