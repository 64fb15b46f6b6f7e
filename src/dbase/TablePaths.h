#pragma once

#include <filesystem>
#include <string>

namespace dbase {

// The three files of a table. Each is the existing file of that name in any letter case, or
// where a new one belongs (the extension in the letter case of the table's own).
struct TablePaths {
    std::filesystem::path dbf;
    std::filesystem::path dbt;
    std::filesystem::path mdx;

    static TablePaths find(const std::filesystem::path& directory, const std::string& fileName);
    // The table's name without directory and extension.
    std::string baseName() const;
};

bool fileExists(const std::filesystem::path& path);
// File operations that report failure as DbError(Io).
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
void removeFile(const std::filesystem::path& path);

} // namespace dbase
