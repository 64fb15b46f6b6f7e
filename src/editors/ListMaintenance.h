#pragma once

#include "LookupList.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lookup {

// A lookup field as the list dialog sees it.
struct LookupField {
    QString caption;       // the field's current caption
    std::string listTable; // the list table's file name, e.g. "list1.dbf"
    int column = 0;        // the field's column in the record table, 0-based
};

// Shows one message of a long pass; the dialog lifts its busy cursor around it.
using MessageReport = std::function<void(const QString& text)>;

// Adds to each field's list every value of that field in the record table that is not empty
// and that the list's "IDX" order does not find yet. Records are read in physical order on a
// cursor of their own, so no filter or letter range of the window applies. A list that cannot
// be opened or written is reported as "Could not open file: " and its name, and the next list
// follows; so is the record table when it cannot be read.
void rebuildLists(const ListPlace& place, const std::string& recordTable,
                  const std::vector<LookupField>& fields, const MessageReport& report);

// Packs each existing list table and regenerates its indexes, which needs exclusive use: a
// list that another station holds is left unpacked, with the "Function Failed!" message.
void packLists(const std::filesystem::path& databaseDirectory,
               const std::vector<LookupField>& fields);

} // namespace lookup
