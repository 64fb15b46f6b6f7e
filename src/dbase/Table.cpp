/*
 * Ties a table's .dbf records to its memo file and its production index, and coordinates stations
 * through byte locks in the .dbf. Opening takes the open byte, shared or exclusive, and holds the
 * update byte shared while the memo and index are judged. Readers then hold the update byte shared
 * through Reading, while store and markDeleted hold it exclusively, first repairing an index a
 * dead writer left half changed. A write computes each tag's key before and after, marks the index
 * as changing, writes the memos, the record and the count, and only then updates the index
 * entries. Adding or deleting tags, rebuilding, emptying and packing need the table opened
 * exclusively.
 */
#include "Table.h"

#include "DbError.h"
#include "FileReplacement.h"
#include "RecordLocks.h"

#include <cctype>
#include <cstdio>

namespace dbase {
namespace {

// A memo field holds the first block as ten ASCII characters, right-aligned, or all blanks when
// there is no memo.
constexpr int kMemoFieldWidth = 10;
// Records read at once by passes over the whole table.
constexpr std::uint32_t kBatch = 256;
// Bytes of records gathered before one write, when a table is written anew.
constexpr std::size_t kWriteRun = 64 * 1024;

// The cast to unsigned char keeps toupper defined for bytes above 127; tag names are compared
// through this.
std::string upperAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string memoField(std::uint32_t block) {
    if (block == 0)
        return std::string(kMemoFieldWidth, ' ');
    char text[kMemoFieldWidth + 1];
    // Ten digits hold any 32-bit number; block 37 becomes eight blanks then "37". The buffer has
    // room for the terminating zero.
    std::snprintf(text, sizeof text, "%10u", block);
    return text;
}

// The names of fields in a key expression: words not followed by "(", outside quotes and
// date braces.
std::vector<std::string> fieldNamesIn(const std::string& expression) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < expression.size()) {
        const char c = expression[at];
        // Quoted text and {date} literals are skipped whole; an unclosed one skips to the end of
        // the expression.
        if (c == '"' || c == '\'' || c == '{') {
            const std::size_t close = expression.find(c == '{' ? '}' : c, at + 1);
            at = close == std::string::npos ? expression.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = at;
            while (end < expression.size() &&
                   (std::isalnum(static_cast<unsigned char>(expression[end])) ||
                    expression[end] == '_'))
                ++end;
            // Blanks before a "(" still make a function call. In "UPPER (NAME)+DTOS(BORN)" only
            // NAME and BORN are returned.
            std::size_t next = expression.find_first_not_of(' ', end);
            if (next == std::string::npos || expression[next] != '(')
                names.push_back(expression.substr(at, end - at));
            at = end;
        } else {
            ++at;
        }
    }
    return names;
}

// A memo the record already holds is not written again.
bool sameMemo(const Table& table, std::uint32_t record, int column, std::string_view stored,
              const std::string& content) {
    try {
        return table.memoText(record, column, stored) == content;
    } catch (const DbError&) {
        return false; // an unreadable memo is replaced
    }
}

} // namespace

Table::Table(const std::filesystem::path& directory, const std::string& fileName, OpenMode mode,
             IndexUse indexUse)
    : m_paths(TablePaths::find(directory, fileName)), m_mode(mode), m_indexUse(indexUse) {
    finishInterruptedReplacement(m_paths);
    if (!fileExists(m_paths.dbf))
        throw DbError(ErrorKind::NotFound, "Table not found: " + m_paths.dbf.string());
    // The callback runs on the .dbf's file. The open byte is only tried, so a clash throws InUse
    // at once. The update byte is waited for, so opening lets a running write finish first.
    m_dbf =
        std::make_unique<DbfFile>(m_paths.dbf, PosixFile::Access::ReadWrite, [&](PosixFile& file) {
            const LockMode lockMode =
                mode == OpenMode::Exclusive ? LockMode::Exclusive : LockMode::Shared;
            if (!locks::tryLock(file.fd(), locks::kOpenByte, lockMode))
                throw DbError(ErrorKind::InUse, "Table " + m_paths.dbf.filename().string() +
                                                    " is in use by someone else");
            FileLock::lock(file.fd(), locks::kHeaderByte, 1, LockMode::Shared);
        });
    // The shared update lock taken above keeps writers out until the files were judged.
    bool disagrees = false;
    try {
        openMemo();
        openIndex();
        disagrees = indexDisagreement().has_value();
    } catch (...) {
        // The shared update lock is released on every path. repairIndex must take the same byte
        // exclusively on its own, and a failed open must not leave writers blocked.
        locks::unlock(m_dbf->file().fd(), locks::kHeaderByte);
        throw;
    }
    locks::unlock(m_dbf->file().fd(), locks::kHeaderByte);
    // The repair runs after the lock is dropped. repairUnderLock checks again, because another
    // station may have repaired the index in between.
    if (disagrees && m_indexUse == IndexUse::Repair)
        repairIndex();
}

Table::~Table() = default;

void Table::openMemo() {
    if (m_dbf->memoFormat() == MemoFormat::None)
        return;
    // A missing .dbt is only an error when some column keeps memos in it.
    if (!fileExists(m_paths.dbt)) {
        if (m_dbf->hasMemoColumns())
            throw DbError(ErrorKind::NotFound, "Memo file not found: " + m_paths.dbt.string());
        return;
    }
    m_memo =
        std::make_unique<MemoFile>(m_paths.dbt, m_dbf->memoFormat(), PosixFile::Access::ReadWrite);
}

void Table::openIndex() {
    if (!m_dbf->productionIndex())
        return;
    try {
        if (!fileExists(m_paths.mdx))
            throw DbError(ErrorKind::NotFound, "Index file not found: " + m_paths.mdx.string());
        attachIndex();
        loadTags();
        if (m_indexUse == IndexUse::Inspect)
            if (const auto disagreement = indexDisagreement())
                m_indexProblem = "The index " + m_paths.mdx.filename().string() +
                                 " disagrees with the table: " + *disagreement;
    } catch (const DbError& error) {
        // Outside Repair, a damaged or missing index leaves the table open without it, and the
        // reason is kept in m_indexProblem. InUse always propagates because the index is busy, not
        // bad.
        if (m_indexUse == IndexUse::Repair || error.kind() == ErrorKind::InUse)
            throw;
        m_index.reset();
        m_tags.clear();
        m_indexProblem = error.what();
    }
}

void Table::attachIndex() {
    // The second argument is true only in Repair mode; an exclusive open also tells the index it
    // has no other users.
    m_index = std::make_unique<MdxIndex>(m_paths.mdx, m_indexUse == IndexUse::Repair);
    if (exclusive())
        m_index->setSoleUser();
}

std::vector<TableTag> Table::compileTags(const std::vector<TagInfo>& infos) const {
    std::vector<TableTag> tags;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const TagInfo& info = infos[i];
        // A tag this engine cannot keep up to date would go wrong with the first write.
        if (!info.forExpression.empty())
            throw DbError(ErrorKind::Damaged, "Index tag " + info.name +
                                                  " has a condition this engine cannot maintain");
        // A name the table lacks is far more likely a damaged column name than a damaged
        // expression: the expression was valid when the tag was made.
        for (const std::string& name : fieldNamesIn(info.expression))
            if (findColumn(columns(), name) < 0)
                throw DbError(ErrorKind::Damaged, "Table " + m_paths.dbf.filename().string() +
                                                      " is damaged: it has no column " + name +
                                                      ", which index tag " + info.name + " uses");
        try {
            // Each tag keeps its position i in the index's own list as indexTag. Entry changes and
            // deleteTag address tags by that position.
            tags.push_back(
                {info, static_cast<int>(i), KeyExpression::compile(info.expression, columns())});
        } catch (const DbError& error) {
            throw DbError(ErrorKind::Damaged,
                          "Index tag " + info.name + " cannot be evaluated: " + error.what());
        }
    }
    return tags;
}

void Table::loadTags() {
    m_tags = compileTags(m_index->tags());
}

int Table::findTag(const std::string& name) const {
    // Names match without regard to case, so "name" finds tag NAME; -1 means no such tag.
    const std::string wanted = upperAscii(name);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (upperAscii(m_tags[i].info.name) == wanted)
            return static_cast<int>(i);
    return -1;
}

bool Table::tryLockRecord(std::uint32_t record) {
    // Record locks sit below the update byte: record 1 is at 0xEFFFFFFD, record 2 at 0xEFFFFFFC.
    // They are only tried, never waited for.
    return locks::tryLock(m_dbf->file().fd(), locks::recordByte(record), LockMode::Exclusive);
}

void Table::unlockRecord(std::uint32_t record) {
    locks::unlock(m_dbf->file().fd(), locks::recordByte(record));
}

// Why the index cannot be trusted to match the table, as far as its header tells: a change
// that never ended, or records the index never saw. Call with writers kept out.
std::optional<std::string> Table::indexDisagreement() const {
    // With no index or no tags there is nothing to disagree with, and an index without a stamp is
    // taken as agreeing.
    if (!m_index || m_tags.empty())
        return std::nullopt;
    const std::optional<TableStamp> stamp = m_index->tableStamp();
    if (!stamp)
        return std::nullopt;
    if (stamp->changing)
        return "a change of the table was never finished";
    // A stamp of 100 records against a table of 101 means an append reached the .dbf but not the
    // index.
    if (stamp->records != m_dbf->recordCount())
        return "it was last brought up to date at " + std::to_string(stamp->records) +
               " records, the table has " + std::to_string(m_dbf->recordCount());
    return std::nullopt;
}

bool Table::changeInterrupted() const {
    // Only a Repair-mode table can act on an interrupted change, so other modes report none and
    // read as they are.
    if (m_indexUse != IndexUse::Repair || !m_index || m_tags.empty())
        return false;
    const std::optional<TableStamp> stamp = m_index->tableStamp();
    return stamp && stamp->changing;
}

void Table::repairIndex() {
    const locks::ScopedLock update(m_dbf->file().fd(), locks::kHeaderByte, LockMode::Exclusive);
    repairUnderLock();
}

// The index is filled anew from the table; called with the update lock held exclusively,
// after another station may have repaired it already.
void Table::repairUnderLock() {
    if (m_indexUse != IndexUse::Repair || !m_index || m_tags.empty())
        return;
    // The count is read again, because other stations may have appended since it was last read.
    m_dbf->refreshRecordCount();
    if (!indexDisagreement())
        return;
    m_index->rebuildAll(collectEntries(), m_dbf->recordCount());
}

Table::Reading::Reading(Table& table) : m_table(table) {
    table.beginReading();
}

Table::Reading::~Reading() {
    m_table.endReading();
}

void Table::beginReading() {
    // Nobody else can write a table opened exclusively.
    if (m_readingDepth > 0 || exclusive()) {
        ++m_readingDepth;
        return;
    }
    const int fd = m_dbf->file().fd();
    while (true) {
        // A shared hold waits for any writer holding the byte exclusively, so a read never sees a
        // half-written change.
        FileLock::lock(fd, locks::kHeaderByte, 1, LockMode::Shared);
        bool interrupted = false;
        try {
            if (m_index) {
                m_readingGuard.emplace(*m_index, IndexAccess::ReadUnderTableLock);
                interrupted = changeInterrupted();
            }
        } catch (...) {
            m_readingGuard.reset();
            locks::unlock(fd, locks::kHeaderByte);
            throw;
        }
        if (!interrupted)
            break;
        // A writer died half-way: its change is repaired before anything is read.
        m_readingGuard.reset();
        locks::unlock(fd, locks::kHeaderByte);
        repairIndex();
    }
    m_readingDepth = 1;
}

void Table::endReading() {
    // Only the outermost Reading releases anything: first the index guard, then the update byte.
    if (--m_readingDepth > 0 || exclusive())
        return;
    m_readingGuard.reset();
    locks::unlock(m_dbf->file().fd(), locks::kHeaderByte);
}

std::uint32_t Table::refresh() {
    // An exclusive open has no other writers, so the cached count is current.
    if (exclusive())
        return m_dbf->recordCount();
    const Reading reading(*this);
    return m_dbf->refreshRecordCount();
}

std::optional<std::string> Table::readLive(std::uint32_t record) {
    const Reading reading(*this);
    // While this table is open nobody can pack or empty it (both need it to themselves), so
    // the count only grows: a record within the count last read needs no new look at it.
    if (record < 1 || (record > m_dbf->recordCount() && record > refresh()))
        throw DbError(ErrorKind::Damaged, "Record " + std::to_string(record) +
                                              " lies past the end of " +
                                              m_paths.dbf.filename().string());
    std::string bytes = m_dbf->readRecord(record);
    if (bytes[0] == DbfFile::kDeletedFlag)
        return std::nullopt;
    return bytes;
}

std::uint32_t Table::memoBlock(std::string_view field) const {
    std::uint32_t block = 0;
    bool digits = false;
    for (char c : field) {
        // Leading blanks are skipped, and an all-blank field gives block 0, no memo. A blank after
        // a digit is not a digit and throws.
        if (c == ' ' && !digits)
            continue;
        // Before multiplying, the bound keeps block*10+9 within 32 bits, so a long digit string
        // throws instead of wrapping.
        if (c < '0' || c > '9' || block > 0x19999998)
            throw DbError(ErrorKind::Damaged, "the memo field of " +
                                                  m_paths.dbf.filename().string() +
                                                  " holds no block number");
        digits = true;
        block = block * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return block;
}

std::string Table::memoText(std::uint32_t record, int column, std::string_view bytes) const {
    const ColumnDef& def = columns().at(static_cast<std::size_t>(column));
    try {
        const std::uint32_t block = memoBlock(bytes.substr(static_cast<std::size_t>(def.offset),
                                                           static_cast<std::size_t>(def.width)));
        if (block == 0)
            return {};
        if (!m_memo)
            throw DbError(ErrorKind::Damaged,
                          "the memo file of " + m_paths.dbf.filename().string() + " is missing");
        return m_memo->read(block);
    } catch (const DbError& error) {
        // The error keeps its kind but is rethrown naming the record and column.
        throw fieldError(error.kind(), record, def.name, error.what());
    }
}

std::vector<std::string> Table::keysOf(std::string_view bytes, const PendingMemos& pending,
                                       std::uint32_t record) const {
    return keysFor(m_tags, bytes, pending, record);
}

std::vector<std::string> Table::keysFor(const std::vector<TableTag>& tags, std::string_view bytes,
                                        const PendingMemos& pending, std::uint32_t record) const {
    // The view answers memo columns from pending first, so keys can use memo content not yet
    // written to the memo file.
    const RecordView view(*this, bytes, pending, record);
    std::vector<std::string> keys;
    keys.reserve(tags.size());
    for (const TableTag& tag : tags)
        keys.push_back(tag.expression.evaluate(view));
    return keys;
}

// Index changes are made only after the index was marked as changing, so that a writer
// stopped at any point leaves an index that says it disagrees with the table.
std::uint32_t Table::store(std::uint32_t record, std::string& bytes, const PendingMemos& pending) {
    // The exclusive update byte waits for readers and other writers. Repairing first means the
    // changes below apply to an index that matches the table.
    const locks::ScopedLock update(m_dbf->file().fd(), locks::kHeaderByte, LockMode::Exclusive);
    repairUnderLock();
    const std::uint32_t count = m_dbf->refreshRecordCount();
    std::string stored;
    if (record != 0) {
        if (record > count)
            throw DbError(ErrorKind::InvalidRequest, "No such record");
        stored = m_dbf->readRecord(record);
        if (stored[0] == DbfFile::kDeletedFlag)
            throw DbError(ErrorKind::InvalidRequest, "The record was deleted");
    }
    // Record 0 means an append, which goes into the slot after the current count, e.g. 42 when 41
    // records exist.
    const std::uint32_t slot = record != 0 ? record : count + 1;
    const std::vector<std::string> newKeys = keysOf(bytes, pending, record);
    std::vector<EntryChange> changes;
    if (record != 0) {
        // Old keys come from the stored bytes with no pending memos. A tag whose key did not
        // change gets no entry change.
        const std::vector<std::string> oldKeys = keysOf(stored, {}, record);
        for (std::size_t i = 0; i < m_tags.size(); ++i)
            if (oldKeys[i] != newKeys[i])
                changes.push_back({m_tags[i].indexTag, IndexEntry{oldKeys[i], slot},
                                   IndexEntry{newKeys[i], slot}});
    } else {
        for (std::size_t i = 0; i < m_tags.size(); ++i)
            changes.push_back({m_tags[i].indexTag, std::nullopt, IndexEntry{newKeys[i], slot}});
    }
    if (!changes.empty())
        m_index->beginTableChange();
    for (const auto& [column, content] : pending) {
        const ColumnDef& def = columns()[static_cast<std::size_t>(column)];
        // An unchanged memo keeps its block; only changed or new content is appended to the memo
        // file.
        if (record != 0 && sameMemo(*this, record, column, stored, content))
            continue; // the field keeps its block
        std::uint32_t block = 0;
        // Empty content stores block 0, which memoField writes as blanks.
        if (!content.empty()) {
            if (!m_memo)
                throw DbError(ErrorKind::Damaged,
                              "Memo file missing for " + m_paths.dbf.filename().string());
            block = m_memo->write(content);
        }
        // Memos are written before the record, so the record's field always points at blocks that
        // already hold their text.
        bytes.replace(static_cast<std::size_t>(def.offset), kMemoFieldWidth, memoField(block));
    }
    bytes[0] = DbfFile::kLiveFlag;
    m_dbf->writeRecord(slot, bytes);
    // The count grows only after the record is written. A writer stopped between the two leaves
    // the new slot outside the count.
    if (record == 0)
        m_dbf->writeRecordCount(slot);
    if (!changes.empty())
        m_index->update(changes, m_dbf->recordCount());
    return slot;
}

void Table::markDeleted(std::uint32_t record) {
    const locks::ScopedLock update(m_dbf->file().fd(), locks::kHeaderByte, LockMode::Exclusive);
    repairUnderLock();
    if (record < 1 || record > m_dbf->refreshRecordCount())
        throw DbError(ErrorKind::InvalidRequest, "No such record");
    std::string bytes = m_dbf->readRecord(record);
    // Deleting an already deleted record changes nothing and touches no index.
    if (bytes[0] == DbfFile::kDeletedFlag)
        return;
    const std::vector<std::string> keys = keysOf(bytes, {}, record);
    std::vector<EntryChange> changes;
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        changes.push_back({m_tags[i].indexTag, IndexEntry{keys[i], record}, std::nullopt});
    if (!changes.empty())
        m_index->beginTableChange();
    bytes[0] = DbfFile::kDeletedFlag;
    m_dbf->writeRecord(record, bytes);
    if (!changes.empty())
        m_index->update(changes, m_dbf->recordCount());
}

void Table::requireExclusive(const char* what) const {
    if (!exclusive())
        throw DbError(ErrorKind::InvalidRequest,
                      std::string(what) + " needs the table opened exclusively");
}

std::vector<std::vector<IndexEntry>> Table::collectEntries() const {
    return collectEntries(m_tags);
}

std::vector<std::vector<IndexEntry>>
Table::collectEntries(const std::vector<TableTag>& tags) const {
    // The result holds one entry list per tag, in record order.
    std::vector<std::vector<IndexEntry>> entries(tags.size());
    const std::uint32_t count = m_dbf->recordCount();
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        // Records are read 256 at a time; a count of 600 gives batches of 256, 256 and 88.
        const std::uint32_t n = std::min(kBatch, count - first + 1);
        const std::string batch = m_dbf->readRecords(first, n);
        const std::size_t length = static_cast<std::size_t>(m_dbf->recordLength());
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string_view record = std::string_view(batch).substr(i * length, length);
            if (record[0] == DbfFile::kDeletedFlag)
                continue;
            std::vector<std::string> keys = keysFor(tags, record, {}, first + i);
            for (std::size_t t = 0; t < keys.size(); ++t)
                entries[t].push_back({std::move(keys[t]), first + i});
        }
    }
    return entries;
}

void Table::addTag(const std::string& name, const std::string& expression, bool descending) {
    requireExclusive("Adding an index tag");
    const std::string tagName = upperAscii(name);
    // The length limit applies after upper-casing, which keeps the name's length the same.
    if (tagName.empty() || tagName.size() > 10)
        throw DbError(ErrorKind::InvalidRequest, "Invalid tag name: " + name);
    // The expression is compiled before any file changes, so a bad expression leaves the table and
    // index untouched.
    KeyExpression compiled = KeyExpression::compile(expression, columns());
    // A table without an index gets a new .mdx, and the .dbf header is marked as having one,
    // before the tag is added.
    if (!m_index) {
        MdxIndex::create(m_paths.mdx, m_paths.dbf.filename().string());
        m_dbf->setProductionIndex(true);
        attachIndex();
    }
    TagInfo info;
    info.name = tagName;
    info.expression = expression;
    info.descending = descending;
    info.keyType = compiled.type();
    info.keyLength = compiled.keyLength();
    std::vector<IndexEntry> entries =
        std::move(collectEntries({TableTag{info, 0, std::move(compiled)}}).front());
    m_index->addTag(info, std::move(entries));
    // An update with no changes still records the current record count in the index.
    m_index->update({}, m_dbf->recordCount());
    loadTags();
}

void Table::deleteTag(const std::string& name) {
    requireExclusive("Deleting an index tag");
    const int tag = findTag(name);
    if (tag < 0)
        throw DbError(ErrorKind::InvalidRequest, "No index tag " + name);
    // Tags are deleted by their position in the index, then m_tags is reloaded because the
    // positions may have shifted.
    m_index->deleteTag(m_tags[static_cast<std::size_t>(tag)].indexTag);
    loadTags();
}

IndexRebuild Table::rebuildIndexes() {
    requireExclusive("Rebuilding indexes");
    IndexRebuild report;
    // A table with no production index has nothing to rebuild and gets an empty report.
    if (!m_dbf->productionIndex())
        return report;
    std::vector<TagInfo> infos;
    if (m_index) {
        for (const TableTag& tag : m_tags)
            infos.push_back(tag.info);
    } else {
        // When the index could not be opened, tag definitions are salvaged from the damaged file,
        // and each lost tag is reported.
        SalvagedTags salvaged = MdxIndex::salvageTags(m_paths.mdx);
        if (!salvaged.problem.empty())
            report.notes.push_back("No tag could be read from the index: " + salvaged.problem);
        for (const std::string& lost : salvaged.lost)
            report.notes.push_back("Tag " + lost +
                                   " could not be read from the damaged index and is gone");
        infos = std::move(salvaged.tags);
    }
    std::vector<TableTag> tags = compileTags(infos);
    for (TableTag& tag : tags) {
        // Key type and length are recomputed from the expressions, not taken from the possibly
        // damaged index.
        tag.info.keyType = tag.expression.type();
        tag.info.keyLength = tag.expression.keyLength();
    }
    m_dbf->refreshRecordCount();
    std::vector<std::vector<IndexEntry>> entries = collectEntries(tags);
    // The new index is built under a separate name and swapped in by commit, so a failure leaves
    // the old index file in place.
    FileReplacement replacement(m_paths);
    const std::filesystem::path fresh = replacement.newFile(m_paths.mdx);
    MdxIndex::create(fresh, m_paths.dbf.filename().string());
    {
        MdxIndex index(fresh, true);
        index.setSoleUser();
        for (std::size_t i = 0; i < tags.size(); ++i)
            index.addTag(tags[i].info, std::move(entries[i]));
        index.update({}, m_dbf->recordCount());
    }
    // The old index is closed before the files are swapped.
    m_index.reset();
    replacement.commit();
    m_indexProblem.clear();
    attachIndex();
    loadTags();
    return report;
}

void Table::empty() {
    requireExclusive("Emptying a table");
    // The index is marked as changing before the count is zeroed, so a stop half-way leaves it
    // disagreeing with the table.
    if (m_index && !m_tags.empty())
        m_index->beginTableChange();
    m_dbf->writeRecordCount(0);
    m_dbf->dropTail();
    if (m_memo)
        m_memo->clear();
    if (m_index) {
        m_index->clearEntries();
        // The index stamp is reset to 0 records to match the emptied table.
        m_index->update({}, 0);
    }
}

void Table::writePacked(FileReplacement& replacement) const {
    requireExclusive("Packing a table");
    // The packed files are written under new names from the replacement; the caller commits them.
    PosixFile table(replacement.newFile(m_paths.dbf), PosixFile::Access::CreateNew);
    std::unique_ptr<MemoFile> memo;
    if (m_memo) {
        const std::filesystem::path path = replacement.newFile(m_paths.dbt);
        MemoFile::create(path, m_paths.baseName(), m_memo->format(), m_memo->blockSize());
        memo = std::make_unique<MemoFile>(path, m_memo->format(), PosixFile::Access::ReadWrite);
    }
    std::string header = m_dbf->headerBytes();
    const auto length = static_cast<std::size_t>(m_dbf->recordLength());
    const std::uint32_t count = m_dbf->recordCount();
    std::vector<std::vector<IndexEntry>> entries(m_tags.size());
    std::uint32_t kept = 0;
    std::uint64_t at = header.size();
    std::string run;
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        const std::uint32_t n = std::min(kBatch, count - first + 1);
        const std::string batch = m_dbf->readRecords(first, n);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string record = batch.substr(i * length, length);
            if (record[0] == DbfFile::kDeletedFlag)
                continue;
            ++kept;
            // Keys come from the record as it stands. Entries are numbered by kept, its position
            // in the packed table, so record 5 after two deleted ones becomes 3.
            std::vector<std::string> keys = keysFor(m_tags, record, {}, first + i);
            for (std::size_t t = 0; t < keys.size(); ++t)
                entries[t].push_back({std::move(keys[t]), kept});
            for (int column = 0; column < static_cast<int>(columns().size()); ++column) {
                const ColumnDef& def = columns()[static_cast<std::size_t>(column)];
                if (!def.isMemoBlock())
                    continue;
                // Each memo is copied into the new memo file and the field repointed, so only
                // memos of kept records survive. The old record number appears in any error.
                const std::string content = memoText(first + i, column, record);
                record.replace(static_cast<std::size_t>(def.offset), kMemoFieldWidth,
                               memoField(content.empty() ? 0 : memo->write(content)));
            }
            run += record;
            // Records are gathered into runs of about 64 KiB before each write, so a large table
            // is not written record by record.
            if (run.size() >= kWriteRun) {
                table.write(at, run);
                at += run.size();
                run.clear();
            }
        }
    }
    // The end-of-data mark follows the last record.
    run += DbfFile::kEndOfData;
    table.write(at, run);
    // The header goes last, with the count of kept records in it.
    DbfFile::setHeaderCount(header, kept);
    table.write(0, header);
    if (m_index) {
        const std::filesystem::path path = replacement.newFile(m_paths.mdx);
        MdxIndex::create(path, m_paths.dbf.filename().string());
        MdxIndex index(path, true);
        index.setSoleUser();
        for (std::size_t t = 0; t < m_tags.size(); ++t)
            index.addTag(m_tags[t].info, std::move(entries[t]));
        // The new index is stamped with the kept count, matching the packed table.
        index.update({}, kept);
    }
}

void Table::flush() {
    // Each file that exists is synced in turn: the .dbf, then the memo file, then the index.
    m_dbf->file().sync();
    if (m_memo)
        m_memo->file().sync();
    if (m_index)
        m_index->flush();
}

std::string_view RecordView::rawField(int column) const {
    // at() throws for a column number past the table's columns.
    const ColumnDef& def = m_table.columns().at(static_cast<std::size_t>(column));
    return m_bytes.substr(static_cast<std::size_t>(def.offset),
                          static_cast<std::size_t>(def.width));
}

std::string RecordView::memoText(int column) const {
    const auto pending = m_pending.find(column);
    // A pending memo wins over the one the record points at, so keys see content not yet stored.
    if (pending != m_pending.end())
        return pending->second;
    return m_table.memoText(m_record, column, m_bytes);
}

} // namespace dbase
