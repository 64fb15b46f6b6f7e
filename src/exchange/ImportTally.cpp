/*
 * Counts what happened to each record of an import and turns the counts into the message the user
 * sees. Each kind of problem keeps its total and the first few record numbers, and refusals also
 * keep the first reason. reportImport shows the message as information when the import was clean
 * and no trouble was passed, and as a warning otherwise.
 */
#include "ImportTally.h"

#include "platform/Cp1252.h"
#include "platform/Messages.h"

#include <QStringList>

namespace exchange {
namespace {

constexpr std::size_t kListedRecords = 5;

// For example, counted(1, "record", "records") gives "1 record" and counted(3, ...) gives "3
// records".
QString counted(long count, const char* one, const char* many) {
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

void ImportTally::Problem::add(long record) {
    ++count;
    // Up to six numbers are kept, one more than are listed, so recordList can tell that more
    // followed; a record that adds the same problem twice in a row is kept once.
    if (records.size() <= kListedRecords && (records.empty() || records.back() != record))
        records.push_back(record);
}

QString ImportTally::Problem::recordList() const {
    QStringList numbers;
    for (std::size_t i = 0; i < records.size() && i < kListedRecords; ++i)
        numbers << QString::number(records[i]);
    QString list = numbers.join(", ");
    if (records.size() > kListedRecords)
        list += ", ...";
    // With records 2, 4, 7, 9, 11 and 13 kept, this gives "records 2, 4, 7, 9, 11, ...".
    return (records.size() == 1 ? "record " : "records ") + list;
}

void ImportTally::countRefused(long record, const std::string& reason) {
    // Only the reason for the first refusal is kept for the message.
    if (m_refused.count == 0)
        m_firstRefusal = reason;
    m_refused.add(record);
}

void ImportTally::countUnconverted(long record) {
    m_unconverted.add(record);
}

void ImportTally::countCut(long record) {
    m_cut.add(record);
}

void ImportTally::countBrokenLines(long record) {
    m_brokenLines.add(record);
}

bool ImportTally::clean() const {
    // An import that read no record is never clean.
    return m_read > 0 && m_imported == m_read && m_unconverted.count == 0 && m_cut.count == 0 &&
           m_brokenLines.count == 0 && m_replacedCharacters == 0;
}

QString ImportTally::message() const {
    if (clean())
        return "Data Imported Successfully!!!";
    if (m_read == 0)
        return "The file holds no records: nothing was imported.";
    QStringList lines;
    lines
        << QString("Imported %1 of %2.").arg(m_imported).arg(counted(m_read, "record", "records"));
    if (m_refused.count > 0)
        lines << QString("%1 refused by the database (%2): %3")
                     .arg(counted(m_refused.count, "record was", "records were"),
                          m_refused.recordList(), platform::cp1252::toUnicode(m_firstRefusal));
    if (m_unconverted.count > 0)
        lines << QString("%1 not be read as a number or a date of the field's format and "
                         "left empty (%2).")
                     .arg(counted(m_unconverted.count, "value could", "values could"),
                          m_unconverted.recordList());
    if (m_cut.count > 0)
        lines << QString("%1 longer than its field and cut to fit (%2).")
                     .arg(counted(m_cut.count, "value was", "values were"), m_cut.recordList());
    if (m_brokenLines.count > 0)
        lines << QString("%1 lines longer than 255 characters, broken at a space (%2).")
                     .arg(counted(m_brokenLines.count, "memo had", "memos had"),
                          m_brokenLines.recordList());
    if (m_replacedCharacters > 0)
        lines << QString("%1 that Windows-1252 cannot hold %2 replaced by \"?\".")
                     .arg(counted(static_cast<long>(m_replacedCharacters), "character",
                                  "characters"),
                          m_replacedCharacters == 1 ? "was" : "were");
    // Lines are joined with a bare CR.
    return lines.join('\r');
}

void reportImport(const ImportTally& tally, const QString& trouble) {
    // Any trouble text goes before the tally, so the counts still show when the import ended
    // early.
    if (trouble.isEmpty() && tally.clean())
        platform::information(tally.message());
    else if (trouble.isEmpty())
        platform::warning(tally.message());
    else
        platform::warning(trouble + "\r" + tally.message());
}

} // namespace exchange
