#pragma once

#include "Column.h"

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
void packTable(const std::filesystem::path& directory, const std::string& fileName,
               bool regenerateIndexes);
void regenerateIndexes(const std::filesystem::path& directory, const std::string& fileName);

} // namespace dbase
