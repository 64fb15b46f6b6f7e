#pragma once

#include "dbase/Cursor.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Damage as it is found on users' disks, written straight into a table's file: a field whose
// bytes the table cannot read, or a memo pointer past the end of a cut-off memo file.
namespace damage {

struct Layout {
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
};

inline Layout layoutOf(const std::filesystem::path& dbf) {
    std::ifstream in(dbf, std::ios::binary);
    unsigned char header[12] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return {static_cast<std::uint32_t>(header[8] | header[9] << 8),
            static_cast<std::uint32_t>(header[10] | header[11] << 8)};
}

// The bytes of physical record `record` (from 1), deleted flag first.
inline std::string recordBytes(const std::filesystem::path& dbf, int record) {
    const Layout layout = layoutOf(dbf);
    std::ifstream in(dbf, std::ios::binary);
    in.seekg(layout.headerLength + static_cast<std::uint64_t>(record - 1) * layout.recordLength);
    std::string bytes(layout.recordLength, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Writes `bytes`, blank-padded to the column's width, over the column of physical record
// `record` (from 1) of `directory`/`table`, as no engine would.
inline void overwriteField(const std::filesystem::path& directory, const std::string& table,
                           int record, int column, std::string bytes) {
    dbase::ColumnDef def;
    {
        dbase::Cursor cursor(directory, table);
        cursor.open();
        def = cursor.columns().at(static_cast<std::size_t>(column));
    }
    const std::filesystem::path dbf = directory / table;
    const Layout layout = layoutOf(dbf);
    bytes.resize(static_cast<std::size_t>(def.width), ' ');
    std::fstream file(dbf, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(layout.headerLength + static_cast<std::uint64_t>(record - 1) * layout.recordLength +
               static_cast<std::uint64_t>(def.offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A memo or picture pointer to a block past the end of the memo file.
inline const std::string kLostBlock = "    999999";

} // namespace damage
