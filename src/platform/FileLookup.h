#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Data may come from a Windows disk, where "DATA.MDX" and "data.mdx" are one file. Every
// file or directory the program looks up is matched without regard to letter case (ASCII
// letters, as file names from such disks use); new entries keep the spelling asked for.
namespace platform {

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The existing entry of `directory` named `name` in any letter case; an exact match wins.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& directory,
                                               std::string_view name);

// `path` with every component that exists spelled as on disk; components from the first
// missing one on keep the given spelling, so the result is where a new entry belongs.
std::filesystem::path resolvePath(const std::filesystem::path& path);

bool existsIgnoringCase(const std::filesystem::path& path);

} // namespace platform
