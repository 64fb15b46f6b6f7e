/*
 * Copies a record table into another one record by record, keeping whatever can be read, and
 * handles the files around such a repair. It can make a copy whose header count is cut to the
 * records the file really holds, keep a safety copy under a free TEMP$$$ name, and put a new table
 * in place of an old one. CopyAllRecords reads each slot inside a short Table::Reading scope and
 * writes through the target Cursor with append, the setters and post, cancelling an edit that
 * throws. The file helpers take table names and get their .dbf, .dbt and .mdx paths from
 * TablePaths::find. CopyLookupLists copies the numbered list files between directories, each
 * through a draft that is renamed into place.
 */
#include "TableCopy.h"

#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/FieldText.h"
#include "dbase/FileReplacement.h"
#include "dbase/Table.h"
#include "dbase/TablePaths.h"
#include "platform/FileLookup.h"

#include <array>
#include <fstream>
#include <optional>

namespace store {
namespace fs = std::filesystem;
using dbase::ColumnDef;
using dbase::ColumnKind;
using dbase::DbError;

namespace {

// Two columns can exchange data when their kinds match, or when both are numbers of any kind.
// CopyAllRecords skips any other pair of columns without counting a loss.
bool sameKind(const ColumnDef& a, const ColumnDef& b) {
    return a.kind == b.kind || (a.isNumber() && b.isNumber());
}

// Copies one field of the stored record `bytes`; false when it could not be read or written,
// and the field stays empty.
bool copyField(const dbase::Table& source, std::uint32_t record, const std::string& bytes,
               int column, dbase::Cursor& target) {
    const ColumnDef& from = source.columns()[column];
    // This is the field's slice of the stored record, at the column's offset and width. Memo
    // columns are read through memoText with the whole record instead of this slice.
    const std::string_view raw = std::string_view(bytes).substr(from.offset, from.width);
    try {
        if (from.isMemoBlock()) {
            const std::string memo = source.memoText(record, column, bytes);
            // An empty memo leaves the field empty and still counts as a success, not as a lost
            // field.
            if (memo.empty())
                return true;
            // Binary memo blocks go into the target as bytes, and every other memo kind goes in as
            // text.
            if (from.kind == ColumnKind::Binary)
                target.setBytes(column, memo);
            else
                target.setText(column, memo);
            return true;
        }
        // A field that is nothing but blanks is an empty value. It is stored as nothing and is not
        // counted as lost.
        if (dbase::allBlank(raw))
            return true;
        // This check runs before any parsing, so a rejected field is reported to the caller as
        // lost and the target field stays empty.
        if (dbase::storedFieldProblem(from, raw))
            return false;
        if (from.isNumber())
            target.setNumber(column, *dbase::parseDecimal(raw));
        else if (from.kind == ColumnKind::Date)
            target.setDate(column, raw);
        else
            target.setText(column, dbase::trimRight(raw));
        return true;
    } catch (const DbError&) {
        target.clear(column);
        return false;
    }
}

// The table file comes last: a table file in place means its memo and index are too.
std::array<std::pair<fs::path, fs::path>, 3> filePairs(const dbase::TablePaths& from,
                                                       const dbase::TablePaths& to) {
    // Each pair is (source path, target path). ReplaceTable and KeepSafetyCopy walk the pairs in
    // this order.
    return {{{from.dbt, to.dbt}, {from.mdx, to.mdx}, {from.dbf, to.dbf}}};
}

bool anyFileExists(const dbase::TablePaths& paths) {
    return dbase::fileExists(paths.dbf) || dbase::fileExists(paths.dbt) ||
           dbase::fileExists(paths.mdx);
}

// Copies `from` beside `to` and renames it over `to` once complete.
bool replaceFileWithCopy(const fs::path& from, const fs::path& to) {
    // The draft is the target path with ".new" appended, for example "list1.dbf.new". It sits in
    // the target's own directory, so the rename replaces the target in one step.
    fs::path draft = to;
    draft += ".new";
    std::error_code ec;
    fs::copy_file(from, draft, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(draft, to, ec);
    // On a failure the draft is removed, so no ".new" file is left beside the target.
    if (ec)
        fs::remove(draft, ec);
    return !ec;
}

} // namespace

CopyReport CopyAllRecords(dbase::Table& source, dbase::Cursor& target,
                          const CopyProgress& progress) {
    CopyReport report;
    {
        // The record count is read inside its own Reading scope, so the source is not held for the
        // whole copy.
        const dbase::Table::Reading reading(source);
        report.total = source.dbf().recordCount();
    }
    const auto& columns = source.columns();
    // Only the columns both tables have are copied. With 24 source columns and 20 target columns,
    // columns 1 to 19 are filled and the rest are dropped.
    const int shared =
        std::min(static_cast<int>(columns.size()), static_cast<int>(target.columns().size()));
    for (std::uint32_t record = 1; record <= report.total; ++record) {
        // Progress is given record - 1 before each slot, so slot 1 reports 0 done.
        if (progress)
            progress(record - 1, report.total);
        std::string bytes;
        try {
            // Each record is read inside a fresh Reading scope, which ends before the target is
            // written.
            const dbase::Table::Reading reading(source);
            bytes = source.dbf().readRecordBytes(record, 1);
        } catch (const DbError&) {
            ++report.lostRecords; // the end of the file is torn off
            continue;
        }
        // Deleted slots and empty reads are skipped without being counted, so they account for
        // total - copied - lostRecords.
        if (bytes.empty() || bytes[0] == dbase::DbfFile::kDeletedFlag)
            continue;
        try {
            target.append();
            // Column 0 gets the target's own running number, copied + 1, and not the source's
            // value. If source record 3 is deleted, source record 4 becomes number 3.
            target.setNumber(0, static_cast<double>(report.copied + 1));
            // The loop starts at column 1 because column 0 was set just above.
            for (int column = 1; column < shared; ++column)
                if (sameKind(columns[column], target.columns()[column]) &&
                    !copyField(source, record, bytes, column, target))
                    ++report.lostFields;
            target.post();
            ++report.copied;
        } catch (const DbError&) {
            // A failure after append leaves an edit open. Cancelling it keeps the half-built
            // record out of the target.
            if (target.isEditing())
                target.cancel();
            ++report.lostRecords;
        }
    }
    if (progress)
        progress(report.total, report.total);
    // A throw from outside the per-record try blocks, such as the count read, leaves the function
    // without any report.
    report.completed = true;
    return report;
}

std::uint64_t MakeReadableCopy(const fs::path& directory, const std::string& fileName,
                               const std::string& copyName) {
    // Only the table file and, when it exists, the memo file are copied. The index file is not
    // copied.
    const auto from = dbase::TablePaths::find(directory, fileName);
    const auto to = dbase::TablePaths::find(directory, copyName);
    std::error_code ec;
    fs::copy_file(from.dbf, to.dbf, fs::copy_options::overwrite_existing, ec);
    if (!ec && dbase::fileExists(from.dbt))
        fs::copy_file(from.dbt, to.dbt, fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw DbError(dbase::ErrorKind::Io,
                      "Cannot copy " + from.dbf.string() + ": " + ec.message());
    // Reads the first 12 bytes of the copy. The record count is at bytes 4 to 7, the header length
    // at 8 and 9, and the record length at 10 and 11, all little-endian.
    std::fstream file(to.dbf, std::ios::binary | std::ios::in | std::ios::out);
    unsigned char header[12] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        throw DbError(dbase::ErrorKind::Damaged, "The header of " + fileName + " is cut off");
    const std::uint64_t counted =
        header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint64_t>(header[7]) << 24;
    const std::uint64_t headerLength = header[8] | header[9] << 8;
    const std::uint64_t recordLength = header[10] | header[11] << 8;
    const std::uint64_t size = fs::file_size(to.dbf);
    // A record length of 0 would divide by zero below, and a file shorter than its header would
    // make size - headerLength wrap around.
    if (recordLength == 0 || size < headerLength)
        throw DbError(dbase::ErrorKind::Damaged, "The header of " + fileName + " is damaged");
    // Example: a count of 100, a header of 322 bytes, records of 50 bytes and a file of 4372
    // bytes. That gives (4372 - 322) / 50 = 81, so 81 is written and 19 is returned.
    const std::uint64_t held = std::min(counted, (size - headerLength) / recordLength);
    const unsigned char count[4] = {
        static_cast<unsigned char>(held), static_cast<unsigned char>(held >> 8),
        static_cast<unsigned char>(held >> 16), static_cast<unsigned char>(held >> 24)};
    // Only the count at offset 4 is rewritten, little-endian, and only in the copy.
    file.seekp(4);
    if (!file.write(reinterpret_cast<const char*>(count), sizeof count).flush())
        throw DbError(dbase::ErrorKind::Io, "Cannot write " + to.dbf.string());
    return counted - held;
}

std::string FreeSafetyCopyName(const fs::path& directory) {
    // The loop has no bound. It ends at the first name whose .dbf, .dbt and .mdx are all absent,
    // so a name that has only a leftover memo file is skipped too.
    for (int n = 0;; ++n) {
        const std::string name = "TEMP$$$" + (n == 0 ? std::string() : std::to_string(n)) + ".DBF";
        if (!anyFileExists(dbase::TablePaths::find(directory, name)))
            return name;
    }
}

void KeepSafetyCopy(const fs::path& directory, const std::string& fileName,
                    const std::string& copyName) {
    const auto from = dbase::TablePaths::find(directory, fileName);
    const auto to = dbase::TablePaths::find(directory, copyName);
    for (const auto& [original, copy] : filePairs(from, to)) {
        if (!dbase::fileExists(original))
            continue;
        std::error_code ec;
        // A hard link is tried first. copy_file is used only when linking fails.
        fs::create_hard_link(original, copy, ec);
        // copy_file with no options fails when the target already exists, so an existing file
        // under the copy's name is never overwritten.
        if (ec && !fs::copy_file(original, copy, ec))
            throw DbError(dbase::ErrorKind::Io,
                          "Cannot keep a copy of " + original.string() + ": " + ec.message());
    }
}

void ReplaceTable(const fs::path& directory, const std::string& fromName,
                  const std::string& toName) {
    const auto from = dbase::TablePaths::find(directory, fromName);
    const auto to = dbase::TablePaths::find(directory, toName);
    // Holds the old files that have no new counterpart. They are removed only after the
    // replacement commits.
    std::vector<fs::path> leftOver;
    {
        // Each new file is renamed onto the path replacement.newFile gives for the matching old
        // file, and commit then puts them in place.
        dbase::FileReplacement replacement(to);
        for (const auto& [newFile, oldFile] : filePairs(from, to)) {
            if (dbase::fileExists(newFile))
                dbase::renameFile(newFile, replacement.newFile(oldFile));
            else if (dbase::fileExists(oldFile))
                leftOver.push_back(oldFile);
        }
        replacement.commit();
    }
    // For example, when the new table has no memo file, the old .dbt is removed here, after the
    // swap.
    for (const fs::path& file : leftOver)
        dbase::removeFile(file);
}

int CopyLookupLists(const fs::path& from, const fs::path& to) {
    int failures = 0;
    // Numbers start at 1 and go on until a number lacks its .dbf or its .mdx in `from`. Both
    // extensions of that last number are still tried, so a lone list5.mdx is copied before the
    // loop stops.
    for (int n = 1;; ++n) {
        bool complete = true;
        for (const char* extension : {".dbf", ".mdx"}) {
            const std::string name = "list" + std::to_string(n) + extension;
            const auto source = platform::findEntry(from, name);
            if (!source) {
                complete = false;
                continue;
            }
            // A file that findEntry finds in `to` is replaced where it is. Otherwise the copy is
            // created as `to / name`.
            const fs::path target = platform::findEntry(to, name).value_or(to / name);
            if (!replaceFileWithCopy(*source, target))
                ++failures;
        }
        if (!complete)
            return failures;
    }
}

} // namespace store
