#pragma once

#include "BrowsePosition.h"
#include "FieldModel.h"
#include "_DateEd.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// What one user column of the record table holds, as the card's editor for it tells: how its
// values read and how a typed text is written back.
struct TableField {
    FieldKind kind = FieldKind::Text;
    TDateEdit::Format dateFormat = TDateEdit::MonthDayYear;
    QString caption;
    // A total: its formula over up to three other record-table columns (-1: none), stored
    // with `decimals` decimals.
    QString formula;
    std::array<int, 3> operandColumns{-1, -1, -1};
    int decimals = 2;
};

// The fields of the card as the table view needs them, in field order.
QList<TableField> tableFieldsOf(const FieldModel& fields, const QStringList& captions);

// The browse set as a grid: one row per record of the browse cursor's set (its sort order,
// letter range and filter range), one column per user column of the record table, titled with
// the column's name. Rows are read lazily into a small window around the rows asked for, so a
// table of any size opens at once and only that window is held in memory.
//
// Edits take the record's lock through a second cursor on the table and follow the card's
// storing rules: a value that does not fit its column is refused with a message and nothing is
// written; totals are computed from their operands; a record another station holds is not
// changed.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kCachedRows = 256;

    enum class RowAccess { ReadWrite, NewRecord, ReadOnlyMode, RecordInUse, NoRecord };

    // `fields` describes the user columns in order; columns past it are read by their kind.
    RecordTableModel(store::RecordStore& store, QList<TableField> fields, int hiddenColumns,
                     QObject* parent = nullptr);
    ~RecordTableModel() override;

    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The record-table column of a model column, and what it holds.
    int tableColumn(int column) const { return column + m_hiddenColumns; }
    TableField field(int column) const;
    QString columnName(int column) const;
    // Characters a text column holds; 0 for columns of other kinds.
    int textWidth(int column) const;

    // Whether the row's record can be changed now, and the status text that says so.
    RowAccess rowAccess(int row);
    static QString accessText(RowAccess access);

    // Takes the row's lock for an editor that is about to open; false, with the reason shown,
    // when the record cannot be changed. The lock is held until a value is stored or endEdit.
    bool beginEdit(int row);
    void endEdit();

    // Checks `text` against the column and writes it into the row's record (or into the new
    // row); false, with a message, when it was refused or could not be stored.
    bool storeText(int row, int column, const QString& text);
    // A picture column: nothing keeps the field as it is, empty bytes clear it.
    bool storePicture(int row, int column, const QByteArray& bitmap);
    // The whole value of a cell for the field editor: a memo's text, a picture's bytes.
    QString editText(int row, int column) const;
    QByteArray pictureBytes(int row, int column) const;

    // A blank row past the last record; it is stored (and numbered) only when posted, and a
    // row left empty is dropped.
    bool insertNewRow();
    bool postNewRow();
    void cancelNewRow();
    // The row of the record being added, or -1.
    int newRow() const { return m_newRow ? m_count : -1; }
    bool deleteRecord(int row);

    // Reads the set again: its count and its rows.
    void refresh();

    // For tests and benchmarks: how many rows are held and how many records were read.
    int cachedRows() const { return static_cast<int>(m_rows.size()); }
    std::uint64_t recordsRead() const { return m_recordsRead; }

signals:
    // A stored record stands at `row` of the set now (it may have moved in the sort order).
    void recordStored(int row);
    // The set could not be read; the grid shows what was read.
    void readFailed(const QString& message);

private:
    struct Row {
        std::uint32_t record = 0;
        QStringList texts;
    };
    struct Refusal {
        QString message;
    };

    const Row* rowAt(int row) const;
    void fetchAround(int row) const;
    Row readRow(const dbase::Cursor& cursor) const;
    QString cellText(const dbase::Cursor& cursor, int column) const;
    bool isEditableColumn(int column) const;
    // Moves the writer onto the row's record; false when the row holds none.
    bool placeWriter(int row);
    bool lockWriter(int row);
    // Checks the text and writes it into the writer's buffer; the refusal otherwise.
    std::optional<Refusal> writeText(int column, const QString& text);
    void computeTotals();
    bool postWriter(char oldLetter);
    // The stored record's letter tab counts it now instead of `oldLetter`'s.
    void countLetterMove(char oldLetter);
    void afterStore(int storedRow);
    // Counts the set again and reads its rows anew; `newRow`: a row is being added.
    void recount(bool newRow);
    void clearCache() const;
    int countRecords() const;

    store::RecordStore& m_store;
    QList<TableField> m_fields;
    int m_hiddenColumns;
    bool m_readOnly = false;
    std::unique_ptr<dbase::Cursor> m_writer;
    int m_editRow = -1; // the row whose lock the writer holds
    bool m_newRow = false;
    int m_count = 0;

    mutable BrowsePosition m_position;
    mutable int m_firstRow = 0;
    mutable std::vector<Row> m_rows;
    mutable std::uint64_t m_recordsRead = 0;
    mutable bool m_failureReported = false;
};
