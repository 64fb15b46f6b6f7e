#pragma once

#include "ExchangeFields.h"

#include <QString>
#include <vector>

namespace store {
class RecordStore;
}

namespace exchange {

class ExchangeProgress;
class RecordWriter;

// Writes the browse set's records into the text file at `path`: the fields of `options` in
// their order, letter after letter while letter tabs are in force. Nothing happens when the
// options name no separator or no field. The file is replaced only once it is written whole;
// without a delimiter a value that would break its record refuses the export before the file
// changes. Answers whether the file was written.
bool ExportToText(store::RecordStore& store, const std::vector<ExchangeField>& fields,
                  const TextOptions& options, const QString& path, ExchangeProgress& progress);

// Appends the records of the text file at `path` through `writer`, and tells the user how many
// came in and which did not come in whole. A file that starts with a UTF-8 byte order mark is
// read as UTF-8 whatever the options say. Nothing happens when the options name no separator
// or no field. Answers whether any record came in.
bool ImportFromText(const std::vector<ExchangeField>& fields, const TextOptions& options,
                    const QString& path, RecordWriter& writer, ExchangeProgress& progress);

} // namespace exchange
