/*
 * Turns the browse set into pages of rows for the record list. An integer list top, the 0-based
 * position shown by the first row, is kept in steps of the page size by the paging calls. fill
 * then moves the browse cursor to that top and reads one page of cell texts and record numbers. A
 * value that is marked damaged shows as kDamagedText, and so does not stop the page. Positions are
 * found either by rank or by walking the set from its start.
 */
#include "RecordList.h"

#include "DisplayFormat.h"
#include "RecordRank.h"
#include "RecordStore.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QDate>
#include <cmath>

const QString RecordList::kDamagedText = "<Damaged>";

long RecordList::recordNumberOf(const dbase::Cursor& cursor) {
    try {
        return std::lround(cursor.number(0));
    } catch (const dbase::DbError&) {
        // The fallback is -2 minus the cursor's own record number, so record 5 gives -7. This lies
        // below ListRow::kNoRecord and differs for each record.
        return -2 - static_cast<long>(cursor.recordNumber());
    }
}

bool RecordList::First() {
    const bool changed = m_listTop != 0;
    m_listTop = 0;
    return changed;
}

bool RecordList::PgUp() {
    if (m_listTop == 0)
        return false;
    m_listTop = std::max(0, m_listTop - m_pageSize);
    return true;
}

bool RecordList::PgDn(int recordCount) {
    // With a count that is a whole number of pages, the last page starts with the new-record
    // slot, so that a new record can be added from the list.
    if (recordCount < m_listTop + m_pageSize)
        return false;
    m_listTop += m_pageSize;
    return true;
}

bool RecordList::Last(int recordCount) {
    // The top is rounded down to a multiple of the page size. A count that fills whole pages steps
    // back one page, so the last page shows records. With 10 rows, a count of 25 gives 20, 30
    // gives 20 and 0 gives 0.
    int top = m_pageSize * (recordCount / m_pageSize);
    if (top > 0 && top == recordCount)
        top -= m_pageSize;
    const bool changed = top != m_listTop;
    m_listTop = top;
    return changed;
}

RecordList::PageCommands RecordList::pageCommands(int recordCount, LetterSpan letters) const {
    PageCommands commands;
    commands.first = m_listTop != 0;
    // Paging up and paging down also stay on when the letter tabs can go on to an earlier or a
    // later letter.
    commands.pageUp = m_listTop != 0 || letters.earlier;
    commands.pageDown = recordCount >= m_listTop + m_pageSize || letters.later;
    commands.last = m_listTop + m_pageSize < recordCount;
    return commands;
}

void RecordList::showPageOf(int position) {
    // A 1-based position maps to the top of its page: with 10 rows, 10 gives 0 and 11 gives 10.
    m_listTop = std::max(0, (position - 1) / m_pageSize * m_pageSize);
}

RecordList::Page RecordList::fill(store::RecordStore& store, BrowsePosition& position,
                                  int recordCount, const QList<ListColumn>& columns,
                                  long cardRecordNumber) const {
    Page page;
    // Every page has exactly page-size rows. Rows past the last record keep ListRow::kNoRecord and
    // no texts.
    page.rows.resize(m_pageSize);
    dbase::Cursor& browse = store.browse();
    if (!browse.isOpen())
        return page;
    position.moveTo(browse, m_listTop, recordCount);
    int row = 0;
    for (; row < m_pageSize && browse.hasRecord(); ++row, browse.next()) {
        ListRow& target = page.rows[row];
        for (const ListColumn& column : columns) {
            QString text = column.column < 0
                               ? QString()
                               : cellText(browse, column, store.shownDecimals(column.column));
            // Cells after the first get a leading space only when they hold text.
            if (!target.texts.isEmpty() && !text.isEmpty())
                text.prepend(' ');
            target.texts << text;
        }
        target.recordNumber = recordNumberOf(browse);
        if (target.recordNumber == cardRecordNumber)
            page.selectedRow = row;
    }
    // The position passed on is the list top plus the number of rows actually read.
    position.note(browse, m_listTop + row, recordCount);
    return page;
}

int RecordList::positionOfRecord(dbase::Cursor& browse, long recordNumber) {
    // An empty set gives 0. If no record matches, the walk ends with the count of all records.
    int count = 0;
    for (browse.first(); browse.hasRecord(); browse.next()) {
        ++count;
        if (recordNumberOf(browse) == recordNumber)
            break;
    }
    return count;
}

int RecordList::positionOfCardRecord(dbase::Cursor& browse, const dbase::Cursor& card) {
    if (const std::optional<int> rank = rankOfRecord(browse, card))
        return *rank;
    return positionOfRecord(browse, recordNumberOf(card));
}

QString RecordList::cellText(const dbase::Cursor& cursor, const ListColumn& column, int decimals) {
    try {
        return storedText(cursor, column, decimals);
    } catch (const dbase::DbError& error) {
        // Only damaged values become text. Any other database error still propagates to the
        // caller.
        if (error.kind() != dbase::ErrorKind::Damaged)
            throw;
        return kDamagedText;
    }
}

QString RecordList::storedText(const dbase::Cursor& cursor, const ListColumn& column,
                               int decimals) {
    switch (column.kind) {
    case FieldKind::MultiLineText:
        return {};
    case FieldKind::Date: {
        // Dates are stored as yyyyMMdd text. An empty date gives an empty cell.
        const auto stored = cursor.date(column.column);
        if (!stored)
            return {};
        const QDate date = QDate::fromString(QString::fromStdString(*stored), "yyyyMMdd");
        return TDateEdit::formatDate(date, column.dateFormat, platform::locale().dateSeparator);
    }
    case FieldKind::Amount:
    case FieldKind::CalculatedAmount:
        if (cursor.isEmpty(column.column))
            return {};
        // Amounts use the decimals the store shows for this column.
        return formatNumber(cursor.number(column.column), NumberStyle{decimals, true, 1});
    default:
        return platform::cp1252::toUnicode(cursor.text(column.column));
    }
}
