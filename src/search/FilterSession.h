#pragma once

#include <QString>

// What a restart brings back of the filter besides its conditions: which records the window
// showed (0 all, 1 normal filter, 2 reversed filter) and whether the statuses come from the
// filter, so that records saved afterwards are evaluated again. Kept per database in the
// settings directory, in two bytes.
struct FilterSession {
    int state = 0;
    bool applied = false;

    // The table's file name with the extension "fst".
    static QString fileNameFor(const QString& tableFileName);
    // A missing or unreadable file gives all records and no applied filter.
    static FilterSession read(const QString& path);
    bool write(const QString& path) const;
};
