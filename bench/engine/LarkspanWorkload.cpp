/*
 * Runs the benchmark workload on the table engine through cursors. create builds the table with
 * two tags, and append writes records through a cursor opened in the configured mode. The scan,
 * seek and range counts share one lazily opened cursor that follows the NAME tag. Every operation
 * that rewrites the table or its tags first closes that cursor and works through a short-lived
 * cursor of its own. The next read then opens the shared cursor again. The RECNO, ITEMNAME and
 * COST column positions are looked up once, in the constructor.
 */
#include "LarkspanWorkload.h"

#include "dbase/TableOps.h"

namespace bench {
namespace {

constexpr const char* kNameTag = "NAME";
constexpr const char* kNameTagCopy = "NAMECOPY";
// This matches SQLite's upper(ITEMNAME) index, so both stores order and seek by the same key.
constexpr const char* kNameExpression = "UPPER(ITEMNAME)";

// A monostate value writes nothing, so that field is left as the fresh append made it.
void setField(dbase::Cursor& cursor, int column, const FieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        cursor.setText(column, *text);
    else if (const auto* number = std::get_if<double>(&value))
        cursor.setNumber(column, *number);
}

} // namespace

LarkspanWorkload::LarkspanWorkload(std::filesystem::path directory, std::string fileName,
                                   std::vector<dbase::ColumnDef> columns,
                                   dbase::OpenMode appendMode)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)),
      m_columns(std::move(columns)), m_appendMode(appendMode),
      m_recnoColumn(dbase::findColumn(m_columns, "RECNO")),
      m_nameColumn(dbase::findColumn(m_columns, "ITEMNAME")),
      m_costColumn(dbase::findColumn(m_columns, "COST")) {}

dbase::Cursor& LarkspanWorkload::reader() {
    if (!m_reader) {
        m_reader = std::make_unique<dbase::Cursor>(m_directory, m_fileName);
        // The tag is chosen before the cursor opens, so first/next, findKey and setRange all
        // follow the upper-case name order.
        m_reader->setActiveTag(kNameTag);
        m_reader->open(dbase::OpenMode::Shared);
    }
    return *m_reader;
}

void LarkspanWorkload::create() {
    closeReader();
    dbase::createTable(m_directory, m_fileName, m_columns, true);
    dbase::Cursor cursor(m_directory, m_fileName);
    cursor.open(dbase::OpenMode::Exclusive);
    cursor.addTag(kNameTag, kNameExpression, false);
    // The second tag means each append updates two indexes, as SQLite's table does with its two.
    cursor.addTag("COST", "STR(COST, 20, 4)", false);
}

void LarkspanWorkload::append(const std::vector<SampleRecord>& records) {
    closeReader();
    dbase::Cursor cursor(m_directory, m_fileName);
    cursor.open(m_appendMode);
    for (const SampleRecord& record : records) {
        cursor.append();
        // The record's positions are the layout's column numbers, because SampleInventory fills
        // records in layout order.
        for (std::size_t column = 0; column < record.size(); ++column)
            setField(cursor, static_cast<int>(column), record[column]);
        cursor.post();
    }
}

void LarkspanWorkload::addNameTagCopy() {
    closeReader();
    dbase::Cursor cursor(m_directory, m_fileName);
    cursor.open(dbase::OpenMode::Exclusive);
    cursor.addTag(kNameTagCopy, kNameExpression, false);
}

void LarkspanWorkload::dropNameTagCopy() {
    closeReader();
    dbase::Cursor cursor(m_directory, m_fileName);
    cursor.open(dbase::OpenMode::Exclusive);
    cursor.deleteTag(kNameTagCopy);
}

ScanResult LarkspanWorkload::scanByName() {
    dbase::Cursor& cursor = reader();
    ScanResult result;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        result.add(cursor.number(m_recnoColumn), cursor.text(m_nameColumn).size(),
                   cursor.number(m_costColumn));
    return result;
}

std::uint64_t LarkspanWorkload::seek(const std::vector<std::string>& upperNames) {
    dbase::Cursor& cursor = reader();
    std::uint64_t sum = 0;
    for (const std::string& name : upperNames)
        if (cursor.findKey({name}))
            sum += static_cast<std::uint64_t>(cursor.number(m_recnoColumn));
    return sum;
}

std::vector<std::uint64_t> LarkspanWorkload::countLetterRanges() {
    dbase::Cursor& cursor = reader();
    std::vector<std::uint64_t> counts;
    for (const LetterRange& range : letterRanges()) {
        // Each range limits the cursor to one letter's names, and recordCount counts the records
        // inside it.
        cursor.setRange({range.start}, {range.end});
        counts.push_back(cursor.recordCount());
    }
    // The range is cancelled so later scans and seeks see the whole table again.
    cursor.cancelRange();
    return counts;
}

} // namespace bench
