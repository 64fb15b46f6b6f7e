/*
 * Runs the same workload on SQLite through its C API. A connection is opened on demand with WAL
 * journaling and synchronous=NORMAL. A small RAII wrapper owns each prepared statement and turns
 * SQLite errors into std::runtime_error. The table's columns and SQL types come from the engine's
 * column layout. create closes the connection and deletes the database with its -wal and -shm
 * files, so every load starts from nothing; the other operations reopen the connection if needed
 * and keep it until the next create or destruction.
 */
#include "SqliteWorkload.h"

#include <sqlite3.h>
#include <stdexcept>

namespace bench {
namespace {

// For example, 2,500 rows commit as three transactions of 1,000, 1,000 and 500 rows.
constexpr std::size_t kRowsPerTransaction = 1000;

// sqlite3_open can leave the handle null when it cannot allocate one, hence the fixed message.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail(db, "Cannot prepare " + sql);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindText(int parameter, const std::string& text) {
        // With SQLITE_STATIC SQLite does not copy the text, so the string must live until the
        // statement is stepped; the callers' records and names vectors outlive each step.
        check(sqlite3_bind_text(m_statement, parameter, text.data(), static_cast<int>(text.size()),
                                SQLITE_STATIC));
    }
    void bindNumber(int parameter, double number) {
        check(sqlite3_bind_double(m_statement, parameter, number));
    }
    void bindNull(int parameter) { check(sqlite3_bind_null(m_statement, parameter)); }
    // True while there is a row to read.
    bool step() {
        // Any code other than a row or completion throws, including a busy or constraint error.
        const int code = sqlite3_step(m_statement);
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            fail(m_db, "Cannot run a statement");
        return code == SQLITE_ROW;
    }
    // sqlite3_reset keeps the bindings, and every caller rebinds all parameters before the next
    // step.
    void reset() { sqlite3_reset(m_statement); }
    double number(int column) { return sqlite3_column_double(m_statement, column); }
    std::int64_t integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::size_t textLength(int column) {
        // sqlite3_column_text is called first so that sqlite3_column_bytes gives the byte length
        // of the UTF-8 text.
        sqlite3_column_text(m_statement, column);
        return static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
    }

private:
    void check(int code) {
        if (code != SQLITE_OK)
            fail(m_db, "Cannot bind a value");
    }
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

std::string sqlType(const dbase::ColumnDef& column) {
    switch (column.kind) {
    case dbase::ColumnKind::Numeric:
    case dbase::ColumnKind::Float:
        // Numeric and float columns become INTEGER when they have no decimals and REAL otherwise.
        return column.decimals == 0 ? "INTEGER" : "REAL";
    case dbase::ColumnKind::Binary:
        return "BLOB";
    default:
        return "TEXT";
    }
}

} // namespace

SqliteWorkload::SqliteWorkload(std::filesystem::path file, std::vector<dbase::ColumnDef> columns)
    : m_file(std::move(file)), m_columns(std::move(columns)) {}

SqliteWorkload::~SqliteWorkload() {
    close();
}

void SqliteWorkload::open() {
    // Opening is a no-op while the connection is open.
    if (m_db)
        return;
    if (sqlite3_open(m_file.c_str(), &m_db) != SQLITE_OK)
        fail(m_db, "Cannot open " + m_file.string());
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
}

void SqliteWorkload::close() {
    // sqlite3_close accepts a null handle as a no-op, so close can run when nothing was opened.
    sqlite3_close(m_db);
    m_db = nullptr;
}

void SqliteWorkload::execute(const std::string& sql) {
    char* message = nullptr;
    // SQLite allocates the error message, so it is copied and then freed before the throw.
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("Cannot run " + sql + ": " + text);
    }
}

void SqliteWorkload::create() {
    // The connection is closed before its files are deleted.
    close();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(m_file.string() + suffix);
    open();
    std::string sql = "CREATE TABLE items (";
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        sql += (i ? ", " : "") + m_columns[i].name + ' ' + sqlType(m_columns[i]);
    execute(sql + ")");
    // These expression indexes mirror the engine's two tags, so ORDER BY and the WHERE clauses on
    // upper(ITEMNAME) can use the index.
    execute("CREATE INDEX items_name ON items (upper(ITEMNAME))");
    execute("CREATE INDEX items_cost ON items (COST)");
}

void SqliteWorkload::append(const std::vector<SampleRecord>& records) {
    open();
    std::string sql = "INSERT INTO items VALUES (";
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        sql += i ? ", ?" : "?";
    // A single prepared INSERT with one placeholder per column is reused for every row.
    Statement insert(m_db, sql + ")");
    for (std::size_t row = 0; row < records.size(); ++row) {
        // A transaction opens at rows 0, 1000, 2000 and so on. An empty records vector opens none.
        if (row % kRowsPerTransaction == 0)
            execute("BEGIN");
        const SampleRecord& record = records[row];
        for (std::size_t column = 0; column < record.size(); ++column) {
            const int parameter = static_cast<int>(column) + 1;
            // Each parameter is rebound on every row, with monostate becoming NULL, so no value
            // carries over from the previous row.
            if (const auto* text = std::get_if<std::string>(&record[column]))
                insert.bindText(parameter, *text);
            else if (const auto* number = std::get_if<double>(&record[column]))
                insert.bindNumber(parameter, *number);
            else
                insert.bindNull(parameter);
        }
        insert.step();
        insert.reset();
        // The commit follows every 1,000th row and the last row, so a partial final batch is
        // committed too.
        if ((row + 1) % kRowsPerTransaction == 0 || row + 1 == records.size())
            execute("COMMIT");
    }
}

void SqliteWorkload::addNameTagCopy() {
    open();
    execute("CREATE INDEX items_name_copy ON items (upper(ITEMNAME))");
}

void SqliteWorkload::dropNameTagCopy() {
    open();
    execute("DROP INDEX items_name_copy");
}

ScanResult SqliteWorkload::scanByName() {
    open();
    // Sorting by the same expression as the index lets SQLite read the rows in index order.
    Statement scan(m_db, "SELECT RECNO, ITEMNAME, COST FROM items ORDER BY upper(ITEMNAME)");
    ScanResult result;
    while (scan.step())
        result.add(scan.number(0), scan.textLength(1), scan.number(2));
    return result;
}

std::uint64_t SqliteWorkload::seek(const std::vector<std::string>& upperNames) {
    open();
    // LIMIT 1 takes only the first matching row, mirroring a single findKey.
    Statement find(m_db, "SELECT RECNO FROM items WHERE upper(ITEMNAME) = ?1 LIMIT 1");
    std::uint64_t sum = 0;
    for (const std::string& name : upperNames) {
        find.bindText(1, name);
        // A name with no match adds nothing and steps no further.
        if (find.step())
            sum += static_cast<std::uint64_t>(find.integer(0));
        find.reset();
    }
    return sum;
}

std::vector<std::uint64_t> SqliteWorkload::countLetterRanges() {
    open();
    // Both bounds are inclusive, matching the ranges the engine sets.
    Statement count(m_db, "SELECT count(*) FROM items "
                          "WHERE upper(ITEMNAME) >= ?1 AND upper(ITEMNAME) <= ?2");
    std::vector<std::uint64_t> counts;
    for (const LetterRange& range : letterRanges()) {
        count.bindText(1, range.start);
        count.bindText(2, range.end);
        // count(*) always returns exactly one row, so the step result is not checked.
        count.step();
        counts.push_back(static_cast<std::uint64_t>(count.integer(0)));
        count.reset();
    }
    return counts;
}

} // namespace bench
