#include "Table.h"

#include "DbError.h"
#include "RecordLocks.h"

#include <cctype>
#include <cstdio>

namespace dbase {
namespace {

constexpr int kMemoFieldWidth = 10;

std::string upperAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string memoField(std::uint32_t block) {
    if (block == 0)
        return std::string(kMemoFieldWidth, ' ');
    char text[kMemoFieldWidth + 1];
    std::snprintf(text, sizeof text, "%10u", block);
    return text;
}

// A guard on the index for one operation; nothing when the table has no index.
class IndexGuard {
public:
    IndexGuard(MdxIndex* index, bool exclusive) {
        if (index)
            m_guard.emplace(*index, exclusive);
    }

private:
    std::optional<MdxIndex::Guard> m_guard;
};

} // namespace

Table::Table(const std::filesystem::path& directory, const std::string& fileName, OpenMode mode)
    : m_paths(TablePaths::find(directory, fileName)), m_mode(mode) {
    if (!fileExists(m_paths.dbf))
        throw DbError(ErrorKind::NotFound, "Table not found: " + m_paths.dbf.string());
    m_dbf =
        std::make_unique<DbfFile>(m_paths.dbf, PosixFile::Access::ReadWrite, [&](PosixFile& file) {
            const LockMode lockMode =
                mode == OpenMode::Exclusive ? LockMode::Exclusive : LockMode::Shared;
            if (!locks::tryLock(file.fd(), locks::kOpenByte, lockMode))
                throw DbError(ErrorKind::InUse, "Table " + m_paths.dbf.filename().string() +
                                                    " is in use by someone else");
            FileLock::lock(file.fd(), locks::kHeaderByte, 1, LockMode::Shared);
        });
    // The shared update lock taken above keeps a writer from changing the header while it is
    // read; it ends here.
    locks::unlock(m_dbf->file().fd(), locks::kHeaderByte);
    openMemo();
    openIndex();
}

Table::~Table() = default;

void Table::openMemo() {
    if (m_dbf->memoFormat() == MemoFormat::None)
        return;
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
    if (!fileExists(m_paths.mdx))
        throw DbError(ErrorKind::NotFound, "Index file not found: " + m_paths.mdx.string());
    attachIndex();
    loadTags();
}

void Table::attachIndex() {
    m_index = std::make_unique<MdxIndex>(m_paths.mdx, true);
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
        try {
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
    const IndexGuard held(m_index.get(), false);
    m_tags = compileTags(m_index->tags());
}

int Table::findTag(const std::string& name) const {
    const std::string wanted = upperAscii(name);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (upperAscii(m_tags[i].info.name) == wanted)
            return static_cast<int>(i);
    return -1;
}

bool Table::tryLockRecord(std::uint32_t record) {
    return locks::tryLock(m_dbf->file().fd(), locks::recordByte(record), LockMode::Exclusive);
}

void Table::unlockRecord(std::uint32_t record) {
    locks::unlock(m_dbf->file().fd(), locks::recordByte(record));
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
    FileLock::lock(fd, locks::kHeaderByte, 1, LockMode::Shared);
    try {
        if (m_index)
            m_readingGuard.emplace(*m_index, IndexAccess::ReadUnderTableLock);
    } catch (...) {
        locks::unlock(fd, locks::kHeaderByte);
        throw;
    }
    m_readingDepth = 1;
}

void Table::endReading() {
    if (--m_readingDepth > 0 || exclusive())
        return;
    m_readingGuard.reset();
    locks::unlock(m_dbf->file().fd(), locks::kHeaderByte);
}

std::uint32_t Table::refresh() {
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
        if (c == ' ' && !digits)
            continue;
        if (c < '0' || c > '9' || block > 0x19999998)
            throw DbError(ErrorKind::Damaged, "A memo field of " + m_paths.dbf.filename().string() +
                                                  " holds no block number");
        digits = true;
        block = block * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return block;
}

std::string Table::memoContent(std::string_view field) const {
    const std::uint32_t block = memoBlock(field);
    if (block == 0)
        return {};
    if (!m_memo)
        throw DbError(ErrorKind::Damaged,
                      "Memo file missing for " + m_paths.dbf.filename().string());
    return m_memo->read(block);
}

std::vector<std::string> Table::keysOf(std::string_view record, const PendingMemos& pending) const {
    return keysFor(m_tags, record, pending);
}

std::vector<std::string> Table::keysFor(const std::vector<TableTag>& tags, std::string_view record,
                                        const PendingMemos& pending) const {
    const RecordView view(*this, record, pending);
    std::vector<std::string> keys;
    keys.reserve(tags.size());
    for (const TableTag& tag : tags)
        keys.push_back(tag.expression.evaluate(view));
    return keys;
}

std::uint32_t Table::store(std::uint32_t record, std::string& bytes, const PendingMemos& pending) {
    locks::ScopedLock update(m_dbf->file().fd(), locks::kHeaderByte, LockMode::Exclusive);
    const std::uint32_t count = m_dbf->refreshRecordCount();
    std::vector<std::string> oldKeys;
    if (record != 0) {
        if (record > count)
            throw DbError(ErrorKind::InvalidRequest, "No such record");
        const std::string stored = m_dbf->readRecord(record);
        if (stored[0] == DbfFile::kDeletedFlag)
            throw DbError(ErrorKind::InvalidRequest, "The record was deleted");
        oldKeys = keysOf(stored);
    }
    for (const auto& [column, content] : pending) {
        const ColumnDef& def = columns()[static_cast<std::size_t>(column)];
        std::uint32_t block = 0;
        if (!content.empty()) {
            if (!m_memo)
                throw DbError(ErrorKind::Damaged,
                              "Memo file missing for " + m_paths.dbf.filename().string());
            const std::uint32_t oldBlock =
                record != 0 ? memoBlock(std::string_view(bytes).substr(def.offset, def.width)) : 0;
            block = m_memo->write(content, oldBlock);
        }
        bytes.replace(static_cast<std::size_t>(def.offset), kMemoFieldWidth, memoField(block));
    }
    bytes[0] = DbfFile::kLiveFlag;
    const std::vector<std::string> newKeys = keysOf(bytes);
    const std::uint32_t slot = record != 0 ? record : count + 1;
    m_dbf->writeRecord(slot, bytes);
    if (record == 0)
        m_dbf->writeRecordCount(slot);
    const IndexGuard held(m_index.get(), true);
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        if (record != 0 && oldKeys[i] == newKeys[i])
            continue;
        if (record != 0)
            m_index->remove(m_tags[i].indexTag, {oldKeys[i], slot});
        m_index->insert(m_tags[i].indexTag, {newKeys[i], slot});
    }
    return slot;
}

void Table::markDeleted(std::uint32_t record) {
    locks::ScopedLock update(m_dbf->file().fd(), locks::kHeaderByte, LockMode::Exclusive);
    if (record < 1 || record > m_dbf->refreshRecordCount())
        throw DbError(ErrorKind::InvalidRequest, "No such record");
    std::string bytes = m_dbf->readRecord(record);
    if (bytes[0] == DbfFile::kDeletedFlag)
        return;
    const std::vector<std::string> keys = keysOf(bytes);
    bytes[0] = DbfFile::kDeletedFlag;
    m_dbf->writeRecord(record, bytes);
    const IndexGuard held(m_index.get(), true);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        m_index->remove(m_tags[i].indexTag, {keys[i], record});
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
    std::vector<std::vector<IndexEntry>> entries(tags.size());
    const std::uint32_t count = m_dbf->recordCount();
    constexpr std::uint32_t kBatch = 256;
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        const std::uint32_t n = std::min(kBatch, count - first + 1);
        const std::string batch = m_dbf->readRecords(first, n);
        const std::size_t length = static_cast<std::size_t>(m_dbf->recordLength());
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string_view record = std::string_view(batch).substr(i * length, length);
            if (record[0] == DbfFile::kDeletedFlag)
                continue;
            std::vector<std::string> keys = keysFor(tags, record, {});
            for (std::size_t t = 0; t < keys.size(); ++t)
                entries[t].push_back({std::move(keys[t]), first + i});
        }
    }
    return entries;
}

void Table::addTag(const std::string& name, const std::string& expression, bool descending) {
    requireExclusive("Adding an index tag");
    const std::string tagName = upperAscii(name);
    if (tagName.empty() || tagName.size() > 10)
        throw DbError(ErrorKind::InvalidRequest, "Invalid tag name: " + name);
    KeyExpression compiled = KeyExpression::compile(expression, columns());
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
    {
        const IndexGuard held(m_index.get(), true);
        m_index->addTag(info, std::move(entries));
    }
    loadTags();
}

void Table::deleteTag(const std::string& name) {
    requireExclusive("Deleting an index tag");
    const int tag = findTag(name);
    if (tag < 0)
        throw DbError(ErrorKind::InvalidRequest, "No index tag " + name);
    {
        const IndexGuard held(m_index.get(), true);
        m_index->deleteTag(m_tags[static_cast<std::size_t>(tag)].indexTag);
    }
    loadTags();
}

void Table::rebuildIndexes(bool freshFile) {
    requireExclusive("Rebuilding indexes");
    if (!m_index)
        return;
    m_dbf->refreshRecordCount();
    std::vector<std::vector<IndexEntry>> entries = collectEntries();
    if (freshFile) {
        std::vector<TagInfo> infos;
        for (const TableTag& tag : m_tags)
            infos.push_back(tag.info);
        m_index.reset();
        MdxIndex::create(m_paths.mdx, m_paths.dbf.filename().string());
        attachIndex();
        const IndexGuard held(m_index.get(), true);
        for (std::size_t i = 0; i < infos.size(); ++i)
            m_index->addTag(infos[i], std::move(entries[i]));
    } else {
        const IndexGuard held(m_index.get(), true);
        for (std::size_t i = 0; i < m_tags.size(); ++i)
            m_index->rebuildTag(m_tags[i].indexTag, std::move(entries[i]));
    }
    loadTags();
}

void Table::empty() {
    requireExclusive("Emptying a table");
    m_dbf->writeRecordCount(0);
    m_dbf->dropTail();
    if (m_memo)
        m_memo->clear();
    if (m_index) {
        const IndexGuard held(m_index.get(), true);
        m_index->clearEntries();
    }
}

void Table::pack(bool regenerate) {
    requireExclusive("Packing a table");
    const std::uint32_t count = m_dbf->refreshRecordCount();
    // Memos of the kept records move to a fresh file, which replaces the old one at the end.
    std::filesystem::path packedMemoPath = m_paths.dbt;
    packedMemoPath += ".pack";
    std::unique_ptr<MemoFile> packedMemo;
    if (m_memo) {
        MemoFile::create(packedMemoPath, m_paths.baseName(), m_memo->format());
        packedMemo = std::make_unique<MemoFile>(packedMemoPath, m_memo->format(),
                                                PosixFile::Access::ReadWrite);
    }
    std::uint32_t kept = 0;
    constexpr std::uint32_t kBatch = 256;
    const auto length = static_cast<std::size_t>(m_dbf->recordLength());
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        const std::uint32_t n = std::min(kBatch, count - first + 1);
        std::string batch = m_dbf->readRecords(first, n);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string record = batch.substr(i * length, length);
            if (record[0] == DbfFile::kDeletedFlag)
                continue;
            for (const ColumnDef& column : columns()) {
                if (!column.isMemoBlock())
                    continue;
                const std::string field =
                    record.substr(static_cast<std::size_t>(column.offset), kMemoFieldWidth);
                const std::string content = memoContent(field);
                const std::uint32_t block = content.empty() ? 0 : packedMemo->write(content, 0);
                record.replace(static_cast<std::size_t>(column.offset), kMemoFieldWidth,
                               memoField(block));
            }
            m_dbf->writeRecord(++kept, record);
        }
    }
    m_dbf->writeRecordCount(kept);
    m_dbf->dropTail();
    m_dbf->file().sync();
    if (packedMemo) {
        packedMemo->file().sync();
        const MemoFormat format = m_memo->format();
        packedMemo.reset();
        m_memo.reset();
        renameFile(packedMemoPath, m_paths.dbt);
        m_memo = std::make_unique<MemoFile>(m_paths.dbt, format, PosixFile::Access::ReadWrite);
    }
    rebuildIndexes(regenerate);
}

void Table::flush() {
    m_dbf->file().sync();
    if (m_memo)
        m_memo->file().sync();
    if (m_index) {
        const IndexGuard held(m_index.get(), true);
        m_index->flush();
    }
}

std::string_view RecordView::rawField(int column) const {
    const ColumnDef& def = m_table.columns().at(static_cast<std::size_t>(column));
    return m_bytes.substr(static_cast<std::size_t>(def.offset),
                          static_cast<std::size_t>(def.width));
}

std::string RecordView::memoText(int column) const {
    const auto pending = m_pending.find(column);
    if (pending != m_pending.end())
        return pending->second;
    return m_table.memoContent(rawField(column));
}

} // namespace dbase
