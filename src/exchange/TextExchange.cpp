/*
 * Moves records between the record store and delimited text files. Export takes the chosen fields
 * of each browse-set record through exportValue and TextLineWriter and gathers the lines in blocks
 * written to a QSaveFile. The file is committed only when no record was refused, no read failed
 * and every write succeeded. Import reads the file through TextFileInput, which feeds Windows-1252
 * bytes to a ByteSource, and lets TextImportParser split them into records. Each field goes
 * through importValue, each record is stored through storeRecord, and everything is counted in an
 * ImportTally before the user is told.
 */
#include "TextExchange.h"

#include "Charsets.h"
#include "ExchangeProgress.h"
#include "ExportRecords.h"
#include "FieldValues.h"
#include "ImportTally.h"
#include "RecordStore.h"
#include "RecordWriter.h"
#include "TemplateLayout.h"
#include "TextImportParser.h"
#include "TextLineWriter.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace exchange {
namespace {

// Export lines gather in one string until it reaches 65536 bytes, then go to the file in one
// write.
constexpr std::size_t kWriteBlock = 1 << 16;

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Columns keep their order in the options; a column with no field, or with a picture field, is
// dropped, so index i of the result, not of options.columns, matches field i of each line.
std::vector<const ExchangeField*> chosenFields(const std::vector<ExchangeField>& fields,
                                               const TextOptions& options) {
    std::vector<const ExchangeField*> chosen;
    for (int column : options.columns)
        if (const ExchangeField* field = fieldOfColumn(fields, column);
            field && field->kind != ValueKind::Picture)
            chosen.push_back(field);
    return chosen;
}

// An unreadable first user column yields an empty name, and the refusal message then names the
// record by number only.
QString recordName(const dbase::Cursor& record) {
    try {
        return platform::cp1252::toUnicode(record.text(store::kFirstUserColumn)).trimmed();
    } catch (const dbase::DbError&) {
        return {};
    }
}

QString refusalText(long number, const QString& name, const ExchangeField& field) {
    // Number 7 with the name Smith reads "record 7 (Smith)"; with no name it reads "record 7".
    const QString record = name.isEmpty() ? QString("record %1").arg(number)
                                          : QString("record %1 (%2)").arg(number).arg(name);
    return QString("Nothing was exported: the field \"%1\" of %2 holds the separator or a line "
                   "break, which would split the record when the file is read back.\r"
                   "Choose a delimiter (Quotes) and export again.")
        .arg(field.caption, record);
}

// The bytes of a text file as the tables hold them: Windows-1252, whether the file is written
// in it or in UTF-8.
class TextFileInput {
public:
    // A byte order mark overrides the chosen charset and is skipped, so the parser never sees it
    // as text.
    TextFileInput(QFile& file, Charset charset) : m_file(file) {
        if (m_file.peek(static_cast<qint64>(kUtf8ByteOrderMark.size())) ==
            QByteArray(kUtf8ByteOrderMark.data(), kUtf8ByteOrderMark.size())) {
            m_file.skip(static_cast<qint64>(kUtf8ByteOrderMark.size()));
            charset = Charset::Utf8;
        }
        m_utf8 = charset == Charset::Utf8;
    }

    ByteSource::Refill refill() {
        return [this](char* buffer, std::size_t capacity) { return read(buffer, capacity); };
    }
    bool failed() const { return m_failed; }
    std::size_t replacedCharacters() const { return m_decoder.replaced(); }

private:
    std::size_t read(char* buffer, std::size_t capacity) {
        if (!m_utf8)
            return readRaw(buffer, capacity);
        // ByteSource takes 0 as the end of the file, so a block that converts to no bytes at all
        // is followed by another read instead of being answered.
        for (;;) {
            // One byte of room: a character broken off at the end of the last block becomes
            // a "?" of its own.
            m_raw.resize(capacity - 1);
            const std::size_t count = readRaw(m_raw.data(), m_raw.size());
            m_converted.clear();
            if (count == 0)
                m_decoder.finish(m_converted);
            else
                m_decoder.convert(std::string_view(m_raw.data(), count), m_converted);
            if (!m_converted.empty() || count == 0) {
                std::memcpy(buffer, m_converted.data(), m_converted.size());
                return m_converted.size();
            }
        }
    }

    std::size_t readRaw(char* buffer, std::size_t capacity) {
        const qint64 count = m_file.read(buffer, static_cast<qint64>(capacity));
        // To the parser a read error looks like the end of the file; m_failed lets the import
        // report that the file was not read whole.
        if (count < 0) {
            m_failed = true;
            return 0;
        }
        return static_cast<std::size_t>(count);
    }

    QFile& m_file;
    bool m_utf8 = false;
    bool m_failed = false;
    Utf8ToCp1252 m_decoder;
    std::string m_raw;
    std::string m_converted;
};

} // namespace

bool ExportToText(store::RecordStore& store, const std::vector<ExchangeField>& fields,
                  const TextOptions& options, const QString& path, ExchangeProgress& progress) {
    const std::vector<const ExchangeField*> chosen = chosenFields(fields, options);
    if (!options.usable() || chosen.empty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        platform::error("Could not create the file: " + shownPath(path) + "\r" +
                        file.errorString());
        return false;
    }
    const bool utf8 = options.charset == Charset::Utf8;
    const TextLineWriter writer(options.separator, options.delimiter);
    const QChar dateSeparator = platform::locale().dateSeparator;
    // In UTF-8 the byte order mark opens the first block, so it goes out with the first write.
    std::string block(utf8 ? kUtf8ByteOrderMark : std::string_view());
    std::string line;
    std::vector<ExportValue> values;
    long number = 0;
    QString stopped;
    bool writeFailed = false;
    // Once a write fails, later calls skip the write by short-circuit and answer false; the check
    // after the loop then reports it.
    const auto writeBlock = [&] {
        writeFailed = writeFailed || file.write(block.data(), static_cast<qint64>(block.size())) !=
                                         static_cast<qint64>(block.size());
        block.clear();
        return !writeFailed;
    };
    try {
        forEachExportRecord(
            store, progress, "Exporting. Please Wait...", [&](dbase::Cursor& record) {
                // number counts the records begun, from 1, so the read error message names the
                // last record reached.
                ++number;
                values.clear();
                for (const ExchangeField* field : chosen)
                    values.push_back(exportValue(record, *field, dateSeparator));
                line.clear();
                // A refused record leaves line empty; the index is into chosen, which refusalText
                // uses for the field's caption.
                if (const auto bad = writer.append(values, line)) {
                    stopped = refusalText(number, recordName(record), *chosen[*bad]);
                    return false;
                }
                block += utf8 ? cp1252ToUtf8(line) : line;
                // The block is written only once it reaches kWriteBlock; a failed write makes the
                // callback answer false.
                return block.size() < kWriteBlock || writeBlock();
            });
    } catch (const dbase::DbError& error) {
        stopped = QString("Nothing was exported: record %1 could not be read.\r%2")
                      .arg(number)
                      .arg(QString::fromStdString(error.what()));
    }
    if (!stopped.isEmpty()) {
        // cancelWriting drops everything written, and the file at path stays as it was.
        file.cancelWriting();
        platform::error(stopped);
        return false;
    }
    // The last, partial block goes out before commit replaces the file at path.
    if (!writeBlock() || !file.commit()) {
        platform::error("Could not write the file: " + shownPath(path) + "\r" + file.errorString());
        return false;
    }
    platform::information("Data Exported Successfully to: \r" + shownPath(path));
    return true;
}

bool ImportFromText(const std::vector<ExchangeField>& fields, const TextOptions& options,
                    const QString& path, RecordWriter& writer, ExchangeProgress& progress) {
    const std::vector<const ExchangeField*> chosen = chosenFields(fields, options);
    if (!options.usable() || chosen.empty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::error("Could not open the file: " + shownPath(path) + "\r" + file.errorString());
        return false;
    }
    TextFileInput input(file, options.charset);
    ByteSource source(input.refill());
    // The parser's field i is chosen[i], so the memo flags follow the chosen order.
    std::vector<bool> memoFields;
    for (const ExchangeField* field : chosen)
        memoFields.push_back(field->kind == ValueKind::Memo);
    TextImportParser parser(source, memoFields, options.separator, options.delimiter);

    const QChar dateSeparator = platform::locale().dateSeparator;
    const QChar decimalSeparator = platform::locale().decimalSeparator;
    const QDate today = platform::currentClock().today();
    ImportTally tally;
    ReadRecord record;
    std::vector<ColumnValue> values;
    {
        progress.start("Importing. Please Wait...", 0, ExchangeProgress::Mode::Counter);
        // The block ends the life of shown before the writer is flushed and the result is
        // reported.
        const ProgressShown shown(progress);
        while (parser.next(record)) {
            tally.countRead();
            // Records are numbered from 1 as the parser hands them out; blank records it skips
            // take no number.
            const long number = tally.read();
            values.clear();
            // A record cut short by the end of the file has fewer fields than chosen, and only
            // those present get values.
            for (std::size_t i = 0; i < record.fields.size() && i < chosen.size(); ++i) {
                ImportedValue value = importValue(record.fields[i], *chosen[i], dateSeparator,
                                                  decimalSeparator, today);
                if (value.unconverted)
                    tally.countUnconverted(number);
                if (value.cut)
                    tally.countCut(number);
                if (value.linesBroken)
                    tally.countBrokenLines(number);
                values.push_back(std::move(value.value));
            }
            storeRecord(writer, values, number, tally);
            progress.step();
        }
    }
    // Counted once the whole file has been read, so replacements from every block are included.
    tally.countReplacedCharacters(input.replacedCharacters());
    // finishImport has already told the user about the failed flush, so no import report follows.
    if (!finishImport(writer))
        return tally.imported() > 0;
    if (input.failed())
        reportImport(tally, "Could not read the file to its end: " + shownPath(path) + "\r" +
                                file.errorString());
    else
        reportImport(tally);
    return tally.imported() > 0;
}

} // namespace exchange
