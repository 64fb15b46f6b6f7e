#pragma once

#include "StoreWorkload.h"

#include <filesystem>

struct sqlite3;

namespace bench {

// The same workload on SQLite, in a database file in WAL mode with synchronous=NORMAL, as a
// desktop program would keep it; appends commit every 1,000 rows.
class SqliteWorkload : public StoreWorkload {
public:
    SqliteWorkload(std::filesystem::path file, std::vector<dbase::ColumnDef> columns);
    ~SqliteWorkload() override;
    SqliteWorkload(const SqliteWorkload&) = delete;
    SqliteWorkload& operator=(const SqliteWorkload&) = delete;

    void create() override;
    void append(const std::vector<SampleRecord>& records) override;
    void addNameTagCopy() override;
    void dropNameTagCopy() override;
    ScanResult scanByName() override;
    std::uint64_t seek(const std::vector<std::string>& upperNames) override;
    std::vector<std::uint64_t> countLetterRanges() override;

private:
    void open();
    void close();
    void execute(const std::string& sql);

    std::filesystem::path m_file;
    std::vector<dbase::ColumnDef> m_columns;
    sqlite3* m_db = nullptr;
};

} // namespace bench
