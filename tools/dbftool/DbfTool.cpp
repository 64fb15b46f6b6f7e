/*
 * A command-line tool over dBASE tables: runDbfTool picks a command by its first argument, hands
 * the rest to an Arguments object and turns exceptions into messages and exit codes. Commands that
 * take options remove them from Arguments before asking for an exact count of positional ones, so
 * options may stand anywhere. info and dump read records in physical batches through forEachRecord
 * under a shared header lock, and dump writes CSV through csv::line or walks an index tag instead.
 * The other commands hand their work to the dbase library's table operations or a Cursor and print
 * one summary line.
 */
#include "DbfTool.h"

#include "Csv.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/FieldText.h"
#include "dbase/RecordLocks.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "dbase/TableOps.h"
#include "platform/Cp1252.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

using namespace dbase;

namespace {

// Printed on its own for a missing or unknown command, and after the message of any UsageError.
const char* kUsage = "usage:\n"
                     "  dbftool info TABLE\n"
                     "  dbftool dump TABLE [--tag NAME] [--deleted]\n"
                     "  dbftool check TABLE\n"
                     "  dbftool create TABLE --columns NAME:KIND:WIDTH[:DECIMALS],...\n"
                     "  dbftool load TABLE FILE.csv\n"
                     "      appends each row as it is: a record number (RECNO) comes from the\n"
                     "      file or stays empty, and master.dbf is left alone; Larkspan raises\n"
                     "      its record counter above the highest number when it next opens\n"
                     "      the database\n"
                     "  dbftool index TABLE TAG EXPRESSION [--descending]\n"
                     "  dbftool pack TABLE\n"
                     "  dbftool reindex TABLE\n";

// Marks a bad command line; runDbfTool reports it with the usage text and exit code 2, where other
// errors give 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The table argument split into its directory and file name.
struct TableArgument {
    std::filesystem::path directory;
    std::string fileName;

    explicit TableArgument(const std::string& argument) {
        const std::filesystem::path path(argument);
        // A bare name such as orders.dbf gets the directory ".", so the table is found relative to
        // the working directory.
        directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        fileName = path.filename().string();
    }
};

// Holds the arguments after the command name; option() removes what it finds so positional() sees
// only what is left.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

    // Takes `--name` (and its value when `withValue`); empty when absent.
    std::optional<std::string> option(const std::string& name, bool withValue) {
        for (std::size_t i = 0; i < m_arguments.size(); ++i) {
            if (m_arguments[i] != name)
                continue;
            // An option given last without its value is a usage error rather than a read past the
            // end.
            if (withValue && i + 1 >= m_arguments.size())
                throw UsageError(name + " needs a value");
            // A flag returns its own name, so callers only test has_value().
            const std::string value = withValue ? m_arguments[i + 1] : name;
            // Only the first occurrence is removed, one or two entries; a repeated option stays
            // behind and then fails the positional count.
            m_arguments.erase(m_arguments.begin() + static_cast<long>(i),
                              m_arguments.begin() + static_cast<long>(i + (withValue ? 2 : 1)));
            return value;
        }
        return std::nullopt;
    }

    // Exactly `count` positional arguments must remain.
    const std::vector<std::string>& positional(std::size_t count) const {
        // Extra and missing arguments both raise a UsageError; nothing is trimmed or padded.
        if (m_arguments.size() != count)
            throw UsageError("wrong number of arguments");
        return m_arguments;
    }

private:
    std::vector<std::string> m_arguments;
};

std::string versionText(std::uint8_t version) {
    std::ostringstream text;
    // The byte is shown in uppercase hex, e.g. 131 gives 0x83 and then " (dBASE III with memo
    // file)".
    text << "0x" << std::hex << std::uppercase << static_cast<int>(version);
    switch (version) {
    case 0x03:
    case 0x04:
        return text.str() + " (dBASE, no memo file)";
    case 0x83:
        return text.str() + " (dBASE III with memo file)";
    default:
        // Every byte other than 0x03, 0x04 and 0x83 is labelled as dBASE IV with a memo file.
        return text.str() + " (dBASE IV with memo file)";
    }
}

// What dump shows for a field that cannot be read.
const char* kUnreadable = "#ERROR";

// Every record slot of the table in physical order, read in batches, deleted flags unjudged.
void forEachRecord(const Table& table,
                   const std::function<void(std::uint32_t, std::string_view)>& visit) {
    // Reads 256 records per call rather than one read per record or the whole file at once.
    constexpr std::uint32_t kBatch = 256;
    const std::uint32_t count = table.dbf().recordCount();
    const auto length = static_cast<std::size_t>(table.dbf().recordLength());
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        // The last batch is shorter: with 600 records the batches start at 1, 257 and 513, the
        // last holding 600 − 513 + 1 = 88; with no records the loop never runs.
        const std::uint32_t n = std::min(kBatch, count - first + 1);
        const std::string batch = table.dbf().readRecordBytes(first, n);
        // Record i of a batch starts at i × recordLength bytes, and its first byte is the deleted
        // flag the visitor judges.
        for (std::uint32_t i = 0; i < n; ++i)
            visit(first + i, std::string_view(batch).substr(i * length, length));
    }
}

std::string tagOptions(const TagInfo& tag) {
    // A descending unique tag with a FOR expression gives "descending, unique, for " followed by
    // that expression.
    std::string options = tag.descending ? "descending" : "ascending";
    if (tag.unique)
        options += ", unique";
    if (!tag.forExpression.empty())
        options += ", for " + tag.forExpression;
    return options;
}

// Prints header facts, counts of live and damaged-flag records, the columns, any index problem and
// the tags; it returns 0 unless an exception escapes.
int infoCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const TableArgument table(args.positional(1)[0]);
    Table open(table.directory, table.fileName, OpenMode::Shared, IndexUse::Inspect);
    // The shared lock on the header byte is held until return and is taken before the record count
    // is read, so the count is read under it.
    const locks::ScopedLock stable(open.dbf().file().fd(), locks::kHeaderByte, LockMode::Shared);
    const std::uint32_t records = open.dbf().refreshRecordCount();
    std::uint32_t live = 0, damaged = 0;
    forEachRecord(open, [&](std::uint32_t, std::string_view bytes) {
        // A record whose flag is neither live nor deleted counts as damaged; deleted records count
        // in neither, so records − live − damaged gives the deleted ones.
        live += bytes[0] == DbfFile::kLiveFlag ? 1 : 0;
        damaged += bytes[0] != DbfFile::kLiveFlag && bytes[0] != DbfFile::kDeletedFlag ? 1 : 0;
    });
    out << "Table: " << open.paths().dbf.filename().string() << "\n"
        << "Version: " << versionText(open.dbf().version()) << "\n"
        << "Last update: " << open.dbf().lastUpdate() << "\n"
        << "Records: " << records << " (" << live << " live";
    if (damaged > 0)
        out << ", " << damaged << " with a damaged deleted flag";
    out << ")\nColumns:\n";
    for (const ColumnDef& column : open.columns())
        out << "  " << column.name << " " << static_cast<char>(column.kind) << " " << column.width
            << " " << column.decimals << "\n";
    // An index problem is printed but does not fail the command, and the tags are still listed.
    if (!open.indexProblem().empty())
        out << "Index: " << open.indexProblem() << "\n";
    out << "Tags:\n";
    for (const TableTag& tag : open.tags())
        out << "  " << tag.info.name << " " << tag.info.expression << " (" << tagOptions(tag.info)
            << ")\n";
    return 0;
}

// A field as dump shows it: text in UTF-8, binary columns as their byte count.
std::string dumpField(const Table& table, std::uint32_t record, std::string_view bytes, int index) {
    // index is a position in table.columns(); raw is that field's slice of the record at the
    // column's offset and width.
    const ColumnDef& column = table.columns()[static_cast<std::size_t>(index)];
    const std::string_view raw = bytes.substr(static_cast<std::size_t>(column.offset),
                                              static_cast<std::size_t>(column.width));
    switch (column.kind) {
    // Binary columns print only the length of their memo content, never the bytes.
    case ColumnKind::Binary:
        return std::to_string(table.memoText(record, index, bytes).size());
    case ColumnKind::Memo:
        return platform::cp1252::toUtf8(table.memoText(record, index, bytes));
    case ColumnKind::Character:
        // Character fields lose their trailing padding and are converted from CP1252 to UTF-8, as
        // memo text is.
        return platform::cp1252::toUtf8(trimRight(raw));
    default:
        // Any other kind is validated first, and a stored value with a problem throws a Damaged
        // error naming the record and the column.
        if (const auto problem = storedFieldProblem(column, raw))
            throw fieldError(ErrorKind::Damaged, record, column.name, *problem);
        // Such values are trimmed on both sides and written without code page conversion.
        return std::string(trim(raw));
    }
}

// Every record goes out; a field that cannot be read shows kUnreadable and is reported, and
// the dump goes on.
int dumpCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    // Options are taken before the positional count, so they may stand before or after the table
    // name.
    const std::optional<std::string> tagName = args.option("--tag", true);
    const bool withDeleted = args.option("--deleted", false).has_value();
    const TableArgument argument(args.positional(1)[0]);
    // Checked after positional(), so a wrong argument count is reported before this conflict.
    if (tagName && withDeleted)
        throw UsageError("deleted records are in no tag: --deleted goes with physical order only");
    Table table(argument.directory, argument.fileName, OpenMode::Shared, IndexUse::Inspect);
    const locks::ScopedLock stable(table.dbf().file().fd(), locks::kHeaderByte, LockMode::Shared);
    std::vector<std::string> header;
    // The DELETED heading comes first only with --deleted, matching the flag value pushed first in
    // each row.
    if (withDeleted)
        header.push_back("DELETED");
    for (const ColumnDef& column : table.columns())
        header.push_back(column.name);
    out << csv::line(header) << "\n";
    // Counts records with an unknown flag or at least one unreadable field; any nonzero count
    // makes the exit code 1.
    std::uint32_t troubled = 0;
    auto print = [&](std::uint32_t number, std::string_view bytes) {
        const bool flagKnown = bytes[0] == DbfFile::kLiveFlag || bytes[0] == DbfFile::kDeletedFlag;
        const bool deleted = bytes[0] == DbfFile::kDeletedFlag;
        // Deleted records are skipped silently unless asked for, while a record with an unknown
        // flag is still printed after a warning.
        if (deleted && !withDeleted)
            return;
        bool whole = flagKnown;
        if (!flagKnown)
            err << "dbftool: record " << number
                << ": the deleted flag is neither blank nor \"*\"\n";
        std::vector<std::string> values;
        if (withDeleted)
            values.push_back(!flagKnown ? "?" : deleted ? "*" : "");
        for (int column = 0; column < static_cast<int>(table.columns().size()); ++column) {
            try {
                values.push_back(dumpField(table, number, bytes, column));
            } catch (const DbError& error) {
                values.push_back(kUnreadable);
                err << "dbftool: " << error.what() << "\n";
                whole = false;
            }
        }
        troubled += whole ? 0 : 1;
        out << csv::line(values) << "\n";
    };
    // Read under the lock and used below to bound the record numbers taken from the index.
    const std::uint32_t count = table.dbf().refreshRecordCount();
    if (!tagName) {
        forEachRecord(table, print);
    } else {
        // Tag order needs a sound index, so dump stops here before any row, though the header line
        // is already written.
        if (!table.indexProblem().empty())
            throw DbError(ErrorKind::Damaged,
                          table.indexProblem() + " (dbftool reindex builds it anew)");
        const int tag = table.findTag(*tagName);
        if (tag < 0)
            throw UsageError("no tag " + *tagName);
        MdxIndex& index = *table.index();
        // The walk uses the tag's indexTag, not its position in tags().
        const int indexTag = table.tags()[static_cast<std::size_t>(tag)].indexTag;
        const MdxIndex::Guard guard(index, false);
        // Entries come in key order, first to last, ending when next() returns nothing.
        for (auto entry = index.first(indexTag); entry; entry = index.next(indexTag, *entry)) {
            // Record numbers run from 1 to count; an entry outside that range stops the dump as
            // damage instead of reading beyond the table.
            if (entry->record < 1 || entry->record > count)
                throw DbError(ErrorKind::Damaged, "the index points past the end of the table");
            print(entry->record, table.dbf().readRecordBytes(entry->record, 1));
        }
    }
    // Exit 0 only when every printed record was read whole.
    if (troubled == 0)
        return 0;
    err << "dbftool: " << troubled << " record(s) could not be read whole\n";
    return 1;
}

// Prints each problem checkTable finds and returns 1 when there is any; otherwise prints live and
// total record counts and returns 0.
int checkCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const TableArgument table(args.positional(1)[0]);
    const CheckResult result = checkTable(table.directory, table.fileName);
    for (const std::string& problem : result.problems)
        out << "problem: " << problem << "\n";
    if (!result.problems.empty()) {
        out << table.fileName << ": " << result.problems.size() << " problem(s) found\n";
        return 1;
    }
    out << table.fileName << ": OK, " << result.liveRecords << " live record(s) of "
        << result.records << "\n";
    return 0;
}

// Parses comma-separated NAME:KIND[:WIDTH[:DECIMALS]] items: "NAME:C:30,PRICE:N:8:2,BORN:D" gives
// C 30 0, N 8 2 and D 8 0.
std::vector<ColumnDef> parseColumns(const std::string& text) {
    std::vector<ColumnDef> columns;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::vector<std::string> parts;
        std::istringstream fields(item);
        std::string part;
        while (std::getline(fields, part, ':'))
            parts.push_back(part);
        // An empty item between two commas has no parts and is refused here, as is a KIND longer
        // than one character.
        if (parts.size() < 2 || parts.size() > 4 || parts[1].size() != 1)
            throw UsageError("a column is NAME:KIND[:WIDTH[:DECIMALS]]: " + item);
        ColumnDef column;
        column.name = parts[0];
        // The kind is taken from its character code, e.g. 'N' for PRICE.
        column.kind = static_cast<ColumnKind>(parts[1][0]);
        // D, L, M and B get these widths when WIDTH is left out; any other kind without WIDTH gets
        // 0.
        const std::map<char, int> fixedWidths = {{'D', 8}, {'L', 1}, {'M', 10}, {'B', 10}};
        const auto fixed = fixedWidths.find(parts[1][0]);
        try {
            column.width = parts.size() > 2             ? std::stoi(parts[2])
                           : fixed != fixedWidths.end() ? fixed->second
                                                        : 0;
            column.decimals = parts.size() > 3 ? std::stoi(parts[3]) : 0;
        } catch (const std::logic_error&) {
            throw UsageError("not a number in column " + item);
        }
        columns.push_back(column);
    }
    return columns;
}

int createCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const std::optional<std::string> columns = args.option("--columns", true);
    // Checked before the positional count, so a missing --columns is reported first.
    if (!columns)
        throw UsageError("create needs --columns");
    const TableArgument table(args.positional(1)[0]);
    createTable(table.directory, table.fileName, parseColumns(*columns), false);
    out << "created " << table.fileName << "\n";
    return 0;
}

int loadCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const std::vector<std::string>& positional = args.positional(2);
    const TableArgument table(positional[0]);
    // Read in binary mode; readRecord itself drops carriage returns outside quotes.
    std::ifstream in(positional[1], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + positional[1]);
    Cursor cursor(table.directory, table.fileName);
    cursor.open();
    // The header row maps each CSV column to a table column by name, so the file may hold the
    // columns in any order or only some of them.
    const auto header = csv::readRecord(in);
    if (!header)
        throw std::runtime_error(positional[1] + " is empty");
    std::vector<int> targets;
    for (const std::string& name : *header) {
        const int column = findColumn(cursor.columns(), name);
        // Any unknown name stops the load before a single row is appended.
        if (column < 0)
            throw std::runtime_error("the table has no column " + name);
        targets.push_back(column);
    }
    int loaded = 0;
    while (const auto row = csv::readRecord(in)) {
        // A blank line reads as one empty field and is skipped without counting.
        if (row->size() == 1 && row->front().empty())
            continue;
        if (row->size() != targets.size())
            throw std::runtime_error("line " + std::to_string(loaded + 2) + " has " +
                                     std::to_string(row->size()) + " values, not " +
                                     std::to_string(targets.size()));
        // Each row is appended, filled field by field with its value converted from UTF-8 to
        // CP1252, and posted before the next row is read.
        cursor.append();
        for (std::size_t i = 0; i < targets.size(); ++i)
            cursor.setText(targets[i], platform::cp1252::fromUtf8((*row)[i]));
        cursor.post();
        ++loaded;
    }
    out << "loaded " << loaded << " record(s)\n";
    return 0;
}

int indexCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const bool descending = args.option("--descending", false).has_value();
    const std::vector<std::string>& positional = args.positional(3);
    const TableArgument table(positional[0]);
    Cursor cursor(table.directory, table.fileName);
    // Opened exclusively for adding the tag; the tag name and its expression are the second and
    // third positional arguments.
    cursor.open(OpenMode::Exclusive);
    cursor.addTag(positional[1], positional[2], descending);
    out << "added tag " << positional[1] << "\n";
    return 0;
}

int packCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const TableArgument table(args.positional(1)[0]);
    packTable(table.directory, table.fileName, true);
    out << "packed " << table.fileName << "\n";
    return 0;
}

int reindexCommand(Arguments& args, std::ostream& out, std::ostream&) {
    const TableArgument table(args.positional(1)[0]);
    // Notes from the rebuild are printed but do not change the exit code.
    const IndexRebuild rebuilt = regenerateIndexes(table.directory, table.fileName);
    for (const std::string& note : rebuilt.notes)
        out << "note: " << note << "\n";
    out << "reindexed " << table.fileName << "\n";
    return 0;
}

} // namespace

// Returns 2 for a missing or unknown command and for usage errors, 1 for database and other
// errors, and otherwise the command's own result.
int runDbfTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::map<std::string, std::function<int(Arguments&, std::ostream&, std::ostream&)>>
        commands = {{"info", infoCommand},     {"dump", dumpCommand},      {"check", checkCommand},
                    {"create", createCommand}, {"load", loadCommand},      {"index", indexCommand},
                    {"pack", packCommand},     {"reindex", reindexCommand}};
    if (arguments.empty() || !commands.count(arguments[0])) {
        err << kUsage;
        return 2;
    }
    // The command name is dropped, so each command sees only its own arguments.
    Arguments rest(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    try {
        return commands.at(arguments[0])(rest, out, err);
    } catch (const UsageError& error) {
        err << "dbftool: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const DbError& error) {
        // Database errors are prefixed with the name of their kind.
        err << "dbftool: " << errorKindName(error.kind()) << ": " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        err << "dbftool: " << error.what() << "\n";
        return 1;
    }
}
