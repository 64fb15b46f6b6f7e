#pragma once

#include "ExchangeFields.h"
#include "FieldValues.h"

#include <QSet>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}

namespace exchange {

// The values a lookup list holds, and new ones appended to its list table as they come, as a
// typed value joins its list when the record is stored. Letter case does not make a value new.
class LookupAdditions {
public:
    LookupAdditions(const std::filesystem::path& databaseDirectory,
                    const std::vector<ExchangeField>& fields);
    void add(int column, const std::string& value);

private:
    struct List {
        std::string table;
        QSet<QString> known; // case-folded
    };
    std::filesystem::path m_directory;
    std::map<int, List> m_lists; // by column
};

// Every record an import brings in is written here: appended on the record store's cursor,
// whose hooks number it as a typed record, given its values and posted.
class RecordWriter {
public:
    struct Outcome {
        bool stored = false;
        std::string refusal; // why the table refused the record
        int unconverted = 0; // values the column refused, left empty
    };

    RecordWriter(dbase::Cursor& records, const std::vector<ExchangeField>& fields,
                 const std::filesystem::path& databaseDirectory);

    // A value that its column refuses (a number too large for it) is left empty; a record the
    // table refuses is cancelled whole.
    Outcome write(const std::vector<ColumnValue>& values);
    // Writes what the table still holds in memory.
    void finish();

private:
    dbase::Cursor& m_records;
    LookupAdditions m_lookups;
};

class ImportTally;

// Writes record `number` of a file and counts what became of it.
void storeRecord(RecordWriter& writer, const std::vector<ColumnValue>& values, long number,
                 ImportTally& tally);
// Ends an import: false, after telling the user, when the disk refused the last writes.
bool finishImport(RecordWriter& writer);

} // namespace exchange
