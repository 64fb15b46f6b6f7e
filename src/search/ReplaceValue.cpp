/*
 * Turns the table's columns into the fields Replace offers, and the user's input into a
 * Replacement checked against one field. replaceFields pairs each caption with a column two places
 * on, skipping binary and logical columns. Replacement::prepare validates once and answers a ready
 * Replacement or a message. The pass then calls mayChange on the reader, apply on the writer under
 * edit, and written after each record posted, which advances numbering. Text goes through the
 * tables' single-byte encoding, and substring matching uses Find's folding of a to z.
 */
#include "ReplaceValue.h"

#include "DateFormats.h"
#include "FindText.h"
#include "dbase/Cursor.h"
#include "dbase/Decimal.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QObject>
#include <algorithm>
#include <cstdlib>

namespace {

// Caption i belongs to column i + 2; columns 0 and 1 are never offered.
constexpr int kFirstColumn = 2;

// Checked first, so any number column is Number whatever its kind.
ReplaceKind kindOf(const dbase::ColumnDef& column) {
    if (column.isNumber())
        return ReplaceKind::Number;
    if (column.kind == dbase::ColumnKind::Date)
        return ReplaceKind::Date;
    if (column.kind == dbase::ColumnKind::Memo)
        return ReplaceKind::MultiLine;
    return ReplaceKind::Text;
}

QString tr(const char* text) {
    return QObject::tr(text);
}

// The bytes the table stores for the text; none when the text holds a character the table
// cannot, which would otherwise be stored as "?".
std::optional<std::string> storable(const QString& text) {
    std::string bytes = platform::cp1252::fromUnicode(text);
    if (platform::cp1252::toUnicode(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString cannotStore(const QString& text) {
    return tr("The text holds a character that the database cannot store:\r\"%1\"").arg(text);
}

// The field as messages name it: its caption without the colon.
QString nameOf(const ReplaceField& field) {
    // For example, " Name: " becomes "Name".
    QString name = field.name.trimmed();
    if (name.endsWith(':'))
        name.chop(1);
    return name;
}

QString tooLong(const ReplaceField& field, const QString& text) {
    return tr("\"%1\" is too long for %2, which holds at most %3 characters.")
        .arg(text, nameOf(field))
        .arg(field.width);
}

// A number as the user writes it in this locale: thousands separators anywhere, the locale's
// decimal separator, an optional sign; nothing else.
std::optional<dbase::Decimal> readNumber(const QString& text) {
    const platform::LocaleSettings& locale = platform::locale();
    QString plain;
    // With "," for thousands and "." for decimals, "1,234.5" gives "1234.5"; with the reverse,
    // "1.234,5" also gives "1234.5". When both separators are the same character, it is kept as
    // the decimal point. Decimal::parse judges everything else.
    for (const QChar c : text.trimmed()) {
        if (c == locale.thousandsSeparator && c != locale.decimalSeparator)
            continue;
        plain += c == locale.decimalSeparator ? QChar('.') : c;
    }
    // A text of separators only is not a number.
    if (plain.isEmpty())
        return std::nullopt;
    return dbase::Decimal::parse(plain.toStdString());
}

// The number as the column writes it, or nothing when it does not fit its width or needs
// more decimals than the column keeps.
std::optional<std::string> columnNumber(const dbase::Decimal& value, const ReplaceField& field) {
    // Rounding to the column's decimals must not change the value: with 2 decimals, 1.23 passes
    // and 1.234 is refused. Then, with width 5, "123.45" (6 characters) is refused.
    if (value.rounded(field.decimals) != value)
        return std::nullopt;
    std::string text = value.format(field.decimals);
    if (static_cast<int>(text.size()) > field.width)
        return std::nullopt;
    return text;
}

// For example, 0 gives 1 and 1000 gives 4.
int digitsOf(std::uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

std::vector<ReplaceField> replaceFields(const QStringList& captions,
                                        const std::vector<dbase::ColumnDef>& columns,
                                        const QList<int>& dateFormats) {
    std::vector<ReplaceField> fields;
    for (int i = 0; i < captions.size(); ++i) {
        const int column = i + kFirstColumn;
        // Captions beyond the last column are dropped.
        if (column >= static_cast<int>(columns.size()))
            break;
        const dbase::ColumnDef& def = columns[static_cast<std::size_t>(column)];
        if (def.kind == dbase::ColumnKind::Binary || def.kind == dbase::ColumnKind::Logical)
            continue;
        ReplaceField field;
        field.name = captions.at(i);
        field.column = column;
        field.kind = kindOf(def);
        field.width = def.width;
        field.decimals = def.decimals;
        // A missing date format code becomes 0.
        field.dateFormat = i < dateFormats.size() ? dateFormats.at(i) : 0;
        fields.push_back(field);
    }
    return fields;
}

std::variant<Replacement, QString> Replacement::prepare(const ReplaceField& field,
                                                        const ReplaceRequest& request,
                                                        std::uint64_t tableRecords,
                                                        const QDate& today) {
    Replacement replacement;
    replacement.m_field = field;
    replacement.m_mode = request.mode;
    // An empty substring replaces the whole field.
    const bool substring = request.mode == ReplaceMode::Substring && !request.substring.isEmpty();
    if (request.mode == ReplaceMode::Substring && !substring)
        replacement.m_mode = ReplaceMode::Entire; // an empty substring stands for the whole field

    if (replacement.m_mode == ReplaceMode::Increment ||
        replacement.m_mode == ReplaceMode::Decrement) {
        replacement.m_number = request.startNumber;
        // Numbers are padded to the digits of the record count: 250 records give width 3, so 7 is
        // written "007".
        replacement.m_numberWidth = digitsOf(tableRecords);
        // The last number assumes every record is written. Starting at 10 and decrementing over
        // 250 records gives 10 - 249 = -239, so both ends are checked. For a text field, "-239"
        // needs 4 characters.
        const std::int64_t steps =
            tableRecords > 0 ? static_cast<std::int64_t>(tableRecords) - 1 : 0;
        const std::int64_t last = replacement.m_mode == ReplaceMode::Increment
                                      ? request.startNumber + steps
                                      : request.startNumber - steps;
        for (const std::int64_t end : {std::int64_t{request.startNumber}, last}) {
            const bool fits =
                field.kind == ReplaceKind::Number
                    ? columnNumber(dbase::Decimal::fromInteger(end), field).has_value()
                    : static_cast<int>(replacement.numberText(end).size()) <= field.width;
            if (!fits)
                return tr("The numbers from %1 to %2 do not fit %3, which holds at most %4 "
                          "characters.")
                    .arg(request.startNumber)
                    .arg(last)
                    .arg(nameOf(field))
                    .arg(field.width);
        }
        return replacement;
    }

    // The value is checked for the encoding in substring mode too.
    const std::optional<std::string> value = storable(request.value);
    if (!value)
        return cannotStore(request.value);
    if (substring) {
        const std::optional<std::string> find = storable(request.substring);
        if (!find)
            return cannotStore(request.substring);
        // Only the searched text is folded. The resulting text's width is checked per record by
        // writeText.
        replacement.m_foldedFind = FindText::fold(*find);
        replacement.m_value = *value;
        return replacement;
    }

    switch (field.kind) {
    case ReplaceKind::Text: {
        QString text = request.value;
        // A lookup field keeps its list's spelling of a value typed in another letter case.
        for (const QString& choice : field.choices)
            if (choice.compare(text, Qt::CaseInsensitive) == 0)
                text = choice;
        replacement.m_value = *storable(text);
        // Width is compared in bytes, one per character in this encoding.
        if (static_cast<int>(replacement.m_value.size()) > field.width)
            return tooLong(field, request.value);
        break;
    }
    case ReplaceKind::MultiLine:
        // Memos keep Windows line ends.
        replacement.m_value = *storable(QString(request.value).replace("\n", "\r\n"));
        break;
    case ReplaceKind::Number: {
        const std::optional<dbase::Decimal> number = readNumber(request.value);
        if (!number)
            return tr("\"%1\" is not a number.\r%2 takes numbers only.")
                .arg(request.value, nameOf(field));
        const std::optional<std::string> text = columnNumber(*number, field);
        if (!text)
            return tr("%1 does not fit %2, which holds numbers of at most %3 characters with "
                      "%4 decimals.")
                .arg(request.value, nameOf(field))
                .arg(field.width)
                .arg(field.decimals);
        // Taken from the formatted text, so the amount is exactly what the column would show.
        replacement.m_amount = std::strtod(text->c_str(), nullptr);
        break;
    }
    case ReplaceKind::Date: {
        const std::optional<QDate> date =
            DateLayout::fromCode(field.dateFormat)
                .read(request.value.trimmed(), platform::locale().dateSeparator, today);
        if (!date)
            return tr("\"%1\" is not a valid date.").arg(request.value);
        // Stored as "yyyyMMdd", the form the table gives dates in.
        replacement.m_value = date->toString("yyyyMMdd").toStdString();
        break;
    }
    }
    return replacement;
}

std::string Replacement::numberText(std::int64_t number) const {
    // The zeros go between the sign and the digits: with width 3, -5 gives "-05" and 5 gives
    // "005".
    const std::string digits = std::to_string(number < 0 ? -number : number);
    const std::string sign = number < 0 ? "-" : "";
    const int fill = m_numberWidth - static_cast<int>(sign.size() + digits.size());
    return sign + std::string(static_cast<std::size_t>(std::max(0, fill)), '0') + digits;
}

Replacement::Result Replacement::apply(dbase::Cursor& record) const {
    const int column = m_field.column;
    switch (m_mode) {
    case ReplaceMode::Substring:
        return applySubstring(record);
    case ReplaceMode::Increment:
    case ReplaceMode::Decrement:
        if (m_field.kind == ReplaceKind::Number) {
            record.setNumber(column, static_cast<double>(m_number));
            return Result::Changed;
        }
        return writeText(record, numberText(m_number));
    case ReplaceMode::Entire:
        break;
    }
    switch (m_field.kind) {
    case ReplaceKind::Number:
        record.setNumber(column, m_amount);
        return Result::Changed;
    case ReplaceKind::Date:
        record.setDate(column, m_value);
        return Result::Changed;
    case ReplaceKind::MultiLine:
        record.setText(column, m_value);
        return Result::Changed;
    case ReplaceKind::Text:
        break;
    }
    return writeText(record, m_value);
}

// Used on the reader, before the writer moves there. Modes other than Substring always answer
// true.
bool Replacement::mayChange(const dbase::Cursor& record) const {
    return m_mode != ReplaceMode::Substring ||
           FindText::fold(record.text(m_field.column)).find(m_foldedFind) != std::string::npos;
}

Replacement::Result Replacement::applySubstring(dbase::Cursor& record) const {
    std::string text = record.text(m_field.column);
    // Folding keeps the length, so the offset found in the folded copy is the offset in the
    // original. Only the first occurrence is replaced, and the rest of the text keeps its case.
    const std::size_t at = FindText::fold(text).find(m_foldedFind);
    if (at == std::string::npos)
        return Result::NoMatch;
    text.replace(at, m_foldedFind.size(), m_value);
    if (m_field.kind != ReplaceKind::Number)
        return writeText(record, text);
    // For a number field the edited text must parse and fit the column again. Otherwise the record
    // counts as DoesNotFit.
    const std::optional<dbase::Decimal> number = dbase::Decimal::parse(text);
    const std::optional<std::string> written =
        number ? columnNumber(*number, m_field) : std::nullopt;
    if (!written)
        return Result::DoesNotFit;
    record.setNumber(m_field.column, std::strtod(written->c_str(), nullptr));
    return Result::Changed;
}

Replacement::Result Replacement::writeText(dbase::Cursor& record, const std::string& text) const {
    // Only Text fields have their width checked here.
    if (m_field.kind == ReplaceKind::Text && static_cast<int>(text.size()) > m_field.width)
        return Result::DoesNotFit;
    record.setText(m_field.column, text);
    return Result::Changed;
}

// The pass calls this only after a record is posted, so skipped or failed records take no number.
void Replacement::written() {
    if (m_mode == ReplaceMode::Increment)
        ++m_number;
    else if (m_mode == ReplaceMode::Decrement)
        --m_number;
}
