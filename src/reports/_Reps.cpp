/*
 * Reads and writes report definitions in the settings stream format: each record is a fixed run of
 * values followed by a list of field entries, and the template file is one list of such records.
 * The current definition lives in its own file and in one static record shared by the whole
 * program, while the templates live in another file held by the template list. The entry accessors
 * check the index and answer zero or false rather than failing.
 */
#include "_Reps.h"

#include "SettingsFile.h"
#include "SettingsStream.h"

#include <QStringList>

namespace {

// Field entries are stored with an offset, and in-line ones with a further one, so that no
// word of the list starts with the list's end byte.
constexpr int kStoredOffset = 20;
// An in-line entry stores its field index plus both offsets: field 3 in-line is written as 3 + 100
// + 20 = 123, and on reading 123 - 20 = 103 is at least 100, so it comes back as field 3 in-line.
constexpr int kInLineOffset = 100;

void readEntries(StreamReader& reader, QList<TReportField>& entries) {
    reader.BeginList();
    while (!reader.IsEndOfList()) {
        // The raw word is made unsigned before the offset is taken off, so a stored word above
        // 32767 reads as a large positive number and not a negative one.
        const int first = static_cast<std::uint16_t>(reader.readRawInt16()) - kStoredOffset;
        // The width also carries the offset: a stored 170 reads back as 150, that is 1.5 units.
        const auto width = static_cast<std::uint16_t>(reader.readRawInt16() - kStoredOffset);
        const bool inLine = first >= kInLineOffset;
        entries.append({inLine ? first - kInLineOffset : first, inLine, width});
    }
    reader.EndList();
}

void writeEntries(StreamWriter& writer, const QList<TReportField>& entries) {
    writer.BeginList();
    for (const TReportField& entry : entries) {
        const int first = entry.fieldIndex + (entry.inLine ? kInLineOffset : 0) + kStoredOffset;
        writer.writeRawInt16(static_cast<std::int16_t>(first));
        writer.writeRawInt16(static_cast<std::int16_t>(entry.width + kStoredOffset));
    }
    writer.EndList();
}

} // namespace

TReportRec::TReportRec(const QString& name) : name(name) {}

// Reads in exactly the order WriteData writes; a change to either one must be made to both, or
// every saved file is misread from that value on.
void TReportRec::ReadData(StreamReader& reader) {
    name = reader.readShortString();
    fieldNames = reader.readRawInt32();
    layout = reader.readRawInt32();
    grid = reader.readRawInt32();
    totals = reader.readRawInt32();
    reserved = reader.readShortString();
    fontName = reader.readShortString();
    fontStyle = reader.readRawUInt8();
    fontSize = reader.readRawInt32();
    leftMargin = reader.readShortString();
    rightMargin = reader.readShortString();
    topMargin = reader.readShortString();
    bottomMargin = reader.readShortString();
    pageHeight = reader.readShortString();
    pageWidth = reader.readShortString();
    pageSize = reader.readRawInt32();
    orientation = reader.readRawInt32();
    title = reader.readShortString();
    titleOption = reader.readRawInt32();
    pageNumbers = reader.readRawInt32();
    unit = reader.readRawUInt8();
    fontColor = reader.readRawInt32();
    // Appends to the entries already held; LoadCurrent clears them first, and LoadReports reads
    // into a fresh record.
    readEntries(reader, m_entries);
}

void TReportRec::WriteData(StreamWriter& writer) const {
    writer.writeShortString(name);
    writer.writeRawInt32(fieldNames);
    writer.writeRawInt32(layout);
    writer.writeRawInt32(grid);
    writer.writeRawInt32(totals);
    writer.writeShortString(reserved);
    writer.writeShortString(fontName);
    writer.writeRawUInt8(fontStyle);
    writer.writeRawInt32(fontSize);
    writer.writeShortString(leftMargin);
    writer.writeShortString(rightMargin);
    writer.writeShortString(topMargin);
    writer.writeShortString(bottomMargin);
    writer.writeShortString(pageHeight);
    writer.writeShortString(pageWidth);
    writer.writeRawInt32(pageSize);
    writer.writeRawInt32(orientation);
    writer.writeShortString(title);
    writer.writeRawInt32(titleOption);
    writer.writeRawInt32(pageNumbers);
    writer.writeRawUInt8(unit);
    writer.writeRawInt32(fontColor);
    writeEntries(writer, m_entries);
}

// Entries added here are never in-line, and the width is cut to 16 bits.
void TReportRec::add(int fieldIndex, int width) {
    m_entries.append({fieldIndex, false, static_cast<std::uint16_t>(width)});
}

int TReportRec::fieldIndex(int entry) const {
    return entry >= 0 && entry < count() ? m_entries[entry].fieldIndex : 0;
}

int TReportRec::width(int entry) const {
    return entry >= 0 && entry < count() ? m_entries[entry].width : 0;
}

bool TReportRec::isInLine(int entry) const {
    return entry >= 0 && entry < count() && m_entries[entry].inLine;
}

void TReportRec::setInLine(int entry, bool inLine) {
    if (entry >= 0 && entry < count())
        m_entries[entry].inLine = inLine;
}

// The entries are cleared first because reading appends to them; without this, loading twice would
// leave every entry doubled.
void TReportRec::LoadCurrent(const QString& settingsDirectory) {
    clearEntries();
    readStreamFile(settingsFilePath(settingsDirectory, CurrentFileName),
                   [this](StreamReader& reader) { ReadData(reader); });
}

// The whole record is built in memory, then written to the file in one call; the result is that
// call's success.
bool TReportRec::SaveCurrent(const QString& settingsDirectory) const {
    StreamWriter writer;
    WriteData(writer);
    return writeWholeFile(settingsFilePath(settingsDirectory, CurrentFileName), writer.bytes());
}

// The old list is dropped before anything is read, so Missing leaves it empty and Damaged leaves
// only what was read.
TReportList::LoadResult TReportList::LoadReports(const QString& settingsDirectory) {
    m_reports.clear();
    const auto bytes = readWholeFile(settingsFilePath(settingsDirectory, FileName));
    if (!bytes)
        return LoadResult::Missing;
    StreamReader reader(*bytes);
    try {
        reader.BeginList();
        while (!reader.IsEndOfList()) {
            // A template is kept only when it was read whole.
            TReportRec report;
            report.ReadData(reader);
            m_reports.push_back(report);
        }
        reader.EndList();
    } catch (const StreamReadError&) {
        return LoadResult::Damaged;
    }
    return LoadResult::Read;
}

// Every template goes between one list's begin and end marks, the shape LoadReports reads back.
bool TReportList::SaveReports(const QString& settingsDirectory) const {
    StreamWriter writer;
    writer.BeginList();
    for (const TReportRec& report : m_reports)
        report.WriteData(writer);
    writer.EndList();
    return writeWholeFile(settingsFilePath(settingsDirectory, FileName), writer.bytes());
}

int TReportList::FindByName(const QString& name) const {
    for (int i = 0; i < count(); ++i)
        if (m_reports[i].name == name)
            return i;
    return -1;
}

void TReportList::DeleteAt(int index) {
    if (index >= 0 && index < count())
        m_reports.erase(m_reports.begin() + index);
}

QStringList TReportList::names() const {
    QStringList names;
    for (const TReportRec& report : m_reports)
        names << report.name;
    return names;
}

// A function-local static, made on the first call; every caller gets this same record, so loads
// and edits anywhere act on it.
TReportRec& currentReport() {
    static TReportRec report;
    return report;
}
