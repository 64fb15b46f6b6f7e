/*
 * Helpers shared by the index tests. Entries are turned into Row pairs that gtest prints and
 * compares, and tags are walked whole with first and next, or with last and prior. Character tags
 * are described with an UPPER expression over their name, and files are read or rewritten as raw
 * bytes.
 */
#pragma once

#include "dbase/MdxIndex.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace mdxtest {

// Entries as plain pairs, so that failures print readably.
using Row = std::pair<std::string, std::uint32_t>;

inline Row row(const dbase::IndexEntry& entry) {
    return {entry.key, entry.record};
}

// The walk ends when next returns an empty optional, so an empty tag yields an empty vector.
inline std::vector<Row> forwardWalk(const dbase::MdxIndex& index, int tag) {
    std::vector<Row> rows;
    for (auto entry = index.first(tag); entry; entry = index.next(tag, *entry))
        rows.push_back(row(*entry));
    return rows;
}

inline std::vector<Row> backwardWalk(const dbase::MdxIndex& index, int tag) {
    std::vector<Row> rows;
    for (auto entry = index.last(tag); entry; entry = index.prior(tag, *entry))
        rows.push_back(row(*entry));
    return rows;
}

inline dbase::TagInfo characterTag(const std::string& name, int length, bool descending = false,
                                   bool unique = false) {
    dbase::TagInfo tag;
    tag.name = name;
    // "UPPER(name)" is what TagsPersistWithTheirDescription expects back as a character tag's
    // expression.
    tag.expression = "UPPER(" + name + ")";
    tag.keyType = dbase::KeyType::Character;
    tag.keyLength = length;
    tag.descending = descending;
    tag.unique = unique;
    return tag;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // trunc empties an existing file first, so writing no bytes leaves an empty file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace mdxtest
