/*
 * Reads and writes a dBASE table file: a 32-byte header, 32-byte field descriptors ended by 0x0D,
 * then fixed-length records whose first byte is a deletion flag. create() lays out the columns by
 * the strict rules and writes a header with no records. Opening runs an optional hook on the file
 * and then readHeader(), which checks the header fields, lays out the descriptors by the lenient
 * rules and validates the record count. The cached count is read again by refreshRecordCount() and
 * rewritten, together with the end-of-data mark and today's date, by writeRecordCount().
 */
#include "DbfFile.h"

#include "DbError.h"
#include "FieldText.h"
#include "LittleEndian.h"

#include <cstdio>
#include <ctime>
#include <set>

namespace dbase {
namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kDescriptorEnd = 0x0D;
constexpr std::uint8_t kVersionPlain = 0x03;
constexpr std::uint8_t kVersionDBase3Memo = 0x83;
constexpr std::uint8_t kVersionDBase4Memo = 0x8B;
// Written by some other dBASE libraries for dBASE IV tables with 32-byte field descriptors.
constexpr std::uint8_t kVersion4Plain = 0x04;
constexpr std::uint8_t kVersion4Memo = 0x84;
constexpr std::uint8_t kLanguageWindows1252 = 0x03;
// Byte positions inside the 32-byte file header.
constexpr int kProductionIndexFlagOffset = 28;
constexpr int kLanguageDriverOffset = 29;
constexpr int kMaxColumns = 255;

// Fills the three update-date bytes from local time: years since 1900 reduced modulo 256 (126 for
// 2026), month 1 to 12 and day of month.
void todayBytes(std::uint8_t out[3]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out[0] = static_cast<std::uint8_t>(local.tm_year % 256);
    out[1] = static_cast<std::uint8_t>(local.tm_mon + 1);
    out[2] = static_cast<std::uint8_t>(local.tm_mday);
}

// New tables get dBASE names; names in files written elsewhere may also hold letters of other
// code pages, but nothing else: a name with other bytes is a damaged header.
bool validName(const std::string& name, bool strict) {
    // Strict names are 1 to 10 bytes of A-Z, 0-9 and _ and start with a letter. Lenient names also
    // accept any byte of 0x80 or above and any first character. Lower-case ASCII fails either way,
    // which is why readHeader upper-cases names first.
    if (name.empty() || name.size() > 10)
        return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain && (strict || static_cast<unsigned char>(c) < 0x80))
            return false;
    }
    return !strict || (name[0] >= 'A' && name[0] <= 'Z');
}

std::string hexByte(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    // Two upper-case hex digits after 0x, high nibble first: 171 gives 0xAB.
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

// The width rules of each kind (wider ones allowed in files written elsewhere); empty when the
// column is acceptable.
std::string widthProblem(const ColumnDef& column, bool strict) {
    // Strict rules apply to new tables, lenient ones to headers read from disk; dates, logicals
    // and memo or binary columns have one fixed width under both.
    switch (column.kind) {
    case ColumnKind::Character:
        return column.width >= 1 && column.width <= (strict ? 254 : 255) &&
                       (column.decimals == 0 || !strict)
                   ? ""
                   : "a character column is 1 to 254 wide";
    case ColumnKind::Numeric:
    case ColumnKind::Float:
        // Decimals must leave room for a digit and the point: width 5 allows at most 3 decimals,
        // as in 9.999. Lenient widths reach 254.
        return column.width >= 1 && column.width <= (strict ? 20 : 254) && column.decimals >= 0 &&
                       (column.decimals == 0 || column.decimals <= column.width - 2)
                   ? ""
                   : "a number column is 1 to 20 wide with room for its decimals";
    case ColumnKind::Date:
        return column.width == 8 ? "" : "a date column is 8 wide";
    case ColumnKind::Logical:
        return column.width == 1 ? "" : "a logical column is 1 wide";
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        return column.width == 10 ? "" : "a memo column is 10 wide";
    }
    // Reached only for a kind value outside the enumeration; readHeader passes only kinds that
    // knownKind accepts.
    return "unknown column kind";
}

// The descriptor kind letters the engine reads; any other byte makes the table damaged.
bool knownKind(char kind) {
    switch (kind) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
    case 'B':
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<ColumnDef> DbfFile::layOut(std::vector<ColumnDef> columns) {
    return layOut(std::move(columns), true);
}

// Checks each column in order and assigns its offset; the first failure throws InvalidRequest,
// which readHeader turns into Damaged.
std::vector<ColumnDef> DbfFile::layOut(std::vector<ColumnDef> columns, bool strict) {
    if (columns.empty() || columns.size() > kMaxColumns)
        throw DbError(ErrorKind::InvalidRequest, "A table has 1 to 255 columns");
    std::set<std::string> names;
    // Byte 0 of every record is the deletion flag, so the first field starts at 1: widths 10 and 8
    // give offsets 1 and 11 and a record of 19 bytes.
    int offset = 1;
    for (ColumnDef& column : columns) {
        // Lenient names may carry bytes of other code pages, so the message shows them through
        // shownText.
        if (!validName(column.name, strict))
            throw DbError(ErrorKind::InvalidRequest,
                          "Invalid column name: " +
                              (strict ? column.name : shownText(column.name)));
        // Names compare as exact bytes; readHeader has already upper-cased their ASCII letters.
        if (!names.insert(column.name).second)
            throw DbError(ErrorKind::InvalidRequest, "Duplicate column name: " + column.name);
        const std::string problem = widthProblem(column, strict);
        if (!problem.empty())
            throw DbError(ErrorKind::InvalidRequest, "Column " + column.name + ": " + problem);
        column.offset = offset;
        offset += column.width;
    }
    // The record length is stored in two header bytes.
    if (offset > 0xFFFF)
        throw DbError(ErrorKind::InvalidRequest, "The record is too long");
    return columns;
}

void DbfFile::create(const std::filesystem::path& path, const std::vector<ColumnDef>& columns,
                     bool productionIndex) {
    // The layout is strict here, so a new table meets the dBASE naming and width rules.
    const std::vector<ColumnDef> laidOut = layOut(columns);
    bool memo = false;
    for (const ColumnDef& column : laidOut)
        memo = memo || column.isMemoBlock();
    // Header, one descriptor per column and the 0x0D end byte: three columns give 32 + 96 + 1 =
    // 129.
    const int headerLength =
        kFileHeaderSize + kDescriptorSize * static_cast<int>(laidOut.size()) + 1;
    std::string header(static_cast<std::size_t>(headerLength), '\0');
    // Any column whose isMemoBlock() is true selects the dBASE IV memo version byte; otherwise the
    // plain one is written.
    header[0] = static_cast<char>(memo ? kVersionDBase4Memo : kVersionPlain);
    std::uint8_t date[3];
    todayBytes(date);
    for (int i = 0; i < 3; ++i)
        header[1 + i] = static_cast<char>(date[i]);
    // Header length and record length are 16-bit little-endian at bytes 8 and 10; the record count
    // at byte 4 stays 0 from the zero fill.
    le::put(header, 8, static_cast<std::uint32_t>(headerLength), 2);
    le::put(header, 10, static_cast<std::uint32_t>(laidOut.back().offset + laidOut.back().width),
            2);
    header[kProductionIndexFlagOffset] = productionIndex ? 1 : 0;
    header[kLanguageDriverOffset] = static_cast<char>(kLanguageWindows1252);
    std::size_t at = kFileHeaderSize;
    for (const ColumnDef& column : laidOut) {
        // Names are at most 10 bytes, so the zero fill leaves the 11-byte name field terminated.
        header.replace(at, column.name.size(), column.name);
        header[at + 11] = static_cast<char>(column.kind);
        header[at + 16] = static_cast<char>(column.width);
        header[at + 17] = static_cast<char>(column.decimals);
        at += kDescriptorSize;
    }
    header[at] = kDescriptorEnd;
    // With no records, the end-of-data mark sits at the header length, exactly where
    // writeRecordCount(0) would put it.
    header.push_back(kEndOfData);
    PosixFile file(path, PosixFile::Access::CreateNew);
    file.write(0, header);
}

DbfFile::DbfFile(const std::filesystem::path& path, PosixFile::Access access,
                 const std::function<void(PosixFile&)>& beforeReading)
    : m_file(path, access) {
    // The hook sees the open file before any header byte is read, so whatever it does to the file
    // comes before the checks.
    if (beforeReading)
        beforeReading(m_file);
    readHeader();
}

// Always throws, so a caller continues past a damaged() call only when its check passed.
void DbfFile::damaged(const std::string& what) const {
    throw DbError(ErrorKind::Damaged,
                  "Table " + m_file.path().filename().string() + " is damaged: " + what);
}

void DbfFile::readHeader() {
    const std::uint64_t fileSize = m_file.size();
    // Needs the fixed header plus at least one more byte.
    if (fileSize < kFileHeaderSize + 1)
        damaged("the header is cut off");
    const std::string fixed = m_file.read(0, kFileHeaderSize);
    m_version = static_cast<std::uint8_t>(fixed[0]);
    if (m_version != kVersionPlain && m_version != kVersionDBase3Memo &&
        m_version != kVersionDBase4Memo && m_version != kVersion4Plain &&
        m_version != kVersion4Memo)
        damaged("unknown version byte");
    for (int i = 0; i < 3; ++i)
        m_updateDate[i] = static_cast<std::uint8_t>(fixed[1 + i]);
    m_headerLength = le::read16(fixed, 8);
    m_recordLength = le::read16(fixed, 10);
    m_productionIndex = fixed[kProductionIndexFlagOffset] != 0;
    // At least one descriptor and the end byte: 32 + 32 + 1 = 65 bytes.
    if (m_headerLength < kFileHeaderSize + kDescriptorSize + 1 ||
        static_cast<std::uint64_t>(m_headerLength) > fileSize)
        damaged("impossible header length");
    const std::string descriptors =
        m_file.read(kFileHeaderSize, static_cast<std::size_t>(m_headerLength - kFileHeaderSize));
    std::vector<ColumnDef> columns;
    std::size_t at = 0;
    // Descriptors are read up to the 0x0D byte; any bytes after it within the header length are
    // ignored.
    while (at < descriptors.size() && descriptors[at] != kDescriptorEnd) {
        if (at + kDescriptorSize > descriptors.size())
            damaged("the field descriptors run past the header");
        ColumnDef column;
        const std::string rawName = descriptors.substr(at, 11);
        // The 11-byte name field ends at its first NUL; ASCII letters are upper-cased so that
        // lower-case names written elsewhere pass validName.
        column.name = rawName.substr(0, rawName.find('\0'));
        for (char& c : column.name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        const char kind = descriptors[at + 11];
        if (!knownKind(kind))
            damaged("column " + std::to_string(columns.size() + 1) + " has the unknown kind " +
                    hexByte(static_cast<unsigned char>(kind)));
        column.kind = static_cast<ColumnKind>(kind);
        column.width = static_cast<unsigned char>(descriptors[at + 16]);
        column.decimals = static_cast<unsigned char>(descriptors[at + 17]);
        columns.push_back(column);
        at += kDescriptorSize;
    }
    // Leaving the loop without meeting 0x0D means the header ended first.
    if (at >= descriptors.size())
        damaged("the field descriptors have no end mark");
    try {
        // The lenient layout recomputes the offsets from the widths; an empty column list or a
        // broken rule becomes a Damaged error.
        m_columns = layOut(std::move(columns), false);
    } catch (const DbError& error) {
        damaged(error.what());
    }
    // The stored record length must equal the sum of the widths plus the flag byte.
    if (m_columns.back().offset + m_columns.back().width != m_recordLength)
        damaged("the record length does not match the fields");
    // A plain version byte maps to MemoFormat::None, so memo columns in such a table have no file
    // to live in.
    if (hasMemoColumns() && memoFormat() == MemoFormat::None)
        damaged("memo columns in a table without a memo file");
    refreshRecordCount();
}

std::uint32_t DbfFile::refreshRecordCount() {
    // Reads the count from disk on every call, so records appended elsewhere are seen.
    const std::string header = m_file.read(0, 8);
    const std::uint32_t count = le::read32(header, 4);
    // A count already checked against the file needs no second look: a file cut short since
    // then shows as truncated on the next read of a record.
    if (count == m_recordCount && m_countChecked)
        return count;
    // The sum is computed in 64 bits: header 129, record 19 and count 10 need 319 bytes. The
    // end-of-data mark is not required.
    const std::uint64_t needed = static_cast<std::uint64_t>(m_headerLength) +
                                 static_cast<std::uint64_t>(count) * m_recordLength;
    if (needed > m_file.size())
        damaged("the file is shorter than its record count says");
    m_recordCount = count;
    m_countChecked = true;
    return count;
}

MemoFormat DbfFile::memoFormat() const {
    if (m_version == kVersionDBase4Memo || m_version == kVersion4Memo)
        return MemoFormat::DBase4;
    if (m_version == kVersionDBase3Memo)
        return MemoFormat::DBase3;
    return MemoFormat::None;
}

bool DbfFile::hasMemoColumns() const {
    for (const ColumnDef& column : m_columns)
        if (column.isMemoBlock())
            return true;
    return false;
}

std::string DbfFile::lastUpdate() const {
    // Years since 1900 as dBASE writes them, but some programs write only the last two digits
    // (26 for 2026); tables are younger than 1980.
    const int year = m_updateDate[0] < 80 ? 2000 + m_updateDate[0] : 1900 + m_updateDate[0];
    char text[16];
    // Month and day are reduced modulo 100, so the text stays eight characters even for an odd
    // byte.
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, m_updateDate[1] % 100,
                  m_updateDate[2] % 100);
    return text;
}

// Records are numbered from 1; record 1 starts right after the header.
std::uint64_t DbfFile::recordOffset(std::uint32_t record) const {
    return static_cast<std::uint64_t>(m_headerLength) +
           static_cast<std::uint64_t>(record - 1) * static_cast<std::uint64_t>(m_recordLength);
}

std::string DbfFile::readRecord(std::uint32_t record) const {
    return readRecords(record, 1);
}

std::string DbfFile::readRecordBytes(std::uint32_t first, std::uint32_t count) const {
    // The check runs against the cached count, so records added since the last refreshRecordCount
    // are refused. The 64-bit sum keeps first + count from wrapping.
    if (first < 1 || count == 0 || static_cast<std::uint64_t>(first) + count - 1 > m_recordCount)
        throw DbError(ErrorKind::InvalidRequest, "No such record");
    return m_file.read(recordOffset(first), static_cast<std::size_t>(count) * m_recordLength);
}

std::string DbfFile::headerBytes() const {
    return m_file.read(0, static_cast<std::size_t>(m_headerLength));
}

std::string DbfFile::readRecords(std::uint32_t first, std::uint32_t count) const {
    std::string bytes = readRecordBytes(first, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Byte 0 of each record must be the live or the deleted flag; anything else means the
        // bytes are not record data.
        const char flag = bytes[static_cast<std::size_t>(i) * m_recordLength];
        if (flag != kLiveFlag && flag != kDeletedFlag)
            damaged("record " + std::to_string(first + i) + " has no valid deleted flag");
    }
    return bytes;
}

void DbfFile::writeRecord(std::uint32_t record, std::string_view bytes) {
    // Only the lower bound is checked, so the slot one past the count can be written before
    // writeRecordCount makes it part of the table.
    if (bytes.size() != static_cast<std::size_t>(m_recordLength) || record < 1)
        throw DbError(ErrorKind::InvalidRequest, "Record of the wrong size");
    m_file.write(recordOffset(record), bytes);
}

void DbfFile::writeRecordCount(std::uint32_t count) {
    // The end-of-data mark goes after record number count first. Then bytes 1 to 7 of the header
    // (date and count) go in one write, leaving the version byte untouched.
    m_file.write(recordOffset(count + 1), std::string(1, kEndOfData));
    std::string header(8, '\0');
    setHeaderCount(header, count);
    for (int i = 0; i < 3; ++i)
        m_updateDate[i] = static_cast<std::uint8_t>(header[1 + i]);
    m_file.write(1, std::string_view(header).substr(1));
    m_recordCount = count;
}

// Fills today's date into bytes 1 to 3 and the count into bytes 4 to 7 of a caller's header buffer
// of at least 8 bytes.
void DbfFile::setHeaderCount(std::string& header, std::uint32_t count) {
    std::uint8_t date[3];
    todayBytes(date);
    for (int i = 0; i < 3; ++i)
        header[1 + i] = static_cast<char>(date[i]);
    le::put(header, 4, count, 4);
}

void DbfFile::dropTail() {
    // Cuts the file right after the end-of-data mark: header 129, record 19 and count 2 keep 129 +
    // 38 + 1 = 168 bytes.
    m_file.truncate(recordOffset(m_recordCount + 1) + 1);
}

void DbfFile::setProductionIndex(bool on) {
    // Only the flag byte at 28 is written; the rest of the header stays as it is.
    m_file.write(kProductionIndexFlagOffset, std::string(1, on ? '\1' : '\0'));
    m_productionIndex = on;
}

std::string DbfFile::blankRecord() const {
    // Spaces in every byte, the deletion-flag byte included.
    return std::string(static_cast<std::size_t>(m_recordLength), ' ');
}

} // namespace dbase
