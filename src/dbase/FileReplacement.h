#pragma once

#include "TablePaths.h"

#include <filesystem>
#include <vector>

namespace dbase {

// Files of a table written anew beside it under temporary names and put in place by renaming,
// so that wherever the work stops the table is wholly the old one or wholly the new one. When
// several files are replaced, a list of them is written beside the table once every new file
// is complete; whoever opens the table next finishes a swap that was cut short.
class FileReplacement {
public:
    // The caller holds the table to itself. Leftovers of an earlier attempt are removed.
    explicit FileReplacement(const TablePaths& paths);
    // New files not put in place are removed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new version of `file`, one of the table's files, is to be written.
    std::filesystem::path newFile(const std::filesystem::path& file);
    // Flushes the new files to disk and puts them in place, the table file last.
    void commit();

private:
    std::filesystem::path m_list;
    std::vector<std::filesystem::path> m_files; // the files being replaced
    bool m_committed = false;
};

// Completes a replacement that was cut short after its new files were complete; nothing
// happens when none was. DbError(InUse) when someone else has the table open meanwhile.
void finishInterruptedReplacement(const TablePaths& paths);

} // namespace dbase
