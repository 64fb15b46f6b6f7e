#pragma once

#include "Column.h"
#include "PosixFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dbase {

// How memo blocks are laid out in the table's .dbt file.
enum class MemoFormat { None, DBase3, DBase4 };

// A .dbf table file: its header and field descriptors, and its records addressed by number
// (1-based). Everything read is validated before use; a file that fails is DbError(Damaged).
class DbfFile {
public:
    static constexpr char kLiveFlag = ' ';
    static constexpr char kDeletedFlag = '*';

    // A new, empty table. Throws DbError(InvalidRequest) for an impossible column list.
    static void create(const std::filesystem::path& path, const std::vector<ColumnDef>& columns,
                       bool productionIndex);
    // The columns with their offsets filled in, checked as create() would.
    static std::vector<ColumnDef> layOut(std::vector<ColumnDef> columns);

    // `beforeReading` runs on the open file before its header is read (to take the open lock
    // first, so that a table held elsewhere reports as in use rather than as damaged).
    DbfFile(const std::filesystem::path& path, PosixFile::Access access,
            const std::function<void(PosixFile&)>& beforeReading = {});

    PosixFile& file() { return m_file; }
    const PosixFile& file() const { return m_file; }
    const std::vector<ColumnDef>& columns() const { return m_columns; }
    std::uint8_t version() const { return m_version; }
    MemoFormat memoFormat() const;
    bool hasMemoColumns() const;
    bool productionIndex() const { return m_productionIndex; }
    std::string lastUpdate() const; // YYYYMMDD
    int recordLength() const { return m_recordLength; }
    int headerLength() const { return m_headerLength; }

    // The record count as last read; refreshRecordCount() reads it again from the header.
    std::uint32_t recordCount() const { return m_recordCount; }
    std::uint32_t refreshRecordCount();

    std::string readRecord(std::uint32_t record) const;
    // Records first..first+count-1 in one read, for passes over the whole table.
    std::string readRecords(std::uint32_t first, std::uint32_t count) const;
    // The same without judging the deleted flags, for tools that show damaged records.
    std::string readRecordBytes(std::uint32_t first, std::uint32_t count) const;
    // The header with the field descriptors, as stored.
    std::string headerBytes() const;
    void writeRecord(std::uint32_t record, std::string_view bytes);
    // Sets the header's count and date and puts the end marker after the last record.
    void writeRecordCount(std::uint32_t count);
    // The same change in a copy of the header (see headerBytes()).
    static void setHeaderCount(std::string& header, std::uint32_t count);
    static constexpr char kEndOfData = 0x1A;
    // Cuts the file after the end marker of the last record.
    void dropTail();
    void setProductionIndex(bool on);
    std::string blankRecord() const;

private:
    static std::vector<ColumnDef> layOut(std::vector<ColumnDef> columns, bool strict);
    void readHeader();
    std::uint64_t recordOffset(std::uint32_t record) const;
    [[noreturn]] void damaged(const std::string& what) const;

    PosixFile m_file;
    std::vector<ColumnDef> m_columns;
    std::uint8_t m_version = 0;
    std::uint8_t m_updateDate[3] = {};
    bool m_productionIndex = false;
    int m_headerLength = 0;
    int m_recordLength = 0;
    std::uint32_t m_recordCount = 0;
    bool m_countChecked = false; // m_recordCount was compared with the file's size
};

} // namespace dbase
