/*
 * Locates a table's three files on disk and wraps rename and delete so that failures come back as
 * DbError(Io). find resolves the directory first and then looks up the .dbf. The memo and index
 * names are built from the stem and extension case of the path that lookup returned, so companion
 * files follow the spelling of the table's own file.
 */
#include "TablePaths.h"

#include "DbError.h"
#include "platform/FileLookup.h"

#include <system_error>

namespace dbase {
namespace {

// When the lookup finds nothing, the plain joined path is returned, which names where a new file
// would be created.
std::filesystem::path findOrName(const std::filesystem::path& directory, const std::string& name) {
    if (auto found = platform::findEntry(directory, name))
        return *found;
    return directory / name;
}

// extension[1] is the first character after the dot: ".DBF" gives true, while ".dbf" or a bare "."
// gives false.
bool upperCaseExtension(const std::string& extension) {
    return extension.size() > 1 && extension[1] >= 'A' && extension[1] <= 'Z';
}

} // namespace

TablePaths TablePaths::find(const std::filesystem::path& directory, const std::string& fileName) {
    const std::filesystem::path dir = platform::resolvePath(directory);
    std::filesystem::path given(fileName);
    std::string extension = given.extension().string();
    // "orders" becomes "orders.dbf" before the lookup; "orders.txt" keeps its own extension.
    if (extension.empty()) {
        extension = ".dbf";
        given += extension;
    }
    TablePaths paths;
    paths.dbf = findOrName(dir, given.filename().string());
    // The stem comes from the found path, so an existing "ORDERS.DBF" leads to lookups of
    // "ORDERS.DBT" and "ORDERS.MDX".
    const std::string stem = paths.dbf.stem().string();
    const bool upper = upperCaseExtension(paths.dbf.extension().string());
    paths.dbt = findOrName(dir, stem + (upper ? ".DBT" : ".dbt"));
    paths.mdx = findOrName(dir, stem + (upper ? ".MDX" : ".mdx"));
    return paths;
}

std::string TablePaths::baseName() const {
    return dbf.stem().string();
}

// This uses the error_code overload, so a path that cannot be examined answers false instead of
// throwing.
bool fileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
        throw DbError(ErrorKind::Io, "Cannot rename " + from.string() + " to " + to.string() +
                                         ": " + ec.message());
}

void removeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error_code, removing a file that does not exist only returns false and leaves ec
    // clear, so only a real failure throws.
    std::filesystem::remove(path, ec);
    if (ec)
        throw DbError(ErrorKind::Io, "Cannot delete " + path.string() + ": " + ec.message());
}

} // namespace dbase
