#pragma once

#include "DateFormats.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace dbase {
class Cursor;
}

// What the generator reads of the records it publishes, walked from the first to the last.
// Reading a value or moving on may throw (a damaged record or memo); the generator counts
// that and goes on.
namespace html {

// The class a data column's type puts a field in.
enum class ColumnClass { Text, Number, Date, Memo, Picture, Other };

class HtmlRecordSet {
public:
    virtual ~HtmlRecordSet() = default;

    virtual ColumnClass columnClass(int column) const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool atEnd() const = 0;

    // As the record card shows it; empty for an empty value.
    virtual QString displayText(int column) const = 0;
    virtual double number(int column) const = 0;
    virtual QStringList memoLines(int column) const = 0;
    // The stored picture; empty when the field holds none.
    virtual QByteArray pictureData(int column) const = 0;
};

// The browse set of the open database: the records of the browse cursor in its sort order,
// within its letter and filter ranges. Dates read as their fields show them.
class BrowseRecordSet : public HtmlRecordSet {
public:
    // `dateLayouts` by record-table column; a date column without one reads in the system's
    // short date format.
    explicit BrowseRecordSet(dbase::Cursor& cursor, QHash<int, DateLayout> dateLayouts = {});

    ColumnClass columnClass(int column) const override;
    void first() override;
    void next() override;
    bool atEnd() const override;
    QString displayText(int column) const override;
    double number(int column) const override;
    QStringList memoLines(int column) const override;
    QByteArray pictureData(int column) const override;

private:
    dbase::Cursor& m_cursor;
    QHash<int, DateLayout> m_dateLayouts;
};

} // namespace html
