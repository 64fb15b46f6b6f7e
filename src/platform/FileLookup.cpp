/*
 * Finds files and directories whose names differ from the requested name only in ASCII letter
 * case. resolvePath walks a path one component at a time and asks findEntry for each component
 * inside the directory resolved so far. findEntry tries the exact spelling first and otherwise
 * scans the directory with sameNameIgnoringCase. existsIgnoringCase checks the path that
 * resolvePath produces.
 */
#include "FileLookup.h"

#include <system_error>

namespace platform {
namespace {

// Only A–Z are folded, so bytes of non-ASCII names must match exactly.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& directory,
                                               std::string_view name) {
    std::error_code ec;
    const std::filesystem::path exact = directory / std::filesystem::path(std::string(name));
    // symlink_status makes a dangling symbolic link with the exact name count as present. An error
    // gives a status that does not exist, so the code falls through to the scan.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec)))
        return exact;
    // An empty directory, as for the first component of a relative path, is scanned as the current
    // directory, while the returned path stays relative.
    std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec);
    if (ec)
        return std::nullopt;
    for (const auto& entry : it) {
        const std::string candidate = entry.path().filename().string();
        // When several entries differ only in case, the first one in directory order wins.
        if (sameNameIgnoringCase(candidate, name))
            return directory / candidate;
    }
    return std::nullopt;
}

std::filesystem::path resolvePath(const std::filesystem::path& path) {
    std::filesystem::path resolved = path.root_path();
    bool missing = false;
    // Example: with /data/Records on disk, "/DATA/records/New.mdx" becomes
    // "/data/Records/New.mdx". If /data were absent, every component from "DATA" on would keep its
    // given spelling.
    for (const auto& part : path.relative_path()) {
        const std::string name = part.string();
        // "." and ".." are appended as given rather than looked up. Once one component is missing,
        // no later component is searched.
        if (!missing && name != "." && name != "..") {
            if (auto found = findEntry(resolved, name)) {
                resolved = *found;
                continue;
            }
            missing = true;
        }
        resolved /= part;
    }
    return resolved;
}

bool existsIgnoringCase(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(resolvePath(path), ec);
}

} // namespace platform
