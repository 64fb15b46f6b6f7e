#pragma once

#include "BrowsePosition.h"
#include "FieldModel.h"
#include "_DateEd.h"

#include <QList>
#include <QStringList>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// A column of the record list: a field of the record table and how its value reads in a row.
struct ListColumn {
    int column = -1; // record table column; -1 for a header section that names no field
    FieldKind kind = FieldKind::Text;
    TDateEdit::Format dateFormat = TDateEdit::MonthDayYear;
    int widthPercent = 100;

    bool isNumber() const {
        return kind == FieldKind::Amount || kind == FieldKind::CalculatedAmount;
    }
};

// One row of the record list; a row past the last record holds no record and no text.
struct ListRow {
    static constexpr long kNoRecord = -1;
    QStringList texts;
    long recordNumber = kNoRecord;

    bool hasRecord() const { return recordNumber != kNoRecord; }
};

// Whether paging may go on to an earlier or a later letter when the set's end is reached.
struct LetterSpan {
    bool earlier = false;
    bool later = false;
};

// The pages of the record list over the browse set: which position the first row shows,
// how many rows a page has, which records fill them and which page commands make sense.
class RecordList {
public:
    struct PageCommands {
        bool first = false;
        bool pageUp = false;
        bool pageDown = false;
        bool last = false;
    };
    struct Page {
        QList<ListRow> rows;
        int selectedRow = -1; // the row of the card's record, or -1 when it is not on the page
    };

    int listTop() const { return m_listTop; }
    void setListTop(int top) { m_listTop = std::max(0, top); }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    // The 0-based position of the browse set that `row` shows.
    int positionOfRow(int row) const { return m_listTop + row; }

    // Each answers whether the list top changed, so that the list needs refilling.
    bool First();
    bool PgUp();
    bool PgDn(int recordCount);
    bool Last(int recordCount);
    PageCommands pageCommands(int recordCount, LetterSpan letters = {}) const;
    // Makes the page that holds the 1-based `position` the shown one.
    void showPageOf(int position);

    // Reads the page's records through the browse cursor, which it moves.
    // `recordCount` is the browse set's; a column of no field (column -1) stays empty.
    Page fill(store::RecordStore& store, BrowsePosition& position, int recordCount,
              const QList<ListColumn>& columns, long cardRecordNumber) const;
    // The 1-based position of the record numbered `recordNumber` in the browse set, found by
    // walking the set from its start; the record count when no record has that number.
    static int positionOfRecord(dbase::Cursor& browse, long recordNumber);
    // The same, counted by keys when the tag allows it; `card` stands on the record.
    static int positionOfCardRecord(dbase::Cursor& browse, const dbase::Cursor& card);
    // A value that cannot be read shows as kDamagedText instead of stopping the list.
    static QString cellText(const dbase::Cursor& cursor, const ListColumn& column, int decimals);
    static const QString kDamagedText;
    // The record's number (column 0). A number that cannot be read gives a stand-in below -1
    // that is the record's own, so that the record can still be told from every other.
    static long recordNumberOf(const dbase::Cursor& cursor);

private:
    static QString storedText(const dbase::Cursor& cursor, const ListColumn& column, int decimals);

    int m_listTop = 0;
    int m_pageSize = 1;
};
