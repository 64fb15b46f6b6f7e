#include "Cursor.h"

#include "DbError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dbase {
namespace {

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
    text = trimRight(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool allBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A plain decimal number: optional sign, digits, optional point and digits.
std::optional<double> parseDecimal(std::string_view text) {
    text = trim(text);
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    std::uint64_t mantissa = 0;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            ++digits;
            decimals += point ? 1 : 0;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[at] - '0');
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Up to 15 digits and 22 decimals both the digits and the power of ten are exact doubles,
    // so one division rounds exactly as strtod does; anything longer goes to strtod.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 15 && decimals <= 22) {
        const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return negative ? -value : value;
    }
    return std::strtod(std::string(text).c_str(), nullptr);
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool validDate(std::string_view text) {
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const int year = std::atoi(std::string(text.substr(0, 4)).c_str());
    const int month = std::atoi(std::string(text.substr(4, 2)).c_str());
    const int day = std::atoi(std::string(text.substr(6, 2)).c_str());
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    return day <= days[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
}

std::string formatNumber(double value, const ColumnDef& column) {
    if (!std::isfinite(value))
        throw DbError(ErrorKind::InvalidRequest, "Not a number for column " + column.name);
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", column.width, column.decimals, value);
    std::string formatted = text;
    // A value that rounds to zero is written without a sign.
    const std::size_t minus = formatted.find('-');
    if (minus != std::string::npos && formatted.find_first_of("123456789") == std::string::npos) {
        formatted.erase(minus, 1);
        formatted.insert(0, " ");
    }
    if (formatted.size() > static_cast<std::size_t>(column.width))
        throw DbError(ErrorKind::InvalidRequest, "The number " + std::string(trim(formatted)) +
                                                     " does not fit column " + column.name);
    return formatted;
}

} // namespace

Cursor::Cursor(std::filesystem::path directory, std::string fileName)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)) {}

Cursor::~Cursor() {
    close();
}

Table& Cursor::table() const {
    if (!m_table)
        throw DbError(ErrorKind::InvalidRequest, "The table " + m_fileName + " is not open");
    return *m_table;
}

void Cursor::requireOpen() const {
    table();
}

bool Cursor::isExclusive() const {
    return m_table && m_table->exclusive();
}

void Cursor::open(OpenMode mode) {
    if (m_table)
        return;
    m_table = std::make_unique<Table>(m_directory, m_fileName, mode);
    try {
        resolveTag();
    } catch (...) {
        m_table.reset();
        throw;
    }
    m_range.reset();
    first();
}

void Cursor::close() {
    if (!m_table)
        return;
    if (m_edit != EditState::None)
        cancel();
    m_table.reset();
    m_position = Position::Empty;
    m_record = 0;
    m_range.reset();
}

void Cursor::resolveTag() {
    m_tag = -1;
    if (m_tagName.empty())
        return;
    m_tag = table().findTag(m_tagName);
    if (m_tag < 0)
        throw DbError(ErrorKind::InvalidRequest,
                      "The table " + m_fileName + " has no index tag " + m_tagName);
}

const TableTag* Cursor::activeTableTag() const {
    return m_tag < 0 ? nullptr : &table().tags()[static_cast<std::size_t>(m_tag)];
}

void Cursor::setActiveTag(std::string name) {
    requireBrowsing();
    const std::string previous = m_tagName;
    m_tagName = std::move(name);
    m_range.reset();
    if (!m_table)
        return;
    try {
        resolveTag();
    } catch (...) {
        m_tagName = previous;
        resolveTag();
        throw;
    }
    if (m_position != Position::OnRecord) {
        first();
        return;
    }
    if (activeTableTag())
        m_entry = {table().keysOf(m_bytes)[static_cast<std::size_t>(m_tag)], m_record};
}

void Cursor::requireBrowsing() const {
    if (m_edit != EditState::None)
        throw DbError(ErrorKind::InvalidRequest, "Post or cancel the pending change first");
}

void Cursor::requireEditing() const {
    if (m_edit == EditState::None)
        throw DbError(ErrorKind::InvalidRequest, "The record is not being edited");
}

// Position ---------------------------------------------------------------------------------

void Cursor::showNothing(Position position) {
    m_position = position;
    m_record = 0;
    m_bytes.clear();
}

void Cursor::showRecord(std::uint32_t record, std::string bytes) {
    m_position = Position::OnRecord;
    m_record = record;
    m_bytes = std::move(bytes);
}

void Cursor::scanPhysical(std::uint32_t from, Direction direction) {
    const Table::Reading reading(table());
    const std::uint32_t count = table().refresh();
    if (direction == Direction::Forward) {
        for (std::uint32_t record = std::max<std::uint32_t>(from, 1); record <= count; ++record)
            if (auto bytes = table().readLive(record)) {
                showRecord(record, std::move(*bytes));
                return;
            }
        showNothing(Position::AfterLast);
    } else {
        for (std::uint32_t record = std::min(from, count); record >= 1; --record)
            if (auto bytes = table().readLive(record)) {
                showRecord(record, std::move(*bytes));
                return;
            }
        showNothing(Position::BeforeFirst);
    }
}

int Cursor::compareInTagOrder(std::string_view a, std::string_view b) const {
    const TableTag& tag = *activeTableTag();
    const int order = compareKeys(tag.info.keyType, a, b);
    return tag.info.descending ? -order : order;
}

bool Cursor::inRange(const std::string& key) const {
    if (!m_range)
        return true;
    const std::string_view k(key);
    if (!m_range->start.empty() &&
        compareInTagOrder(k.substr(0, m_range->start.size()), m_range->start) < 0)
        return false;
    return m_range->end.empty() ||
           compareInTagOrder(k.substr(0, m_range->end.size()), m_range->end) <= 0;
}

std::optional<IndexEntry> Cursor::stepTag(const IndexEntry& from, Direction direction) const {
    MdxIndex& index = *table().index();
    const Table::Reading reading(table());
    return direction == Direction::Forward ? index.next(activeTableTag()->indexTag, from)
                                           : index.prior(activeTableTag()->indexTag, from);
}

void Cursor::walkTag(std::optional<IndexEntry> entry, Direction direction) {
    const Table::Reading reading(table());
    // Entries of deleted records (left by other dBASE programs) are passed over.
    while (entry && inRange(entry->key)) {
        if (auto bytes = table().readLive(entry->record)) {
            showRecord(entry->record, std::move(*bytes));
            m_entry = *entry;
            return;
        }
        entry = stepTag(*entry, direction);
    }
    showNothing(direction == Direction::Forward ? Position::AfterLast : Position::BeforeFirst);
}

std::optional<IndexEntry> Cursor::lastEntryInRange() const {
    MdxIndex& index = *table().index();
    const TableTag& tag = *activeTableTag();
    const Table::Reading reading(table());
    if (!m_range || m_range->end.empty())
        return index.last(tag.indexTag);
    // The entry just before the greatest key that still starts with the range's end.
    std::string bound = m_range->end;
    if (tag.info.keyType == KeyType::Character)
        bound.resize(static_cast<std::size_t>(tag.info.keyLength),
                     tag.info.descending ? '\0' : '\xFF');
    return index.prior(tag.indexTag, {bound, std::numeric_limits<std::uint32_t>::max()});
}

void Cursor::first() {
    requireBrowsing();
    if (!activeTableTag()) {
        scanPhysical(1, Direction::Forward);
    } else {
        MdxIndex& index = *table().index();
        const Table::Reading reading(table());
        walkTag(m_range && !m_range->start.empty()
                    ? index.seek(activeTableTag()->indexTag, m_range->start)
                    : index.first(activeTableTag()->indexTag),
                Direction::Forward);
    }
    if (m_position != Position::OnRecord)
        showNothing(Position::Empty);
}

void Cursor::last() {
    requireBrowsing();
    const Table::Reading reading(table());
    if (!activeTableTag())
        scanPhysical(std::numeric_limits<std::uint32_t>::max(), Direction::Backward);
    else
        walkTag(lastEntryInRange(), Direction::Backward);
    if (m_position != Position::OnRecord)
        showNothing(Position::Empty);
}

void Cursor::next() {
    requireBrowsing();
    requireOpen();
    switch (m_position) {
    case Position::BeforeFirst:
    case Position::Empty:
        first();
        return;
    case Position::AfterLast:
        return;
    case Position::OnRecord:
        if (!activeTableTag()) {
            scanPhysical(m_record + 1, Direction::Forward);
        } else {
            // One read for the step and the record it lands on.
            const Table::Reading reading(table());
            walkTag(stepTag(m_entry, Direction::Forward), Direction::Forward);
        }
        return;
    }
}

void Cursor::prior() {
    requireBrowsing();
    requireOpen();
    switch (m_position) {
    case Position::AfterLast:
    case Position::Empty:
        last();
        return;
    case Position::BeforeFirst:
        return;
    case Position::OnRecord:
        if (!activeTableTag()) {
            scanPhysical(m_record - 1, Direction::Backward);
        } else {
            const Table::Reading reading(table());
            walkTag(stepTag(m_entry, Direction::Backward), Direction::Backward);
        }
        return;
    }
}

int Cursor::moveBy(int count) {
    int moved = 0;
    for (; count > 0 && !atEnd(); --count) {
        next();
        moved += hasRecord() ? 1 : 0;
    }
    for (; count < 0 && !atBegin(); ++count) {
        prior();
        moved += hasRecord() ? 1 : 0;
    }
    return moved;
}

std::uint64_t Cursor::recordCount() {
    const TableTag* tag = activeTableTag();
    const Table::Reading reading(table());
    if (!tag) {
        const std::uint32_t count = table().refresh();
        std::uint64_t live = 0;
        constexpr std::uint32_t kBatch = 512;
        const auto length = static_cast<std::size_t>(table().dbf().recordLength());
        for (std::uint32_t first = 1; first <= count; first += kBatch) {
            const std::uint32_t n = std::min(kBatch, count - first + 1);
            const std::string batch = table().dbf().readRecords(first, n);
            for (std::uint32_t i = 0; i < n; ++i)
                live += batch[i * length] == DbfFile::kDeletedFlag ? 0 : 1;
        }
        return live;
    }
    MdxIndex& index = *table().index();
    const std::optional<IndexEntry> start = m_range && !m_range->start.empty()
                                                ? index.seek(tag->indexTag, m_range->start)
                                                : index.first(tag->indexTag);
    if (!start || !inRange(start->key))
        return 0;
    return index.countFrom(tag->indexTag, *start, m_range ? m_range->end : std::string());
}

void Cursor::goToRecordOf(const Cursor& other) {
    requireBrowsing();
    if (!other.hasRecord() || other.m_edit == EditState::Appending)
        throw DbError(ErrorKind::InvalidRequest, "The other cursor has no current record");
    std::error_code ec;
    if (!std::filesystem::equivalent(table().paths().dbf, other.table().paths().dbf, ec))
        throw DbError(ErrorKind::InvalidRequest, "The cursors are on different tables");
    auto bytes = table().readLive(other.m_record);
    if (!bytes)
        throw DbError(ErrorKind::InvalidRequest, "The record was deleted");
    if (activeTableTag())
        m_entry = {table().keysOf(*bytes)[static_cast<std::size_t>(m_tag)], other.m_record};
    showRecord(other.m_record, std::move(*bytes));
}

std::uint32_t Cursor::recordNumber() const {
    return hasRecord() && m_edit != EditState::Appending ? m_record : 0;
}

// Columns ----------------------------------------------------------------------------------

const std::vector<ColumnDef>& Cursor::columns() const {
    return table().columns();
}

const ColumnDef& Cursor::column(int index) const {
    const auto& all = columns();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        throw DbError(ErrorKind::InvalidRequest,
                      "No column " + std::to_string(index) + " in " + m_fileName);
    return all[static_cast<std::size_t>(index)];
}

const std::string& Cursor::recordBytes() const {
    if (m_edit != EditState::None)
        return m_buffer;
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no current record in " + m_fileName);
    return m_bytes;
}

std::string_view Cursor::rawField(int index) const {
    const ColumnDef& def = column(index);
    return std::string_view(recordBytes())
        .substr(static_cast<std::size_t>(def.offset), static_cast<std::size_t>(def.width));
}

std::string Cursor::text(int index) const {
    const ColumnDef& def = column(index);
    const std::string_view raw = rawField(index);
    switch (def.kind) {
    case ColumnKind::Character:
        return std::string(trimRight(raw));
    case ColumnKind::Logical:
        return raw == "?" ? std::string() : std::string(trim(raw));
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        return bytes(index);
    default:
        return std::string(trim(raw));
    }
}

std::string Cursor::numberText(int index) const {
    return text(index);
}

double Cursor::number(int index) const {
    const ColumnDef& def = column(index);
    if (def.kind != ColumnKind::Numeric && def.kind != ColumnKind::Float &&
        def.kind != ColumnKind::Character)
        throw DbError(ErrorKind::InvalidRequest, "Column " + def.name + " holds no number");
    const std::string_view value = rawField(index);
    if (allBlank(value))
        return 0;
    if (const auto parsed = parseDecimal(value))
        return *parsed;
    if (def.kind == ColumnKind::Character)
        throw DbError(ErrorKind::InvalidRequest, "Column " + def.name + " holds no number");
    throw DbError(ErrorKind::Damaged, "Column " + def.name + " of record " +
                                          std::to_string(m_record) + " holds no number");
}

std::optional<std::string> Cursor::date(int index) const {
    const ColumnDef& def = column(index);
    if (def.kind != ColumnKind::Date)
        throw DbError(ErrorKind::InvalidRequest, "Column " + def.name + " holds no date");
    const std::string_view raw = rawField(index);
    if (allBlank(raw))
        return std::nullopt;
    if (!validDate(raw))
        throw DbError(ErrorKind::Damaged, "Column " + def.name + " of record " +
                                              std::to_string(m_record) + " holds no valid date");
    return std::string(raw);
}

std::string Cursor::bytes(int index) const {
    const ColumnDef& def = column(index);
    if (!def.isMemoBlock())
        return text(index);
    const auto pending = m_pending.find(index);
    if (m_edit != EditState::None && pending != m_pending.end())
        return pending->second;
    return table().memoContent(rawField(index));
}

bool Cursor::isEmpty(int index) const {
    const ColumnDef& def = column(index);
    if (def.isMemoBlock()) {
        const auto pending = m_pending.find(index);
        if (m_edit != EditState::None && pending != m_pending.end())
            return pending->second.empty();
        return table().memoBlock(rawField(index)) == 0;
    }
    const std::string_view raw = rawField(index);
    return allBlank(raw) || (def.kind == ColumnKind::Logical && raw == "?");
}

void Cursor::writeRaw(int index, std::string_view value) {
    const ColumnDef& def = column(index);
    std::string field(value.substr(0, static_cast<std::size_t>(def.width)));
    field.resize(static_cast<std::size_t>(def.width), ' ');
    m_buffer.replace(static_cast<std::size_t>(def.offset), field.size(), field);
}

void Cursor::setText(int index, std::string_view value) {
    requireEditing();
    const ColumnDef& def = column(index);
    switch (def.kind) {
    case ColumnKind::Character:
        writeRaw(index, value);
        return;
    case ColumnKind::Numeric:
    case ColumnKind::Float: {
        if (allBlank(value)) {
            clear(index);
            return;
        }
        const auto parsed = parseDecimal(value);
        if (!parsed)
            throw DbError(ErrorKind::InvalidRequest,
                          "Not a number for column " + def.name + ": " + std::string(value));
        setNumber(index, *parsed);
        return;
    }
    case ColumnKind::Date:
        setDate(index, trim(value));
        return;
    case ColumnKind::Logical: {
        const std::string_view flag = trim(value);
        if (flag.empty())
            clear(index);
        else if (flag == "T" || flag == "t" || flag == "Y" || flag == "y")
            writeRaw(index, "T");
        else if (flag == "F" || flag == "f" || flag == "N" || flag == "n")
            writeRaw(index, "F");
        else
            throw DbError(ErrorKind::InvalidRequest, "Not a logical value for column " + def.name);
        return;
    }
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        m_pending[index] = std::string(value);
        return;
    }
}

void Cursor::setNumber(int index, double value) {
    requireEditing();
    const ColumnDef& def = column(index);
    if (def.kind == ColumnKind::Numeric || def.kind == ColumnKind::Float) {
        writeRaw(index, formatNumber(value, def));
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    setText(index, text);
}

void Cursor::setDate(int index, std::string_view yyyymmdd) {
    requireEditing();
    const ColumnDef& def = column(index);
    if (def.kind != ColumnKind::Date) {
        setText(index, yyyymmdd);
        return;
    }
    if (yyyymmdd.empty()) {
        clear(index);
        return;
    }
    if (!validDate(yyyymmdd))
        throw DbError(ErrorKind::InvalidRequest,
                      "Not a date for column " + def.name + ": " + std::string(yyyymmdd));
    writeRaw(index, yyyymmdd);
}

void Cursor::setBytes(int index, std::string_view value) {
    requireEditing();
    if (column(index).isMemoBlock())
        m_pending[index] = std::string(value);
    else
        setText(index, value);
}

void Cursor::clear(int index) {
    requireEditing();
    if (column(index).isMemoBlock())
        m_pending[index].clear();
    else
        writeRaw(index, "");
}

void Cursor::assign(int index, const Cursor& from, int fromColumn) {
    requireEditing();
    if (from.isEmpty(fromColumn)) {
        clear(index);
        return;
    }
    const ColumnDef& target = column(index);
    const ColumnDef& source = from.column(fromColumn);
    if (target.kind == ColumnKind::Date && source.kind == ColumnKind::Date)
        setDate(index, *from.date(fromColumn));
    else
        setBytes(index, from.bytes(fromColumn));
}

// Editing ----------------------------------------------------------------------------------

void Cursor::edit() {
    if (m_edit != EditState::None)
        return;
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no record to edit in " + m_fileName);
    if (!table().tryLockRecord(m_record))
        throw DbError(ErrorKind::InUse, "Record " + std::to_string(m_record) + " of " + m_fileName +
                                            " is in use by someone else");
    m_lockedRecord = m_record;
    std::optional<std::string> fresh;
    try {
        fresh = table().readLive(m_record);
    } catch (...) {
        releaseRecordLock();
        throw;
    }
    if (!fresh) {
        releaseRecordLock();
        throw DbError(ErrorKind::InvalidRequest, "The record was deleted by someone else");
    }
    m_bytes = *fresh;
    m_buffer = std::move(*fresh);
    m_pending.clear();
    m_edit = EditState::Editing;
}

void Cursor::append() {
    requireBrowsing();
    m_buffer = table().dbf().blankRecord();
    m_pending.clear();
    m_edit = EditState::Appending;
}

void Cursor::releaseRecordLock() {
    if (m_lockedRecord != 0 && m_table)
        m_table->unlockRecord(m_lockedRecord);
    m_lockedRecord = 0;
}

void Cursor::post() {
    if (m_edit == EditState::None)
        return;
    if (m_beforePost)
        m_beforePost(*this);
    const bool appending = m_edit == EditState::Appending;
    const std::uint32_t record = table().store(appending ? 0 : m_record, m_buffer, m_pending);
    releaseRecordLock();
    m_edit = EditState::None;
    m_pending.clear();
    if (activeTableTag())
        m_entry = {table().keysOf(m_buffer)[static_cast<std::size_t>(m_tag)], record};
    showRecord(record, std::move(m_buffer));
    m_buffer.clear();
    if (appending && m_afterInsert)
        m_afterInsert(*this);
}

void Cursor::cancel() {
    releaseRecordLock();
    m_edit = EditState::None;
    m_pending.clear();
    m_buffer.clear();
}

void Cursor::remove() {
    if (m_edit == EditState::Appending) {
        cancel();
        return;
    }
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no record to delete in " + m_fileName);
    const bool locked = m_lockedRecord == m_record;
    if (!locked && !table().tryLockRecord(m_record))
        throw DbError(ErrorKind::InUse, "Record " + std::to_string(m_record) + " of " + m_fileName +
                                            " is in use by someone else");
    m_lockedRecord = m_record;
    try {
        table().markDeleted(m_record);
    } catch (...) {
        cancel();
        throw;
    }
    cancel();
    next();
    if (atEnd())
        last();
}

void Cursor::flush() {
    table().flush();
}

// Tags -------------------------------------------------------------------------------------

std::vector<TagInfo> Cursor::tags() const {
    std::vector<TagInfo> infos;
    for (const TableTag& tag : table().tags())
        infos.push_back(tag.info);
    return infos;
}

void Cursor::addTag(const std::string& name, const std::string& expression, bool descending) {
    requireBrowsing();
    table().addTag(name, expression, descending);
    resolveTag();
}

void Cursor::deleteTag(const std::string& name) {
    requireBrowsing();
    const int tag = table().findTag(name);
    if (tag >= 0 && tag == m_tag)
        throw DbError(ErrorKind::InvalidRequest, "The active index tag cannot be deleted");
    table().deleteTag(name);
    resolveTag();
}

void Cursor::regenerateIndexes() {
    requireBrowsing();
    table().rebuildIndexes(true);
    resolveTag();
    first();
}

std::string Cursor::joinedKey(const std::vector<std::string>& values) const {
    const TableTag& tag = *activeTableTag();
    if (values.size() > 1 && tag.info.keyType != KeyType::Character)
        throw DbError(ErrorKind::InvalidRequest,
                      "The key of tag " + tag.info.name + " has one part");
    std::string joined;
    for (const std::string& value : values)
        joined += value;
    std::string key = tag.expression.searchKey(joined);
    if (tag.info.keyType == KeyType::Character &&
        key.size() > static_cast<std::size_t>(tag.info.keyLength))
        key.resize(static_cast<std::size_t>(tag.info.keyLength));
    return key;
}

bool Cursor::findKey(const std::vector<std::string>& values) {
    requireBrowsing();
    const TableTag* tag = activeTableTag();
    if (!tag)
        throw DbError(ErrorKind::InvalidRequest, "Finding a key needs an active index tag");
    std::string key = joinedKey(values);
    if (tag->info.keyType == KeyType::Character)
        key.resize(static_cast<std::size_t>(tag->info.keyLength), ' ');
    MdxIndex& index = *table().index();
    const Table::Reading reading(table());
    std::optional<IndexEntry> entry = index.seek(tag->indexTag, key);
    for (; entry && compareKeys(tag->info.keyType, entry->key, key) == 0 && inRange(entry->key);
         entry = stepTag(*entry, Direction::Forward)) {
        if (auto bytes = table().readLive(entry->record)) {
            showRecord(entry->record, std::move(*bytes));
            m_entry = *entry;
            return true;
        }
    }
    return false;
}

void Cursor::setRange(const std::vector<std::string>& start, const std::vector<std::string>& end) {
    requireBrowsing();
    if (!activeTableTag())
        throw DbError(ErrorKind::InvalidRequest, "A range needs an active index tag");
    m_range = Range{start.empty() ? std::string() : joinedKey(start),
                    end.empty() ? std::string() : joinedKey(end)};
    first();
}

void Cursor::cancelRange() {
    requireBrowsing();
    m_range.reset();
}

} // namespace dbase
