#include "TableCheck.h"

#include "DbError.h"
#include "RecordLocks.h"
#include "Table.h"

#include <map>

namespace dbase {
namespace {

std::string printable(const std::string& key) {
    std::string text;
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

// Reads every memo of every live record; answers whether all could be read (keys of memo
// expressions can only be computed then).
bool checkMemos(const Table& table, std::vector<std::string>& problems) {
    const std::uint32_t count = table.dbf().recordCount();
    bool readable = true;
    for (std::uint32_t record = 1; record <= count; ++record) {
        const std::string bytes = table.dbf().readRecord(record);
        if (bytes[0] == DbfFile::kDeletedFlag)
            continue;
        for (const ColumnDef& column : table.columns()) {
            if (!column.isMemoBlock())
                continue;
            try {
                table.memoContent(
                    std::string_view(bytes).substr(static_cast<std::size_t>(column.offset),
                                                   static_cast<std::size_t>(column.width)));
            } catch (const DbError& error) {
                readable = false;
                problems.push_back("record " + std::to_string(record) + " column " + column.name +
                                   ": " + error.what());
            }
        }
    }
    return readable;
}

void checkTag(const Table& table, const TableTag& tag, const std::vector<IndexEntry>& expected,
              std::vector<std::string>& problems) {
    MdxIndex& index = *table.index();
    const MdxIndex::Guard guard(index, false);
    const std::uint32_t count = table.dbf().recordCount();
    const std::string where = "tag " + tag.info.name + ": ";
    std::map<std::uint32_t, std::vector<std::string>> found;
    std::optional<IndexEntry> previous;
    std::uint64_t seen = 0;
    for (auto entry = index.first(tag.indexTag); entry; entry = index.next(tag.indexTag, *entry)) {
        if (++seen > static_cast<std::uint64_t>(count) + expected.size() + 1) {
            problems.push_back(where + "holds more entries than the table has records");
            break;
        }
        if (entry->record < 1 || entry->record > count) {
            problems.push_back(where + "entry for record " + std::to_string(entry->record) +
                               ", which does not exist");
            continue;
        }
        if (previous) {
            int order = compareKeys(tag.info.keyType, previous->key, entry->key);
            order = tag.info.descending ? -order : order;
            if (order > 0 || (order == 0 && previous->record >= entry->record))
                problems.push_back(where + "entry for record " + std::to_string(entry->record) +
                                   " is out of order");
        }
        previous = entry;
        found[entry->record].push_back(entry->key);
    }
    for (const IndexEntry& want : expected) {
        const auto at = found.find(want.record);
        const std::string record = "record " + std::to_string(want.record);
        if (at == found.end())
            problems.push_back(where + record + " is missing");
        else if (at->second.size() > 1)
            problems.push_back(where + record + " is there " + std::to_string(at->second.size()) +
                               " times");
        else if (at->second.front() != want.key)
            problems.push_back(where + record + " has the key \"" + printable(at->second.front()) +
                               "\" instead of \"" + printable(want.key) + "\"");
    }
}

} // namespace

CheckResult checkTable(const std::filesystem::path& directory, const std::string& fileName) {
    Table table(directory, fileName, OpenMode::Shared);
    const locks::ScopedLock stable(table.dbf().file().fd(), locks::kHeaderByte, LockMode::Shared);
    CheckResult result;
    result.records = table.dbf().refreshRecordCount();
    for (std::uint32_t record = 1; record <= result.records; ++record)
        result.liveRecords += table.dbf().readRecord(record)[0] == DbfFile::kDeletedFlag ? 0 : 1;
    const bool memosReadable = checkMemos(table, result.problems);
    if (table.tags().empty())
        return result;
    if (!memosReadable) {
        result.problems.push_back("index keys not checked: some memos cannot be read");
        return result;
    }
    const std::vector<std::vector<IndexEntry>> expected = table.collectEntries();
    for (std::size_t i = 0; i < table.tags().size(); ++i)
        checkTag(table, table.tags()[i], expected[i], result.problems);
    return result;
}

} // namespace dbase
