/*
 * Moves records between the record store and dBASE tables in the exchange directory. Both
 * directions first turn the typed name into a table name. A missing name, or a table that cannot
 * be made or opened, is shown to the user and answers false. Export creates a table in the record
 * table's layout and copies column by column while forEachExportRecord walks the records. Import
 * reads each record's user columns with readValues and hands them to storeRecord through the
 * RecordWriter, counting everything in an ImportTally that reportImport shows at the end.
 */
#include "DbfExchange.h"

#include "ExchangeProgress.h"
#include "ExportRecords.h"
#include "FieldValues.h"
#include "ImportTally.h"
#include "RecordStore.h"
#include "RecordWriter.h"
#include "SettingsFile.h"
#include "TemplateLayout.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/TableOps.h"
#include "platform/Messages.h"

#include <QDir>

namespace exchange {
namespace {

const char* const kDirectoryName = "EXPIMP";
const char* const kCannotCreate = "Could Not Create A File For Export!!!";
const char* const kCannotOpen = "File Could Not Be Open!!!";

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// The path as shown to the user, with the platform's separators.
QString tablePath(const QString& directory, const std::string& name) {
    return QDir::toNativeSeparators(joinPath(directory, QString::fromStdString(name)));
}

// The user columns of the table's record, made to fit the record table's; false, with the
// record counted as refused, when the record cannot be read.
bool readValues(const dbase::Cursor& table, const std::vector<dbase::ColumnDef>& targetColumns,
                int columns, long number, std::vector<ColumnValue>& values, ImportTally& tally) {
    // Columns match by position up to `columns`, which callers cap at both tables' counts. A
    // longer character value is cut and counted: "ABCDEFGHIJ" in a width-8 column keeps
    // "ABCDEFGH". A read error refuses the whole record, leaving `values` partly filled, and the
    // caller then skips it.
    values.clear();
    try {
        for (int column = store::kFirstUserColumn; column < columns; ++column) {
            ColumnValue value{column, table.text(column)};
            const dbase::ColumnDef& def = targetColumns[static_cast<std::size_t>(column)];
            if (def.kind == dbase::ColumnKind::Character &&
                value.text.size() > static_cast<std::size_t>(def.width)) {
                value.text.resize(static_cast<std::size_t>(def.width));
                tally.countCut(number);
            }
            values.push_back(std::move(value));
        }
        return true;
    } catch (const dbase::DbError& error) {
        tally.countRefused(number, error.what());
        return false;
    }
}

} // namespace

QString exchangeDirectory(const QString& settingsDirectory) {
    const QString directory = settingsFilePath(settingsDirectory, kDirectoryName);
    // A directory that cannot be made shows itself when its table cannot be.
    QDir().mkpath(directory);
    return directory;
}

std::optional<std::string> exchangeTableName(const QString& typed) {
    // Everything from the first dot on is dropped: "old.list.txt" gives "OLD.DBF". A name starting
    // with a dot leaves nothing and is refused.
    const QString base = typed.section('.', 0, 0).trimmed();
    if (base.isEmpty())
        return std::nullopt;
    for (const QChar ch : base)
        if (ch == '/' || ch == '\\' || ch == '*' || ch == '?' || ch.unicode() < ' ')
            return std::nullopt;
    return (base.toUpper() + ".DBF").toStdString();
}

bool ExportToDbf(store::RecordStore& store, const QString& settingsDirectory,
                 const QString& typedName, ExchangeProgress& progress) {
    // The directory is made before the name is checked, so it exists even when the export is
    // refused.
    const QString directory = exchangeDirectory(settingsDirectory);
    const auto name = exchangeTableName(typedName);
    if (!name) {
        platform::error(kCannotCreate);
        return false;
    }
    const std::filesystem::path target = fsPath(directory);
    if (dbase::tableExists(target, *name)) {
        // Declining the overwrite is reported with the same message as a failed creation.
        if (!platform::confirm("File Already Exists!!! Do you want to Overwrite it?",
                               platform::MessageKind::Warning)) {
            platform::error(kCannotCreate);
            return false;
        }
    }
    dbase::Cursor table(target, *name);
    // Any database error while creating or opening the table means nothing was exported.
    try {
        store.CreateFromTemplate(target, *name, true);
        table.open(dbase::OpenMode::Shared);
    } catch (const dbase::DbError&) {
        platform::error(kCannotCreate);
        return false;
    }
    dbase::Cursor& browse = store.browse();
    // Columns are copied by position up to the smaller count; extra columns on either side are
    // left out.
    const int columns = std::min(table.columnCount(), browse.columnCount());
    long number = 0;
    try {
        forEachExportRecord(store, progress, "Exporting. Please Wait...",
                            [&](dbase::Cursor& record) {
                                // `number` is counted before the append, so an error while writing
                                // the third record reports 3.
                                ++number;
                                table.append();
                                for (int column = 0; column < columns; ++column)
                                    table.assign(column, record, column);
                                table.post();
                                return true;
                            });
        table.close();
    } catch (const dbase::DbError& error) {
        // The table is closed even on an error, and the partly written table stays on disk, as the
        // message says.
        table.close();
        platform::error(
            QString("The export stopped at record %1: %2\r%3 is not complete.")
                .arg(number)
                .arg(QString::fromStdString(error.what()), tablePath(directory, *name)));
        return false;
    }
    platform::information("Data Exported Successfully to: \r" + tablePath(directory, *name));
    return true;
}

bool ImportFromDbf(store::RecordStore& store, const QString& settingsDirectory,
                   const QString& typedName, RecordWriter& writer, ExchangeProgress& progress) {
    const QString shownDirectory = exchangeDirectory(settingsDirectory);
    const std::filesystem::path directory = fsPath(shownDirectory);
    const auto name = exchangeTableName(typedName);
    // A missing table is reported the same way as one that will not open.
    if (!name || !dbase::tableExists(directory, *name)) {
        platform::error(kCannotOpen);
        return false;
    }
    dbase::Cursor table(directory, *name);
    try {
        table.open(dbase::OpenMode::Shared);
    } catch (const dbase::DbError&) {
        platform::error(kCannotOpen);
        return false;
    }
    const std::vector<dbase::ColumnDef>& targetColumns = store.browse().columns();
    // User columns beyond the shorter layout are ignored.
    const int columns = std::min(table.columnCount(), static_cast<int>(targetColumns.size()));
    ImportTally tally;
    std::vector<ColumnValue> values;
    QString trouble;
    try {
        progress.start("Importing. Please Wait...", table.recordCount(),
                       ExchangeProgress::Mode::Bar);
        const ProgressShown shown(progress);
        for (table.first(); !table.atEnd(); table.next()) {
            tally.countRead();
            // After countRead, read() is the 1-based number of this record, used in the tally's
            // messages.
            const long number = tally.read();
            if (readValues(table, targetColumns, columns, number, values, tally))
                storeRecord(writer, values, number, tally);
            progress.step();
        }
    } catch (const dbase::DbError& error) {
        trouble = "The table could not be read to its end: " + tablePath(shownDirectory, *name) +
                  "\r" + QString::fromStdString(error.what());
    }
    // When finishImport fails no report is shown, but the answer still says whether any record
    // came in.
    if (!finishImport(writer))
        return tally.imported() > 0;
    reportImport(tally, trouble);
    return tally.imported() > 0;
}

} // namespace exchange
