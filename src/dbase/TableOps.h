#pragma once

#include "Column.h"
#include "Table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dbase {

// Operations on whole tables (the .dbf with its .dbt and .mdx). Each one refuses with
// DbError(InUse) while anyone else, in this process or another, has a table it would change
// open; nothing is changed then.

bool tableExists(const std::filesystem::path& directory, const std::string& fileName);

// A new empty table, replacing an existing one of that name; with an empty production index
// when asked. A memo file is made when a column needs one.
void createTable(const std::filesystem::path& directory, const std::string& fileName,
                 const std::vector<ColumnDef>& columns, bool withProductionIndex);
// Copies the table with its memo and index files, replacing the target's.
void copyTable(const std::filesystem::path& fromDirectory, const std::string& from,
               const std::filesystem::path& toDirectory, const std::string& to);
// Fails with DbError(InvalidRequest) when a file of the new name exists.
void renameTable(const std::filesystem::path& directory, const std::string& from,
                 const std::string& to);
void deleteTable(const std::filesystem::path& directory, const std::string& fileName);
void emptyTable(const std::filesystem::path& directory, const std::string& fileName);
// Writes the table without its deleted records beside the old one, with its memos and a new
// production index, and puts the new files in place only when all are complete: whenever it
// stops, the table is wholly the old one or wholly the packed one. Damage found on the way
// refuses with nothing changed. The index is written anew whether or not the caller asks to
// regenerate it: the records' numbers change.
void packTable(const std::filesystem::path& directory, const std::string& fileName,
               bool regenerateIndexes);
// Builds the production index anew from the table alone: tag definitions are taken from the
// old index as far as they can be read, so a damaged or half-written index file is no
// obstacle. The answer tells what could not be kept.
IndexRebuild regenerateIndexes(const std::filesystem::path& directory, const std::string& fileName);

} // namespace dbase
