/*
 * Looks up a column by name and returns the index of the first match. Names of a different length
 * are skipped, and the rest are compared byte by byte with case ignored.
 */
#include "Column.h"

#include <cctype>

namespace dbase {

int findColumn(const std::vector<ColumnDef>& columns, std::string_view name) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& candidate = columns[i].name;
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(candidate[k])) ==
                   std::toupper(static_cast<unsigned char>(name[k]));
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace dbase
