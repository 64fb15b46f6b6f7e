#pragma once

#include <filesystem>

namespace store {

// Writes the template tables that ship beside the program ("data.dbf" with "DATA.MDX",
// "master.dbf" with "MASTER.MDX", the lookup list "list.dbf" with "LIST.MDX") into `directory`.
// Throws dbase::DbError on failure.
void writeTemplateTables(const std::filesystem::path& directory);

} // namespace store
