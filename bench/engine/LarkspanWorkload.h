#pragma once

#include "StoreWorkload.h"
#include "dbase/Cursor.h"

#include <filesystem>
#include <memory>

namespace bench {

// The workload on our engine: appends through a cursor opened in `appendMode`; reads through
// one cursor opened shared and kept open, as the program keeps its browse cursor (SQLite keeps
// its connection likewise). It is closed before anything that needs the table to itself.
class LarkspanWorkload : public StoreWorkload {
public:
    LarkspanWorkload(std::filesystem::path directory, std::string fileName,
                     std::vector<dbase::ColumnDef> columns, dbase::OpenMode appendMode);

    void create() override;
    void append(const std::vector<SampleRecord>& records) override;
    void addNameTagCopy() override;
    void dropNameTagCopy() override;
    ScanResult scanByName() override;
    std::uint64_t seek(const std::vector<std::string>& upperNames) override;
    std::vector<std::uint64_t> countLetterRanges() override;

private:
    dbase::Cursor& reader();
    void closeReader() { m_reader.reset(); }

    std::filesystem::path m_directory;
    std::string m_fileName;
    std::vector<dbase::ColumnDef> m_columns;
    dbase::OpenMode m_appendMode;
    int m_recnoColumn;
    int m_nameColumn;
    int m_costColumn;
    std::unique_ptr<dbase::Cursor> m_reader;
};

} // namespace bench
