#pragma once

#include "ExchangeFields.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace store {
class RecordStore;
}

namespace exchange {

class ExchangeProgress;
class RecordWriter;

// The directory of the dBASE exchange tables, "EXPIMP" in the settings directory, found in any
// letter case and made when it is missing.
QString exchangeDirectory(const QString& settingsDirectory);

// The exchange table a typed name stands for: the name up to its first ".", upper-cased, with
// ".DBF". Nothing for a name that cannot be a file's (empty, a path, a wildcard).
std::optional<std::string> exchangeTableName(const QString& typed);

// Copies the browse set's records, every column of them, into a new exchange table of the
// record table's layout, letter after letter while letter tabs are in force. An existing table
// of the name is replaced only when the user agrees. Answers whether the table was written.
bool ExportToDbf(store::RecordStore& store, const QString& settingsDirectory,
                 const QString& typedName, ExchangeProgress& progress);

// Appends the records of an exchange table through `writer`, its user columns by position, and
// tells the user how many came in. Answers whether any record came in.
bool ImportFromDbf(store::RecordStore& store, const QString& settingsDirectory,
                   const QString& typedName, RecordWriter& writer, ExchangeProgress& progress);

} // namespace exchange
