/*
 * Converts label definitions to and from the list-based settings stream and keeps the saved list
 * in the settings file. Field positions are held as entries of line × 100 + field index; fields()
 * and setFields() turn them into per-field in-line flags and back. The stream reader treats an
 * item whose first byte is 0 as the end of a list, so writing renumbers lines when a stored entry
 * would start with 0. Reading looks ahead on a second reader to accept older definitions that stop
 * before the page settings. currentLabel() is one static definition shared by every caller.
 */
#include "_Lbls.h"

#include "SettingsFile.h"
#include "SettingsStream.h"

namespace {

// Entries are stored with an offset; lines count in hundreds.
constexpr std::int32_t kStoredOffset = 20;
constexpr std::int32_t kLineStep = 100;

int lineOf(std::int32_t entry) {
    return entry / kLineStep;
}

int fieldOf(std::int32_t entry) {
    // The double modulo keeps the result in 0..99 for negative entries too: -3 gives (-3 + 100) %
    // 100 = 97.
    return ((entry % kLineStep) + kLineStep) % kLineStep;
}

// The list reader takes an item whose first byte is 0 for the end of the list.
bool endsListEarly(std::int32_t entry) {
    return ((entry + kStoredOffset) & 0xFF) == 0;
}

// Lines from 1 for groups of field indexes, skipping a line number that would give one of its
// entries a first byte of 0: only whether a line equals the one before it matters.
QList<std::int32_t> numberedLines(const QList<QList<int>>& groups) {
    QList<std::int32_t> entries;
    int line = 0;
    for (const QList<int>& group : groups) {
        bool readable = false;
        while (!readable) {
            ++line;
            readable = true;
            for (int field : group)
                readable = readable && !endsListEarly(line * kLineStep + field);
        }
        for (int field : group)
            entries << line * kLineStep + field;
    }
    return entries;
}

QList<QList<int>> lineGroups(const QList<std::int32_t>& entries) {
    QList<QList<int>> groups;
    for (int i = 0; i < entries.size(); ++i) {
        // A new group starts whenever the line differs from the entry before it, so the same line
        // number appearing again later, after another line, forms a separate group.
        if (i == 0 || lineOf(entries[i]) != lineOf(entries[i - 1]))
            groups.append(QList<int>());
        groups.last() << fieldOf(entries[i]);
    }
    return groups;
}

// The entries as a reader will find them again: unchanged unless a line has to be renumbered.
QList<std::int32_t> readableEntries(const QList<std::int32_t>& entries) {
    // Renumbers every line from 1 as soon as one entry would end the list; otherwise the entries
    // are written unchanged, so reading them back gives the same list.
    for (std::int32_t entry : entries)
        if (endsListEarly(entry))
            return numberedLines(lineGroups(entries));
    return entries;
}

// A blank line of the header text is kept as one space: an empty short string is a 0 byte,
// which would end the list of lines.
QString readableLine(const QString& line) {
    return line.isEmpty() ? QString(" ") : line;
}

bool plausibleLaterFields(std::int32_t orientation, std::uint8_t unit, std::int32_t pageSize,
                          std::int32_t recordsPerLabel) {
    // Checks only the enumerated values and the records count; the two colours and the page width
    // and height are taken as they are.
    return (orientation == TLabelRec::Portrait || orientation == TLabelRec::Landscape) &&
           (unit == TLabelRec::Inches || unit == TLabelRec::Centimetres) && pageSize >= 0 &&
           pageSize <= TLabelRec::CustomPage && recordsPerLabel >= 1 &&
           recordsPerLabel <= TLabelRec::MaximumRecordsPerLabel;
}

} // namespace

TLabelRec::TLabelRec(const QString& name) : name(name) {}

QList<TLabelField> TLabelRec::fields() const {
    QList<TLabelField> fields;
    // The first entry is never in line. Entries 101, 102, 205 give {1, false}, {2, true}, {5,
    // false}.
    for (int i = 0; i < m_entries.size(); ++i)
        fields.append(
            {fieldOf(m_entries[i]), i > 0 && lineOf(m_entries[i]) == lineOf(m_entries[i - 1])});
    return fields;
}

void TLabelRec::setFields(const QList<TLabelField>& fields) {
    QList<QList<int>> groups;
    for (const TLabelField& field : fields) {
        // A first field marked in line still opens a group, because there is nothing before it to
        // join.
        if (!field.inLine || groups.isEmpty())
            groups.append(QList<int>());
        groups.last() << field.fieldIndex;
    }
    m_entries = numberedLines(groups);
}

void TLabelRec::ReadData(StreamReader& reader) {
    // The read order must match WriteData field for field; a StreamReadError thrown here passes up
    // to the caller.
    name = reader.readShortString();
    m_entries.clear();
    reader.BeginList();
    while (!reader.IsEndOfList())
        m_entries << reader.readRawInt32() - kStoredOffset;
    reader.EndList();
    labelType = reader.readRawInt32();
    shape = reader.readRawInt32();
    stockName = reader.readShortString();
    labelWidth = reader.readShortString();
    labelHeight = reader.readShortString();
    horizontalPitch = reader.readShortString();
    verticalPitch = reader.readShortString();
    leftOffset = reader.readShortString();
    topOffset = reader.readShortString();
    across = reader.readShortString();
    down = reader.readShortString();
    firstLabel = reader.readShortString();
    bodyLeft = reader.readShortString();
    bodyTop = reader.readShortString();
    bodyFontName = reader.readShortString();
    bodyFontStyle = reader.readRawUInt8();
    bodyFontSize = reader.readRawInt32();
    headerLines.clear();
    reader.BeginList();
    while (!reader.IsEndOfList())
        headerLines << reader.readShortString();
    reader.EndList();
    headerLeft = reader.readShortString();
    headerTop = reader.readShortString();
    headerFontName = reader.readShortString();
    headerFontStyle = reader.readRawUInt8();
    headerFontSize = reader.readRawInt32();
    logoFile = reader.readShortString();
    logoLeft = reader.readShortString();
    logoTop = reader.readShortString();

    // Files written before the page settings existed end a definition here: what follows is
    // the next definition or the end of the list, which reads as values no definition has.
    StreamReader later = reader;
    try {
        const std::int32_t laterOrientation = later.readRawInt32();
        const std::uint8_t laterUnit = later.readRawUInt8();
        const std::int32_t laterHeaderColor = later.readRawInt32();
        const std::int32_t laterBodyColor = later.readRawInt32();
        const QString laterPageWidth = later.readShortString();
        const QString laterPageHeight = later.readShortString();
        const std::int32_t laterPageSize = later.readRawInt32();
        const std::int32_t laterRecords = later.readRawInt32();
        // On implausible values the page fields keep whatever the record already held; in
        // LoadLabels that is a new record, so they keep their defaults.
        if (!plausibleLaterFields(laterOrientation, laterUnit, laterPageSize, laterRecords))
            return;
        orientation = laterOrientation;
        unit = laterUnit;
        headerFontColor = laterHeaderColor;
        bodyFontColor = laterBodyColor;
        pageWidth = laterPageWidth;
        pageHeight = laterPageHeight;
        pageSize = laterPageSize;
        recordsPerLabel = laterRecords;
        reader = later;
    } catch (const StreamReadError&) {
        // Too short for the page settings: an older definition at the end of the data.
    }
}

bool TLabelRec::WriteData(StreamWriter& writer) const {
    // Builds the record in its own writer, so nothing reaches `writer` unless every list item can
    // be read back.
    StreamWriter record;
    // Written as an item so that its readability is checked and folded into `readable`.
    bool readable = record.writeItem([this](StreamWriter& out) { out.writeShortString(name); });
    record.BeginList();
    // Entries go through readableEntries and then get the stored offset, which ReadData removes
    // again.
    for (std::int32_t entry : readableEntries(m_entries))
        readable &= record.writeItem(
            [entry](StreamWriter& out) { out.writeRawInt32(entry + kStoredOffset); });
    record.EndList();
    record.writeRawInt32(labelType);
    record.writeRawInt32(shape);
    for (const QString* text :
         {&stockName, &labelWidth, &labelHeight, &horizontalPitch, &verticalPitch, &leftOffset,
          &topOffset, &across, &down, &firstLabel, &bodyLeft, &bodyTop, &bodyFontName})
        record.writeShortString(*text);
    record.writeRawUInt8(bodyFontStyle);
    record.writeRawInt32(bodyFontSize);
    record.BeginList();
    // Blank lines become one space, so a blank line reads back as " ".
    for (const QString& line : headerLines)
        readable &= record.writeItem(
            [&line](StreamWriter& out) { out.writeShortString(readableLine(line)); });
    record.EndList();
    for (const QString* text : {&headerLeft, &headerTop, &headerFontName})
        record.writeShortString(*text);
    record.writeRawUInt8(headerFontStyle);
    record.writeRawInt32(headerFontSize);
    for (const QString* text : {&logoFile, &logoLeft, &logoTop})
        record.writeShortString(*text);
    // The page settings must stay last: ReadData's look-ahead depends on them following the logo
    // fields.
    record.writeRawInt32(orientation);
    record.writeRawUInt8(unit);
    record.writeRawInt32(headerFontColor);
    record.writeRawInt32(bodyFontColor);
    record.writeShortString(pageWidth);
    record.writeShortString(pageHeight);
    record.writeRawInt32(pageSize);
    record.writeRawInt32(recordsPerLabel);
    if (readable)
        writer.writeRawBytes(record.bytes());
    return readable;
}

TLabelList::LoadResult TLabelList::LoadLabels(const QString& settingsDirectory) {
    // Cleared first, so a missing file leaves an empty list.
    m_labels.clear();
    const auto bytes = readWholeFile(settingsFilePath(settingsDirectory, FileName));
    if (!bytes)
        return LoadResult::Missing;
    StreamReader reader(*bytes);
    try {
        reader.BeginList();
        while (!reader.IsEndOfList()) {
            // A definition is kept only when it was read whole.
            TLabelRec label;
            label.ReadData(reader);
            // Appended only after ReadData returns; a definition that throws is dropped, while
            // those before it stay, with the result Damaged.
            m_labels.push_back(label);
        }
        reader.EndList();
    } catch (const StreamReadError&) {
        return LoadResult::Damaged;
    }
    return LoadResult::Read;
}

bool TLabelList::SaveLabels(const QString& settingsDirectory) const {
    StreamWriter writer;
    writer.BeginList();
    for (const TLabelRec& label : m_labels)
        if (!label.WriteData(writer))
            return false;
    writer.EndList();
    // The result is whether the whole file could be written.
    return writeWholeFile(settingsFilePath(settingsDirectory, FileName), writer.bytes());
}

int TLabelList::FindByName(const QString& name) const {
    // Linear scan for an exact match; with duplicate names the earliest one wins.
    for (int i = 0; i < count(); ++i)
        if (m_labels[i].name == name)
            return i;
    return -1;
}

void TLabelList::DeleteAt(int index) {
    if (index >= 0 && index < count())
        m_labels.erase(m_labels.begin() + index);
}

QStringList TLabelList::names() const {
    QStringList names;
    for (const TLabelRec& label : m_labels)
        names << label.name;
    return names;
}

TLabelRec& currentLabel() {
    // Created on first call with the default values and kept for the rest of the run.
    static TLabelRec label;
    return label;
}
