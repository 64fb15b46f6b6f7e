#pragma once

#include "dbase/Column.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// Small tables for the engine's tests.
namespace tabletest {

inline dbase::ColumnDef column(const std::string& name, dbase::ColumnKind kind, int width,
                               int decimals = 0) {
    dbase::ColumnDef def;
    def.name = name;
    def.kind = kind;
    def.width = width;
    def.decimals = decimals;
    return def;
}

// NAME C20, QTY N10.2, RATE F12.4, BORN D, OK L, NOTES M, PIC B.
inline std::vector<dbase::ColumnDef> everyKind() {
    using dbase::ColumnKind;
    return {column("NAME", ColumnKind::Character, 20), column("QTY", ColumnKind::Numeric, 10, 2),
            column("RATE", ColumnKind::Float, 12, 4),  column("BORN", ColumnKind::Date, 8),
            column("OK", ColumnKind::Logical, 1),      column("NOTES", ColumnKind::Memo, 10),
            column("PIC", ColumnKind::Binary, 10)};
}

// Appends one record per name (column 0) with column 1 set to its position from 1.
inline void appendNames(dbase::Cursor& cursor, const std::vector<std::string>& names) {
    int position = 0;
    for (const std::string& name : names) {
        cursor.append();
        cursor.setText(0, name);
        cursor.setNumber(1, ++position);
        cursor.post();
    }
}

// Column 0 of every record the cursor shows, from the first on.
inline std::vector<std::string> namesForward(dbase::Cursor& cursor) {
    std::vector<std::string> names;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        names.push_back(cursor.text(0));
    return names;
}

inline std::vector<std::string> namesBackward(dbase::Cursor& cursor) {
    std::vector<std::string> names;
    for (cursor.last(); !cursor.atBegin(); cursor.prior())
        names.push_back(cursor.text(0));
    return names;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites bytes in place, as damage or another program would.
inline void patchFile(const std::filesystem::path& path, std::size_t offset,
                      const std::string& bytes) {
    std::string content = readFile(path);
    content.replace(offset, bytes.size(), bytes);
    writeFile(path, content);
}

// The names of the files in a directory: whatever an operation left behind shows here.
inline std::set<std::string> fileNames(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace tabletest
