/*
 * A Qt table model over the record store's browse set. It reads rows lazily into a window of
 * kCachedRows cached texts, placing browse through m_position by row number. Every change goes
 * through one separate writer cursor: a row is locked with edit(), written by writeText, its
 * totals are recomputed, and then it is posted and flushed. A pending new row is an append held in
 * the writer until postNewRow or cancelNewRow. After a store, recount rereads the count and
 * rankOfRecord tells the view, through recordStored, where the record went. Read failures go out
 * as readFailed; write failures go to platform message boxes.
 */
#include "RecordTableModel.h"

#include "AmountText.h"
#include "DisplayFormat.h"
#include "Formula.h"
#include "ProductParameters.h"
#include "RecordList.h"
#include "RecordRank.h"
#include "RecordStore.h"
#include "_calced.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// This text replaces a cell whose read throws a DbError; a picture cell shows only kPictureText,
// never its bytes.
const QString kDamagedText = "<Damaged>";
const QString kPictureText = "(Picture)";

bool isBlockKind(FieldKind kind) {
    return kind == FieldKind::MultiLineText || kind == FieldKind::Picture;
}

bool isAmountKind(FieldKind kind) {
    return kind == FieldKind::Amount || kind == FieldKind::CalculatedAmount;
}

// A column the card has no editor for is read by what the table says it holds.
FieldKind kindOfColumn(const dbase::ColumnDef& column) {
    switch (column.kind) {
    case dbase::ColumnKind::Numeric:
    case dbase::ColumnKind::Float:
        return FieldKind::Amount;
    case dbase::ColumnKind::Date:
        return FieldKind::Date;
    case dbase::ColumnKind::Memo:
        return FieldKind::MultiLineText;
    case dbase::ColumnKind::Binary:
        return FieldKind::Picture;
    default:
        return FieldKind::Text;
    }
}

// An amount as the user may type it: digits, separators, a sign or brackets, blanks.
bool looksLikeAmount(const QString& text) {
    const platform::LocaleSettings& locale = platform::locale();
    for (const QChar ch : text) {
        const bool allowed = (ch >= '0' && ch <= '9') || ch == locale.decimalSeparator ||
                             ch == locale.thousandsSeparator || ch == '-' || ch == '+' ||
                             ch == '(' || ch == ')' || ch.isSpace();
        if (!allowed)
            return false;
    }
    // The character check alone would pass text such as "(1,2,3)"; amountTextConverts decides
    // whether the characters form an amount.
    return amountTextConverts(text);
}

QString datePattern(TDateEdit::Format format) {
    // Every '/' in the layout's pattern becomes the locale's date separator; the result is used
    // only in the invalid-date message.
    return DateLayout::fromCode(format).pattern().replace('/', platform::locale().dateSeparator);
}

// The memo's first line: the grid shows one line per record.
QString firstLine(const QString& text) {
    // This keeps the text before the first CR or LF, or the whole text when it has none.
    return text.section(QRegularExpression("[\\r\\n]"), 0, 0);
}

std::string memoToTable(const QString& text) {
    // CRLF is first folded to LF so that it is not doubled, then every LF becomes CRLF. For
    // example, "a\r\nb\nc" becomes "a\r\nb\r\nc", which is then encoded as cp1252.
    return platform::cp1252::fromUnicode(QString(text).replace("\r\n", "\n").replace("\n", "\r\n"));
}

} // namespace

// There is one TableField per card field, in field order; a field with no caption at its index
// gets an empty caption.
QList<TableField> tableFieldsOf(const FieldModel& fields, const QStringList& captions) {
    QList<TableField> result;
    for (int i = 0; i < fields.count(); ++i) {
        const FieldModel::Field& field = fields.field(i);
        TableField table;
        table.kind = field.kind;
        table.caption = captions.value(i);
        if (field.kind == FieldKind::Date)
            table.dateFormat = static_cast<const TDateEdit*>(field.editor)->dateFormat();
        if (field.kind == FieldKind::CalculatedAmount) {
            const auto* total = static_cast<const TCalcEdit*>(field.editor);
            table.formula = total->formula();
            table.decimals = total->decimals();
            for (int operand = 1; operand <= TCalcEdit::kOperandCount; ++operand) {
                const int index = fields.indexOfEditor(total->field(operand));
                // An operand editor that is not among the fields gives -1, which computeTotals
                // passes on as no value for that operand.
                table.operandColumns.at(operand - 1) = index < 0 ? -1 : FieldModel::columnOf(index);
            }
        }
        result << table;
    }
    return result;
}

RecordTableModel::RecordTableModel(store::RecordStore& store, QList<TableField> fields,
                                   int hiddenColumns, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_fields(std::move(fields)),
      m_hiddenColumns(hiddenColumns) {
    // All writes go through this cursor, never through browse. The store's hooks are attached to
    // it so that they cover its posts too.
    m_writer = m_store.createRecordCursor();
    m_store.attachHooks(*m_writer);
    m_count = countRecords();
}

RecordTableModel::~RecordTableModel() {
    // A DbError while closing is swallowed, since the destructor has no one to report it to.
    try {
        if (m_writer->isOpen())
            m_writer->close();
    } catch (const dbase::DbError&) {
        // Closing gives up any pending change; nothing is left to report to.
    }
}

void RecordTableModel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
}

int RecordTableModel::countRecords() const {
    try {
        // The count is capped at INT_MAX because Qt row numbers are int.
        return static_cast<int>(
            std::min<std::uint64_t>(store::RecordStore::RecordCount(m_store.browse()), INT_MAX));
    } catch (const dbase::DbError& error) {
        // The const method signals through const_cast, and after a failure the model shows no
        // records.
        emit const_cast<RecordTableModel*>(this)->readFailed(QString::fromStdString(error.what()));
        return 0;
    }
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // A pending new row is one extra row after the m_count records.
    return parent.isValid() ? 0 : m_count + (m_newRow ? 1 : 0);
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_store.browse().isOpen())
        return 0;
    // The leading hidden columns are not shown, and max keeps the count from going negative.
    return std::max(0, m_store.browse().columnCount() - m_hiddenColumns);
}

TableField RecordTableModel::field(int column) const {
    // A column past the card's fields gets only a kind, read from the table's column type, with no
    // caption, format or formula.
    if (column >= 0 && column < m_fields.size())
        return m_fields.at(column);
    TableField described;
    if (m_store.browse().isOpen() && tableColumn(column) < m_store.browse().columnCount())
        described.kind = kindOfColumn(m_store.browse().columns().at(tableColumn(column)));
    return described;
}

QString RecordTableModel::columnName(int column) const {
    if (!m_store.browse().isOpen() || tableColumn(column) >= m_store.browse().columnCount())
        return {};
    return QString::fromStdString(m_store.browse().columns().at(tableColumn(column)).name);
}

int RecordTableModel::textWidth(int column) const {
    if (!m_store.browse().isOpen() || tableColumn(column) >= m_store.browse().columnCount())
        return 0;
    const dbase::ColumnDef& def = m_store.browse().columns().at(tableColumn(column));
    // Only character columns have a width limit; writeText treats 0 as no limit.
    return def.kind == dbase::ColumnKind::Character ? def.width : 0;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columnName(section);
    // The tooltip shows the card's caption, for columns that have one.
    if (role == Qt::ToolTipRole && !field(section).caption.isEmpty())
        return field(section).caption;
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly && isEditableColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordTableModel::isEditableColumn(int column) const {
    // Memos and pictures are edited in the field editor; totals follow their operands.
    const FieldKind kind = field(column).kind;
    return !isBlockKind(kind) && kind != FieldKind::CalculatedAmount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Amounts and totals are right-aligned and everything else is left-aligned, on every row, the
    // new one included.
    if (role == Qt::TextAlignmentRole)
        return isAmountKind(field(index.column()).kind)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The new row is not in browse; its values come from the writer's pending append.
    if (index.row() == newRow())
        return cellText(*m_writer, index.column());
    const Row* row = rowAt(index.row());
    // rowAt may refill the cache; a row it cannot read shows blank.
    return row ? row->texts.value(index.column()) : QString();
}

QString RecordTableModel::cellText(const dbase::Cursor& cursor, int column) const {
    const int tableColumn = this->tableColumn(column);
    const TableField described = field(column);
    try {
        switch (described.kind) {
        case FieldKind::MultiLineText:
            return firstLine(platform::cp1252::toUnicode(cursor.text(tableColumn)));
        case FieldKind::Picture:
            return cursor.isEmpty(tableColumn) ? QString() : kPictureText;
        default: {
            ListColumn listed;
            listed.column = tableColumn;
            listed.kind = described.kind;
            listed.dateFormat = described.dateFormat;
            // All other kinds are formatted by RecordList's cell text, with the store's shown
            // decimals for the column.
            return RecordList::cellText(cursor, listed, m_store.shownDecimals(tableColumn));
        }
        }
    } catch (const dbase::DbError&) {
        return kDamagedText;
    }
}

RecordTableModel::Row RecordTableModel::readRow(const dbase::Cursor& cursor) const {
    Row row;
    row.record = cursor.recordNumber();
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column)
        row.texts << cellText(cursor, column);
    // This counts reads over the model's whole life; clearing the cache does not reset it.
    ++m_recordsRead;
    return row;
}

const RecordTableModel::Row* RecordTableModel::rowAt(int row) const {
    if (row < 0 || row >= m_count)
        return nullptr;
    // On a cache miss, a new window is read around the asked row.
    if (row < m_firstRow || row >= m_firstRow + static_cast<int>(m_rows.size()))
        fetchAround(row);
    const int offset = row - m_firstRow;
    // After a failed fetch the window may be empty or short, so the row is checked again before it
    // is returned.
    return offset >= 0 && offset < static_cast<int>(m_rows.size()) ? &m_rows[offset] : nullptr;
}

void RecordTableModel::fetchAround(int row) const {
    // Views ask for rows downwards from the top of the page; a quarter of the window above the
    // asked row keeps scrolling up by a few rows from reading the window again.
    const int first =
        std::max(0, std::min(row - kCachedRows / 4, m_count - static_cast<int>(kCachedRows)));
    clearCache();
    dbase::Cursor& browse = m_store.browse();
    if (!browse.isOpen())
        return;
    try {
        // m_position moves browse to row `first` within the m_count records.
        m_position.moveTo(browse, first, m_count);
        m_firstRow = first;
        for (int n = 0; n < kCachedRows && browse.hasRecord(); ++n) {
            m_rows.push_back(readRow(browse));
            browse.next();
        }
        // This remembers that browse now stands on the row just after the window, so a later move
        // can start from there.
        if (browse.hasRecord())
            m_position.note(browse, first + static_cast<int>(m_rows.size()), m_count);
    } catch (const dbase::DbError& error) {
        // After a failure the remembered place no longer holds. The error is reported once, until
        // refresh clears m_failureReported.
        m_position.forget();
        if (!m_failureReported) {
            m_failureReported = true;
            emit const_cast<RecordTableModel*>(this)->readFailed(
                QString::fromStdString(error.what()));
        }
    }
}

void RecordTableModel::clearCache() const {
    m_rows.clear();
    m_firstRow = 0;
}

// These are the status texts for each access state; ReadWrite leaves the switch and gets the final
// text.
QString RecordTableModel::accessText(RowAccess access) {
    switch (access) {
    case RowAccess::NewRecord:
        return "New Record";
    case RowAccess::ReadOnlyMode:
        return "Read Only Access";
    case RowAccess::RecordInUse:
        return "Read Only Access - Record In Use";
    case RowAccess::NoRecord:
        return {};
    case RowAccess::ReadWrite:
        break;
    }
    return "Read/Write Access";
}

// The checks go in order: pending new row, row out of range, read-only model, the row already
// locked. Otherwise the lock is probed by editing and at once cancelling the writer, so an InUse
// error means another user holds the record and any other error gives NoRecord.
RecordTableModel::RowAccess RecordTableModel::rowAccess(int row) {
    if (row == newRow())
        return RowAccess::NewRecord;
    if (row < 0 || row >= m_count)
        return RowAccess::NoRecord;
    if (m_readOnly)
        return RowAccess::ReadOnlyMode;
    if (row == m_editRow)
        return RowAccess::ReadWrite;
    if (m_writer->isOpen() && m_writer->isEditing())
        return RowAccess::ReadWrite; // the writer is busy with the new row; nothing to probe with
    try {
        if (!placeWriter(row))
            return RowAccess::NoRecord;
        m_writer->edit();
        m_writer->cancel();
        return RowAccess::ReadWrite;
    } catch (const dbase::DbError& error) {
        return error.kind() == dbase::ErrorKind::InUse ? RowAccess::RecordInUse
                                                       : RowAccess::NoRecord;
    }
}

// This opens the writer lazily in shared mode, moves browse to the row and puts the writer on the
// same record. It answers false when browse finds no record there.
bool RecordTableModel::placeWriter(int row) {
    if (!m_writer->isOpen())
        m_writer->open(dbase::OpenMode::Shared);
    dbase::Cursor& browse = m_store.browse();
    m_position.moveTo(browse, row, m_count);
    if (!browse.hasRecord())
        return false;
    m_writer->goToRecordOf(browse);
    return true;
}

// A row already locked answers true without locking again. A new lock holds the writer in edit
// until postWriter or endEdit.
bool RecordTableModel::lockWriter(int row) {
    if (row == m_editRow)
        return true;
    try {
        if (!placeWriter(row)) {
            platform::error("The record is no longer there: another user may have deleted it.");
            // The count is out of date once a record has gone, so the whole model is reset.
            refresh();
            return false;
        }
        m_writer->edit();
        m_editRow = row;
        return true;
    } catch (const dbase::DbError& error) {
        if (error.kind() == dbase::ErrorKind::InUse)
            platform::warning(accessText(RowAccess::RecordInUse) +
                              "\rAnother user is changing this record; try again later.");
        else
            platform::error("Could not Update the record!\r" +
                            QString::fromStdString(error.what()));
        return false;
    }
}

// The new row needs no lock. Moving to another row first posts a pending new row, refusing the
// edit if that fails, and releases the lock on any other row.
bool RecordTableModel::beginEdit(int row) {
    if (m_readOnly)
        return false;
    if (row == newRow())
        return true;
    if (m_newRow && !postNewRow())
        return false;
    if (m_editRow >= 0 && m_editRow != row)
        endEdit();
    return lockWriter(row);
}

void RecordTableModel::endEdit() {
    if (m_editRow < 0)
        return;
    // Cancelling drops any change to the writer's record that was not posted.
    m_editRow = -1;
    if (m_writer->isEditing())
        m_writer->cancel();
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edits of editable cells are taken; the write itself is done by storeText.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return storeText(index.row(), index.column(), value.toString());
}

std::optional<RecordTableModel::Refusal> RecordTableModel::writeText(int column,
                                                                     const QString& text) {
    const int tableColumn = this->tableColumn(column);
    const TableField described = field(column);
    // The column's name, in quotes, for the refusal messages.
    const QString name = "\"" + columnName(column) + "\"";
    switch (described.kind) {
    case FieldKind::CalculatedAmount:
        return Refusal{"The field " + name + " is a total: change the amounts it is made of."};
    case FieldKind::Picture:
        return Refusal{"The field " + name + " holds a picture: double click it to change it."};
    case FieldKind::MultiLineText:
        m_writer->setText(tableColumn, memoToTable(text));
        return std::nullopt;
    case FieldKind::Amount: {
        if (!looksLikeAmount(text))
            return Refusal{"\"" + text + "\" is not a number.\rThe field " + name +
                           " takes digits, a minus sign and the decimal separator \"" +
                           platform::locale().decimalSeparator + "\"."};
        // looksLikeAmount has already checked that the text converts, so this gives the amount to
        // store.
        const double amount = signedAmount(text);
        try {
            m_writer->setNumber(tableColumn, amount);
        } catch (const dbase::DbError& error) {
            // Only InvalidRequest means the amount does not fit; any other error goes on to the
            // caller's handler.
            if (error.kind() != dbase::ErrorKind::InvalidRequest)
                throw;
            return Refusal{"The amount " + text.trimmed() + " does not fit the field " + name +
                           "."};
        }
        return std::nullopt;
    }
    case FieldKind::Date: {
        const QString trimmed = text.trimmed();
        // This is the 1-based field number among the shown columns. For example, 2 hidden columns
        // and table column 4 give field 3.
        const int fieldNumber = tableColumn - m_hiddenColumns + 1;
        // A blank entry, or one holding only the layout's empty mask, counts as no date.
        if (trimmed.isEmpty() || trimmed == DateLayout::fromCode(described.dateFormat)
                                                .emptyMask(platform::locale().dateSeparator)) {
            // The product parameters may ask for today's date in that field instead of an empty
            // one; dates are stored as yyyyMMdd text.
            if (productParameters().todayWhenEmptyDateFields.test(fieldNumber))
                m_writer->setDate(
                    tableColumn,
                    platform::currentClock().today().toString("yyyyMMdd").toStdString());
            else
                m_writer->clear(tableColumn);
            return std::nullopt;
        }
        const auto date =
            DateLayout::fromCode(described.dateFormat)
                .read(trimmed, platform::locale().dateSeparator, platform::currentClock().today());
        if (!date)
            return Refusal{"Invalid Date!\r\"" + trimmed + "\" is not a date. Type the date as " +
                           datePattern(described.dateFormat) + " or leave the field empty."};
        m_writer->setDate(tableColumn, date->toString("yyyyMMdd").toStdString());
        return std::nullopt;
    }
    default: {
        const std::string bytes = platform::cp1252::fromUnicode(text);
        const int width = textWidth(column);
        // The limit counts cp1252 bytes. For example, width 10 and a text of 12 bytes are refused
        // with both numbers in the message.
        if (width > 0 && static_cast<int>(bytes.size()) > width)
            return Refusal{QString("The text is too long for the field %1: it holds at most %2 "
                                   "characters, the text has %3.")
                               .arg(name)
                               .arg(width)
                               .arg(bytes.size())};
        m_writer->setText(tableColumn, bytes);
        return std::nullopt;
    }
    }
}

// The operands are read from the writer, so this must run after writeText has set the new value.
// Each total column with a formula is evaluated over its operands, formatted with their shown
// decimals.
void RecordTableModel::computeTotals() {
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        const TableField total = field(column);
        if (total.kind != FieldKind::CalculatedAmount || total.formula.isEmpty())
            continue;
        const auto operandText = [&](int operand) -> std::optional<QString> {
            const int source = total.operandColumns.at(operand - 1);
            if (source < 0)
                return std::nullopt;
            if (m_writer->isEmpty(source))
                return QString();
            return formatNumber(m_writer->number(source),
                                NumberStyle{m_store.shownDecimals(source), true, 1});
        };
        const std::optional<long double> value = evaluateFormula(total.formula, operandText);
        // The card stores the shown total: rounded to its decimals, 0 when it has no value.
        double stored = 0;
        if (value) {
            // Rounding goes through the decimal text, so the stored number is the one the card
            // shows, and the sign is put back afterwards.
            stored = fixedDecimalText(*value, total.decimals).toDouble();
            if (*value < 0)
                stored = -stored;
        }
        try {
            m_writer->setNumber(tableColumn(column), stored);
        } catch (const dbase::DbError& error) {
            if (error.kind() != dbase::ErrorKind::InvalidRequest)
                throw;
            // A total too large for its column is stored as 0 rather than failing the whole store.
            m_writer->setNumber(tableColumn(column), 0);
        }
    }
}

// The order is: lock the row (the new row needs none), note its letter, write, recompute totals,
// then post. Text for the new row stays pending in the writer, and only the view is told it
// changed.
bool RecordTableModel::storeText(int row, int column, const QString& text) {
    if (m_readOnly || column < 0 || column >= columnCount())
        return false;
    const bool intoNewRow = row == newRow();
    if (!intoNewRow && !beginEdit(row))
        return false;
    try {
        // The letter is taken before the write so that countLetterMove can move the record from
        // its old letter to its new one; a new row has none.
        const char oldLetter = intoNewRow ? 0 : m_store.RecordLetter(*m_writer);
        if (const std::optional<Refusal> refusal = writeText(column, text)) {
            platform::error(refusal->message);
            // A refused text releases the lock and drops the change.
            if (!intoNewRow)
                endEdit();
            return false;
        }
        computeTotals();
        if (intoNewRow) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            return true;
        }
        return postWriter(oldLetter);
    } catch (const dbase::DbError& error) {
        platform::error("Could not Update the record!\r" + QString::fromStdString(error.what()));
        if (!intoNewRow)
            endEdit();
        return false;
    }
}

// An empty bitmap clears the picture column; any other bitmap is stored as it is.
bool RecordTableModel::storePicture(int row, int column, const QByteArray& bitmap) {
    if (m_readOnly || field(column).kind != FieldKind::Picture)
        return false;
    const bool intoNewRow = row == newRow();
    if (!intoNewRow && !beginEdit(row))
        return false;
    try {
        const char oldLetter = intoNewRow ? 0 : m_store.RecordLetter(*m_writer);
        if (bitmap.isEmpty())
            m_writer->clear(tableColumn(column));
        else
            m_writer->setBytes(
                tableColumn(column),
                std::string_view(bitmap.constData(), static_cast<std::size_t>(bitmap.size())));
        if (intoNewRow) {
            emit dataChanged(index(row, column), index(row, column));
            return true;
        }
        return postWriter(oldLetter);
    } catch (const dbase::DbError& error) {
        platform::error("Could not Update the record!\r" + QString::fromStdString(error.what()));
        if (!intoNewRow)
            endEdit();
        return false;
    }
}

bool RecordTableModel::postWriter(char oldLetter) {
    // The row is kept before m_editRow is cleared, for afterStore.
    const int row = m_editRow;
    try {
        m_writer->post();
        m_writer->flush();
    } catch (const dbase::DbError& error) {
        platform::error("Could not Update the record!\r" + QString::fromStdString(error.what()));
        // After a failed post the edit is cancelled so that the writer is not left holding the
        // record.
        if (m_writer->isEditing())
            m_writer->cancel();
        m_editRow = -1;
        return false;
    }
    m_editRow = -1;
    // Letter counts and rows move only after a successful post.
    countLetterMove(oldLetter);
    afterStore(row);
    return true;
}

void RecordTableModel::countLetterMove(char oldLetter) {
    // Letter counts are kept only when the primary sort column is text.
    if (!m_store.isTextColumn(m_store.sortOrder().order.primaryColumn))
        return;
    try {
        m_store.AdjustLetterCounts(oldLetter, m_store.RecordLetter(*m_writer));
    } catch (const dbase::DbError&) {
        // A count off by one only colours a tab wrongly until the letters are counted again.
    }
}

void RecordTableModel::recount(bool newRow) {
    // Rows are added or taken at the end and every row is read again: the set may have changed
    // anywhere, but the grid keeps its place and its current cell.
    clearCache();
    m_position.forget();
    const int count = countRecords();
    const int before = rowCount();
    // For example, 10 records with a pending new row make 11 rows before; after a store with 10
    // records and no new row, row 10 is removed.
    const int after = count + (newRow ? 1 : 0);
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    m_count = count;
    m_newRow = newRow;
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    // Every row is reported changed, since any of them may have shifted.
    if (after > 0)
        emit dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

void RecordTableModel::afterStore(int storedRow) {
    // The stored record may have moved in the sort order, or left the set.
    recount(false);
    int row = storedRow;
    // Without a rank the stored row number is kept. The clamp keeps the row inside the set, for
    // example when the record left it.
    if (const std::optional<int> rank = rankOfRecord(m_store.browse(), *m_writer))
        row = *rank - 1;
    emit recordStored(std::clamp(row, 0, std::max(0, m_count - 1)));
}

QString RecordTableModel::editText(int row, int column) const {
    if (field(column).kind != FieldKind::MultiLineText)
        return data(index(row, column), Qt::EditRole).toString();
    try {
        const dbase::Cursor* source = nullptr;
        // The new row and the locked row are read from the writer, so text that is not yet posted
        // shows.
        if (row == newRow() || row == m_editRow) {
            source = m_writer.get();
        } else if (rowAt(row)) {
            // rowAt confirms the row can be read; browse is then placed on it so the whole memo
            // comes from the table, not just the cached first line.
            m_position.moveTo(m_store.browse(), row, m_count);
            source = &m_store.browse();
        }
        if (!source || !(source->hasRecord() || source->isEditing()))
            return {};
        // CRLF becomes LF for the editor, the reverse of memoToTable.
        return platform::cp1252::toUnicode(source->text(tableColumn(column))).replace("\r\n", "\n");
    } catch (const dbase::DbError&) {
        return {};
    }
}

QByteArray RecordTableModel::pictureBytes(int row, int column) const {
    try {
        const dbase::Cursor* source = nullptr;
        if (row == newRow() || row == m_editRow) {
            source = m_writer.get();
        } else if (rowAt(row)) {
            m_position.moveTo(m_store.browse(), row, m_count);
            source = &m_store.browse();
        }
        if (!source || !(source->hasRecord() || source->isEditing()))
            return {};
        const std::string bytes = source->bytes(tableColumn(column));
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const dbase::DbError&) {
        return {};
    }
}

bool RecordTableModel::insertNewRow() {
    if (m_readOnly)
        return false;
    if (m_newRow)
        return true;
    // The writer is reused for the append, so any row it holds locked is released first.
    endEdit();
    try {
        if (!m_writer->isOpen())
            m_writer->open(dbase::OpenMode::Shared);
        // The insertion is announced before the append so that views see the new row at index
        // m_count.
        beginInsertRows({}, m_count, m_count);
        m_writer->append();
        m_newRow = true;
        endInsertRows();
        return true;
    } catch (const dbase::DbError& error) {
        // endInsertRows closes the begin even when the append fails; m_newRow stays false.
        endInsertRows();
        platform::error("Could not add a record!\r" + QString::fromStdString(error.what()));
        return false;
    }
}

void RecordTableModel::cancelNewRow() {
    if (!m_newRow)
        return;
    beginRemoveRows({}, m_count, m_count);
    m_writer->cancel();
    m_newRow = false;
    endRemoveRows();
}

bool RecordTableModel::postNewRow() {
    if (!m_newRow)
        return true;
    bool empty = true;
    // Totals are left out of the test, since computeTotals fills them.
    for (int column = 0; column < columnCount() && empty; ++column)
        empty = field(column).kind == FieldKind::CalculatedAmount ||
                m_writer->isEmpty(tableColumn(column));
    // Like the card's blank record, a row left empty is no record.
    if (empty) {
        cancelNewRow();
        return true;
    }
    try {
        computeTotals();
        m_writer->post();
        m_writer->flush();
    } catch (const dbase::DbError& error) {
        platform::error("Could not Update the record!\r" + QString::fromStdString(error.what()));
        return false;
    }
    // A new record has no previous letter, hence 0.
    countLetterMove(0);
    // m_count, the new row's own index, is the fallback row when no rank is found.
    afterStore(m_count);
    return true;
}

bool RecordTableModel::deleteRecord(int row) {
    // Deleting the pending new row only cancels it.
    if (row == newRow()) {
        cancelNewRow();
        return true;
    }
    if (m_readOnly || row < 0 || row >= m_count)
        return false;
    endEdit();
    try {
        if (!placeWriter(row))
            return false;
    } catch (const dbase::DbError& error) {
        platform::error(QString::fromStdString(error.what()));
        return false;
    }
    // The store deletes the writer's record; false means nothing changed and the rows stay as they
    // are.
    if (!m_store.DeleteRecord(*m_writer))
        return false;
    // A recount rather than a reset, so the grid keeps its place.
    recount(false);
    return true;
}

void RecordTableModel::refresh() {
    endEdit();
    beginResetModel();
    clearCache();
    m_position.forget();
    // A reset starts over, so the next read failure is reported again.
    m_failureReported = false;
    m_count = countRecords();
    endResetModel();
}
