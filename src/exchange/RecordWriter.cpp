/*
 * Writes imported records through a dbase cursor and offers their values to lookup lists.
 * LookupAdditions reads the items of each field's list once, case-folded, and then appends only
 * values it has not seen. RecordWriter::write appends, fills and posts one record: a column that
 * refuses its value is cleared, and any other table error cancels the record. Values reach the
 * lookups only once the record is stored. storeRecord turns each Outcome into ImportTally counts,
 * and finishImport flushes the cursor at the end and tells the user when that fails.
 */
#include "RecordWriter.h"

#include "ImportTally.h"
#include "LookupList.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"

namespace exchange {

// Only fields with a list table get an entry, keyed by column; when two fields name one column,
// emplace keeps the first.
LookupAdditions::LookupAdditions(const std::filesystem::path& databaseDirectory,
                                 const std::vector<ExchangeField>& fields)
    : m_directory(databaseDirectory) {
    for (const ExchangeField& field : fields) {
        if (field.listTable.empty())
            continue;
        List list{field.listTable, {}};
        for (const QString& item : lookup::LookupList(m_directory, field.listTable).loadItems())
            list.known.insert(item.toCaseFolded());
        m_lists.emplace(field.column, std::move(list));
    }
}

void LookupAdditions::add(int column, const std::string& value) {
    const auto found = m_lists.find(column);
    if (found == m_lists.end())
        return;
    // The value as the record holds it: a character column keeps no trailing blanks.
    const std::size_t end = value.find_last_not_of(' ');
    // An empty or all-blank value never joins a list; "Red  " is offered as "Red".
    if (end == std::string::npos)
        return;
    List& list = found->second;
    const QString text = platform::cp1252::toUnicode(std::string_view(value).substr(0, end + 1));
    const QString folded = text.toCaseFolded();
    // Folding makes "RED" a known value once "red" is in the list.
    if (list.known.contains(folded))
        return;
    // A list that refuses the value is asked again only for another value.
    list.known.insert(folded);
    lookup::LookupList(m_directory, list.table).append(text);
}

RecordWriter::RecordWriter(dbase::Cursor& records, const std::vector<ExchangeField>& fields,
                           const std::filesystem::path& databaseDirectory)
    : m_records(records), m_lookups(databaseDirectory, fields) {}

RecordWriter::Outcome RecordWriter::write(const std::vector<ColumnValue>& values) {
    Outcome outcome;
    try {
        m_records.append();
        for (const ColumnValue& value : values) {
            try {
                m_records.setText(value.column, value.text);
            } catch (const dbase::DbError& error) {
                // Only a value its column cannot take is tolerated; any other error goes to the
                // outer handler and refuses the whole record.
                if (error.kind() != dbase::ErrorKind::InvalidRequest)
                    throw;
                m_records.clear(value.column);
                ++outcome.unconverted;
            }
        }
        m_records.post();
    } catch (const dbase::DbError& error) {
        // The error may come from append or post, so the record is cancelled only while the cursor
        // still edits it.
        if (m_records.isEditing())
            m_records.cancel();
        outcome.refusal = error.what();
        return outcome;
    }
    outcome.stored = true;
    for (const ColumnValue& value : values)
        m_lookups.add(value.column, value.text);
    return outcome;
}

void RecordWriter::finish() {
    m_records.flush();
}

void storeRecord(RecordWriter& writer, const std::vector<ColumnValue>& values, long number,
                 ImportTally& tally) {
    const RecordWriter::Outcome outcome = writer.write(values);
    // Each refused value counts once: two values left empty give two countUnconverted calls for
    // the same number.
    for (int i = 0; i < outcome.unconverted; ++i)
        tally.countUnconverted(number);
    if (outcome.stored)
        tally.countImported();
    else
        tally.countRefused(number, outcome.refusal);
}

bool finishImport(RecordWriter& writer) {
    try {
        writer.finish();
        return true;
    } catch (const dbase::DbError& error) {
        platform::error(QString("The imported records could not be written to the disk.\r") +
                        QString::fromStdString(error.what()));
        return false;
    }
}

} // namespace exchange
