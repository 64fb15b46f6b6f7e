/*
 * Cursor walks the records of one dBASE table, in physical record order or in the order of an
 * active index tag, optionally narrowed to a key range, and edits one record at a time.
 * Positioning leaves it either on a record or in the Empty, BeforeFirst or AfterLast state. On a
 * record, m_record and m_bytes hold it, and m_entry holds its index entry while a tag is active.
 * Editing starts with edit or append; the setters then write into m_buffer and collect memo texts
 * in m_pending, and post or cancel ends it. Moving, tag changes and range changes all require that
 * no edit is pending.
 */
#include "Cursor.h"

#include "DbError.h"
#include "FieldText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dbase {
namespace {

std::string formatNumber(double value, const ColumnDef& column) {
    // Writes the value right-aligned in the column's width with its decimals: width 6 and 2
    // decimals turn 3.14159 into "  3.14". NaN and infinity are refused.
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
    // %* sets only a minimum width, so 12345.6 in width 6 with 2 decimals prints as "12345.60", 8
    // characters, and is refused here.
    if (formatted.size() > static_cast<std::size_t>(column.width))
        throw DbError(ErrorKind::InvalidRequest, "The number " + std::string(trim(formatted)) +
                                                     " does not fit column " + column.name);
    return formatted;
}

} // namespace

Cursor::Cursor(std::filesystem::path directory, std::string fileName)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)) {}

Cursor::~Cursor() {
    // close cancels a pending edit, which also releases its record lock.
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
    // Opening an open cursor does nothing, so its position is kept.
    if (m_table)
        return;
    m_table = std::make_unique<Table>(m_directory, m_fileName, mode);
    try {
        resolveTag();
    } catch (...) {
        // When the tag name is unknown the table is dropped, and the cursor stays closed instead
        // of half open.
        m_table.reset();
        throw;
    }
    // A range from an earlier open is dropped, and the cursor starts on the first record in the
    // active order.
    m_range.reset();
    first();
}

void Cursor::close() {
    if (!m_table)
        return;
    // Cancelling comes before the reset, because releaseRecordLock unlocks only while m_table
    // still exists.
    if (m_edit != EditState::None)
        cancel();
    m_table.reset();
    m_position = Position::Empty;
    m_record = 0;
    m_range.reset();
}

void Cursor::resolveTag() {
    // An empty name means physical order (m_tag -1). An unknown name throws and leaves m_tag at
    // -1.
    m_tag = -1;
    if (m_tagName.empty())
        return;
    m_tag = table().findTag(m_tagName);
    if (m_tag < 0)
        throw DbError(ErrorKind::InvalidRequest,
                      "The table " + m_fileName + " has no index tag " + m_tagName);
}

const TableTag* Cursor::activeTableTag() const {
    // m_tag is a position in the table's tag list.
    return m_tag < 0 ? nullptr : &table().tags()[static_cast<std::size_t>(m_tag)];
}

void Cursor::setActiveTag(std::string name) {
    requireBrowsing();
    // The old name is kept so that a failing name can be put back. The range is dropped because
    // its keys were built for the old tag.
    const std::string previous = m_tagName;
    m_tagName = std::move(name);
    m_range.reset();
    // On a closed cursor only the name is stored; open resolves it later.
    if (!m_table)
        return;
    try {
        resolveTag();
    } catch (...) {
        m_tagName = previous;
        resolveTag();
        throw;
    }
    // Off a record the cursor moves to the first record of the new order. On a record it stays
    // there, and only its index entry is recomputed.
    if (m_position != Position::OnRecord) {
        first();
        return;
    }
    if (activeTableTag())
        m_entry = {table().keysOf(m_bytes, {}, m_record)[static_cast<std::size_t>(m_tag)],
                   m_record};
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
    // refresh returns the current record count, so records that other programs appended are also
    // scanned.
    const std::uint32_t count = table().refresh();
    if (direction == Direction::Forward) {
        // Record numbers start at 1, so a start of 0 is treated as 1.
        for (std::uint32_t record = std::max<std::uint32_t>(from, 1); record <= count; ++record)
            if (auto bytes = table().readLive(record)) {
                showRecord(record, std::move(*bytes));
                return;
            }
        showNothing(Position::AfterLast);
    } else {
        // Capping at the count lets last() pass the largest number. From record 1, prior() passes
        // 0, the loop never runs, and the cursor ends BeforeFirst.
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
    // A descending tag flips the comparison, so "before" and "after" follow the order the walk
    // takes.
    return tag.info.descending ? -order : order;
}

bool Cursor::inRange(const std::string& key) const {
    if (!m_range)
        return true;
    const std::string_view k(key);
    // Only the key's prefix of the bound's length is compared. With a range "B".."C", "BANANA" and
    // "CHERRY" pass and "DATE" does not.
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
    // For an ascending character tag with key length 5, an end of "C" becomes "C" followed by four
    // bytes of 0xFF. That sorts after every key starting with "C", so the entry before it is the
    // last one in range.
    if (tag.info.keyType == KeyType::Character)
        bound.resize(static_cast<std::size_t>(tag.info.keyLength),
                     tag.info.descending ? '\0' : '\xFF');
    // The largest record number places the bound after every entry whose key equals it.
    return index.prior(tag.indexTag, {bound, std::numeric_limits<std::uint32_t>::max()});
}

void Cursor::first() {
    requireBrowsing();
    if (!activeTableTag()) {
        scanPhysical(1, Direction::Forward);
    } else {
        MdxIndex& index = *table().index();
        const Table::Reading reading(table());
        // With a range start, the walk begins where seeking that start lands in the index;
        // otherwise it begins at the first entry.
        walkTag(m_range && !m_range->start.empty()
                    ? index.seek(activeTableTag()->indexTag, m_range->start)
                    : index.first(activeTableTag()->indexTag),
                Direction::Forward);
    }
    // Finding no record at all means the order or range is empty, which is reported as Empty
    // rather than AfterLast.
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
    // Without this check a closed cursor that is AfterLast would return quietly instead of
    // throwing.
    requireOpen();
    switch (m_position) {
    case Position::BeforeFirst:
    // From before the start, or with nothing shown, next behaves like first.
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
            // On record 1 this passes 0, the backward scan finds nothing, and the cursor is left
            // BeforeFirst.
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
    // Only steps that land on a record are counted. On the second-to-last record, moveBy(5) moves
    // onto the last record, counting 1; the next step finds no record and adds nothing, and the
    // loop stops there.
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
    // Without a tag, the live records are counted by reading 512 records at a time. With a tag,
    // index entries are counted from the first entry in range up to the range's end.
    if (!tag) {
        const std::uint32_t count = table().refresh();
        std::uint64_t live = 0;
        constexpr std::uint32_t kBatch = 512;
        const auto length = static_cast<std::size_t>(table().dbf().recordLength());
        for (std::uint32_t first = 1; first <= count; first += kBatch) {
            // The last batch is shorter: 1000 records are read as 1..512 and 513..1000, which is
            // 488 records.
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
    // When nothing is at or past the range start, or the first entry is already beyond the range,
    // the count is 0.
    if (!start || !inRange(start->key))
        return 0;
    return index.countFrom(tag->indexTag, *start, m_range ? m_range->end : std::string());
}

void Cursor::goToRecordOf(const Cursor& other) {
    requireBrowsing();
    // An appending cursor's record has no number yet, so there is nothing to go to.
    if (!other.hasRecord() || other.m_edit == EditState::Appending)
        throw DbError(ErrorKind::InvalidRequest, "The other cursor has no current record");
    std::error_code ec;
    // equivalent lets two different paths to the same file count as one table. When it fails, ec
    // is set, the result is false, and the tables are treated as different.
    if (!std::filesystem::equivalent(table().paths().dbf, other.table().paths().dbf, ec))
        throw DbError(ErrorKind::InvalidRequest, "The cursors are on different tables");
    // The record is read again, so one that another cursor deleted in the meantime is refused.
    auto bytes = table().readLive(other.m_record);
    if (!bytes)
        throw DbError(ErrorKind::InvalidRequest, "The record was deleted");
    if (activeTableTag())
        m_entry = {table().keysOf(*bytes, {}, other.m_record)[static_cast<std::size_t>(m_tag)],
                   other.m_record};
    showRecord(other.m_record, std::move(*bytes));
}

std::uint32_t Cursor::recordNumber() const {
    // While appending, the new record has no number until post stores it.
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
    // During an edit every getter reads the buffer, so changes that are not yet posted are already
    // visible.
    if (m_edit != EditState::None)
        return m_buffer;
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no current record in " + m_fileName);
    return m_bytes;
}

std::string_view Cursor::rawField(int index) const {
    const ColumnDef& def = column(index);
    // The offset counts the deleted flag as byte 0, so it indexes the record bytes directly.
    return std::string_view(recordBytes())
        .substr(static_cast<std::size_t>(def.offset), static_cast<std::size_t>(def.width));
}

std::string Cursor::text(int index) const {
    const ColumnDef& def = column(index);
    const std::string_view raw = rawField(index);
    switch (def.kind) {
    case ColumnKind::Character:
        // Character fields lose only their trailing blanks; leading blanks are kept.
        return std::string(trimRight(raw));
    case ColumnKind::Logical:
        // "?" marks a logical that has no value; it reads as empty text.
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
    // A blank field reads as 0.
    if (allBlank(value))
        return 0;
    // Character columns are also read as numbers when their text parses.
    if (const auto parsed = parseDecimal(value))
        return *parsed;
    if (def.kind == ColumnKind::Character)
        throw DbError(ErrorKind::InvalidRequest, "Column " + def.name + " holds no number");
    // A numeric column whose bytes do not parse is reported as damaged, naming the record and the
    // problem that storedFieldProblem describes.
    throw fieldError(ErrorKind::Damaged, recordNumber(), def.name, *storedFieldProblem(def, value));
}

std::optional<std::string> Cursor::date(int index) const {
    const ColumnDef& def = column(index);
    if (def.kind != ColumnKind::Date)
        throw DbError(ErrorKind::InvalidRequest, "Column " + def.name + " holds no date");
    const std::string_view raw = rawField(index);
    // Damage is checked before blankness. A sound date is returned as the stored text, in the same
    // form that setDate writes.
    if (const auto problem = storedFieldProblem(def, raw))
        throw fieldError(ErrorKind::Damaged, recordNumber(), def.name, *problem);
    if (allBlank(raw))
        return std::nullopt;
    return std::string(raw);
}

std::string Cursor::bytes(int index) const {
    const ColumnDef& def = column(index);
    if (!def.isMemoBlock())
        return text(index);
    const auto pending = m_pending.find(index);
    // While editing, a pending memo text takes precedence over the memo file.
    if (m_edit != EditState::None && pending != m_pending.end())
        return pending->second;
    return table().memoText(recordNumber(), index, recordBytes());
}

bool Cursor::isEmpty(int index) const {
    const ColumnDef& def = column(index);
    if (def.isMemoBlock()) {
        const auto pending = m_pending.find(index);
        if (m_edit != EditState::None && pending != m_pending.end())
            return pending->second.empty();
        try {
            // Block number 0 means the field has no memo. Errors reading the block are thrown
            // again with the record and column named.
            return table().memoBlock(rawField(index)) == 0;
        } catch (const DbError& error) {
            throw fieldError(error.kind(), recordNumber(), def.name, error.what());
        }
    }
    const std::string_view raw = rawField(index);
    return allBlank(raw) || (def.kind == ColumnKind::Logical && raw == "?");
}

void Cursor::writeRaw(int index, std::string_view value) {
    const ColumnDef& def = column(index);
    // The value is cut to the column's width and blank-padded: in width 5, "ABCDEFG" becomes
    // "ABCDE" and "AB" becomes "AB   ". An empty value fills the field with blanks, which is how
    // clear works.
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
        // Blank text empties a numeric field instead of failing to parse.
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
        // T, t, Y and y store "T"; F, f, N and n store "F"; empty text clears the field; anything
        // else is refused.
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
        // A memo is only collected here; it reaches the memo file when post hands m_pending to
        // store.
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
    // Other columns get the number as text with up to 15 significant digits: 0.1 gives "0.1" and
    // 1e20 gives "1e+20".
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    setText(index, text);
}

void Cursor::setDate(int index, std::string_view yyyymmdd) {
    requireEditing();
    const ColumnDef& def = column(index);
    if (def.kind != ColumnKind::Date) {
        // A non-date column takes the text as given.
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
    // operator[] creates the entry when needed, so a memo column that had no pending text gets an
    // empty one.
    if (column(index).isMemoBlock())
        m_pending[index].clear();
    else
        writeRaw(index, "");
}

void Cursor::assign(int index, const Cursor& from, int fromColumn) {
    requireEditing();
    // An empty source clears the target, whatever the two column kinds are.
    if (from.isEmpty(fromColumn)) {
        clear(index);
        return;
    }
    const ColumnDef& target = column(index);
    const ColumnDef& source = from.column(fromColumn);
    // Between date columns the stored date is copied as it is. Otherwise the source's bytes are
    // handed to setBytes, which stores them according to the target column's kind.
    if (target.kind == ColumnKind::Date && source.kind == ColumnKind::Date)
        setDate(index, *from.date(fromColumn));
    else
        setBytes(index, from.bytes(fromColumn));
}

// Editing ----------------------------------------------------------------------------------

void Cursor::edit() {
    // Editing again while an edit or append is already pending does nothing.
    if (m_edit != EditState::None)
        return;
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no record to edit in " + m_fileName);
    // The lock is taken before the fresh read, so no one else can change the record between that
    // read and post.
    if (!table().tryLockRecord(m_record))
        throw DbError(ErrorKind::InUse, "Record " + std::to_string(m_record) + " of " + m_fileName +
                                            " is in use by someone else");
    // Every failure below must release this lock before throwing.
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
    // m_bytes is updated too, so after cancel the cursor shows the fresh copy rather than the one
    // it had before.
    m_bytes = *fresh;
    m_buffer = std::move(*fresh);
    m_pending.clear();
    m_edit = EditState::Editing;
}

void Cursor::append() {
    requireBrowsing();
    // Appending takes no lock, because the record has no number until store writes it.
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
    // The hook runs before storing and can still change the buffer through the setters.
    if (m_beforePost)
        m_beforePost(*this);
    const bool appending = m_edit == EditState::Appending;
    // For an append, 0 is passed as the record number; store returns the number the record was
    // written to.
    const std::uint32_t record = table().store(appending ? 0 : m_record, m_buffer, m_pending);
    releaseRecordLock();
    m_edit = EditState::None;
    m_pending.clear();
    // The entry comes from the posted bytes, so the next step follows the record's new key.
    if (activeTableTag())
        m_entry = {table().keysOf(m_buffer, {}, record)[static_cast<std::size_t>(m_tag)], record};
    showRecord(record, std::move(m_buffer));
    // The moved-from buffer is cleared, leaving it empty.
    m_buffer.clear();
    // The insert hook runs only for appends, once the cursor stands on the new record.
    if (appending && m_afterInsert)
        m_afterInsert(*this);
}

void Cursor::cancel() {
    // m_bytes is left as it was, so the cursor stays on the record it showed before edit or
    // append.
    releaseRecordLock();
    m_edit = EditState::None;
    m_pending.clear();
    m_buffer.clear();
}

void Cursor::remove() {
    // Removing while appending simply discards the record that was never posted.
    if (m_edit == EditState::Appending) {
        cancel();
        return;
    }
    if (!hasRecord())
        throw DbError(ErrorKind::InvalidRequest, "There is no record to delete in " + m_fileName);
    // A lock already held by edit on this record is reused instead of being taken a second time.
    const bool locked = m_lockedRecord == m_record;
    if (!locked && !table().tryLockRecord(m_record))
        throw DbError(ErrorKind::InUse, "Record " + std::to_string(m_record) + " of " + m_fileName +
                                            " is in use by someone else");
    m_lockedRecord = m_record;
    try {
        table().markDeleted(m_record);
    } catch (...) {
        // On failure, cancel releases the lock and ends any edit before the error goes on.
        cancel();
        throw;
    }
    cancel();
    // The cursor moves to the next live record, or to the new last record when none follows. An
    // emptied table leaves it Empty.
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
    // m_tag is a position in the table's tag list, so it is looked up again by name after the list
    // changes.
    resolveTag();
}

void Cursor::deleteTag(const std::string& name) {
    requireBrowsing();
    const int tag = table().findTag(name);
    // The active tag cannot be deleted; deleting any other tag goes ahead.
    if (tag >= 0 && tag == m_tag)
        throw DbError(ErrorKind::InvalidRequest, "The active index tag cannot be deleted");
    table().deleteTag(name);
    resolveTag();
}

void Cursor::regenerateIndexes() {
    requireBrowsing();
    table().rebuildIndexes();
    resolveTag();
    first();
}

std::string Cursor::joinedKey(const std::vector<std::string>& values) const {
    const TableTag& tag = *activeTableTag();
    // Only character keys take several values, joined one after another.
    if (values.size() > 1 && tag.info.keyType != KeyType::Character)
        throw DbError(ErrorKind::InvalidRequest,
                      "The key of tag " + tag.info.name + " has one part");
    std::string joined;
    for (const std::string& value : values)
        joined += value;
    // The joined text goes through the tag expression's searchKey, and character keys longer than
    // the tag's key length are cut to that length.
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
    // Padding to the full key length makes the match exact: with key length 10, "SMITH" becomes
    // "SMITH" plus five blanks, which matches that key and not "SMITHSON". Range keys stay
    // unpadded, so they act as prefixes.
    if (tag->info.keyType == KeyType::Character)
        key.resize(static_cast<std::size_t>(tag->info.keyLength), ' ');
    MdxIndex& index = *table().index();
    const Table::Reading reading(table());
    std::optional<IndexEntry> entry = index.seek(tag->indexTag, key);
    // Entries with the key whose records are deleted are passed over. When nothing matches, false
    // is returned and the cursor stays where it was.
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
    // An empty vector leaves that side of the range open.
    m_range = Range{start.empty() ? std::string() : joinedKey(start),
                    end.empty() ? std::string() : joinedKey(end)};
    first();
}

void Cursor::cancelRange() {
    requireBrowsing();
    // Dropping the range does not move the cursor.
    m_range.reset();
}

} // namespace dbase
