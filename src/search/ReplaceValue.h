#pragma once

#include "dbase/Column.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace dbase {
class Cursor;
}

// How a field's value is written, and which input the Replace window offers for it.
enum class ReplaceKind { Text, Number, Date, MultiLine };

// A field that Replace can change.
struct ReplaceField {
    QString name;
    int column = 0;
    ReplaceKind kind = ReplaceKind::Text;
    int width = 0; // characters of a text or number column
    int decimals = 0;
    int dateFormat = 0;  // the field's code of date.dat
    QStringList choices; // a lookup field's drop-down values
};

// Every field but pictures: caption i names field i, which lives in column i + 2.
std::vector<ReplaceField> replaceFields(const QStringList& captions,
                                        const std::vector<dbase::ColumnDef>& columns,
                                        const QList<int>& dateFormats);

enum class ReplaceMode { Entire = 0, Substring = 1, Increment = 2, Decrement = 3 };

// What the user asked for, as the window's inputs hold it.
struct ReplaceRequest {
    ReplaceMode mode = ReplaceMode::Entire;
    QString value;     // "Replace With:" (a date as its editor shows it)
    QString substring; // "Substring To Replace:"
    int startNumber = 0;
};

// The change Replace makes to each record, prepared once and checked against the field's
// column before any record is written, so that no value is ever cut to fit.
class Replacement {
public:
    enum class Result { Changed, NoMatch, DoesNotFit };

    // The replacement, or the message that refuses the request. `tableRecords` is the
    // number of records in the table: numbers are zero-filled to its digits in a text field,
    // and every number the pass may write has to fit the column.
    static std::variant<Replacement, QString> prepare(const ReplaceField& field,
                                                      const ReplaceRequest& request,
                                                      std::uint64_t tableRecords,
                                                      const QDate& today);

    // Writes the field of the record, which is being edited. DoesNotFit: the substring
    // replaced makes a text too long for the column or a number no longer a number.
    Result apply(dbase::Cursor& record) const;
    // False when the record is surely left as it is: its field lacks the substring.
    bool mayChange(const dbase::Cursor& record) const;
    // The record was stored: numbering moves on to the next number.
    void written();

    // The number the next record gets, and the text a text field writes for it.
    std::int64_t nextNumber() const { return m_number; }
    std::string numberText(std::int64_t number) const;

private:
    Replacement() = default;
    Result applySubstring(dbase::Cursor& record) const;
    Result writeText(dbase::Cursor& record, const std::string& text) const;

    ReplaceField m_field;
    ReplaceMode m_mode = ReplaceMode::Entire;
    std::string m_value; // table bytes: a text, a memo or "YYYYMMDD"
    double m_amount = 0;
    std::string m_foldedFind; // upper-cased substring, table bytes
    std::int64_t m_number = 0;
    int m_numberWidth = 0;
};
