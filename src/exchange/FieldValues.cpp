/*
 * Converts single field values between the record table and a text file. exportValue reads a value
 * off a cursor into its text-file form. importValue turns a parsed ReadField into a ColumnValue,
 * plus flags that tell the import what was lost. Dates pass through the stored "yyyyMMdd" form,
 * and numbers through decimalText.
 */
#include "FieldValues.h"

#include "DateFormats.h"
#include "dbase/Cursor.h"
#include "platform/Cp1252.h"

namespace exchange {
namespace {

const char* const kStoredDate = "yyyyMMdd";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// No CR LF follows the last line, and an empty list gives an empty text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

ExportValue exportValue(const dbase::Cursor& record, const ExchangeField& field,
                        QChar dateSeparator) {
    switch (field.kind) {
    case ValueKind::Memo:
        return {record.text(field.column), true};
    case ValueKind::Date: {
        const auto stored = record.date(field.column);
        if (!stored)
            return {};
        // The stored date is parsed as yyyyMMdd, rewritten in the field's layout, then turned back
        // into Windows-1252 bytes.
        const QDate date = QDate::fromString(QString::fromStdString(*stored), kStoredDate);
        return {platform::cp1252::fromUnicode(
            DateLayout::fromCode(field.dateFormat).format(date, dateSeparator))};
    }
    case ValueKind::Picture:
        return {};
    case ValueKind::Number:
    case ValueKind::Text:
        break;
    }
    return {record.text(field.column)};
}

std::optional<std::string> decimalText(std::string_view text, QChar decimalSeparator) {
    text = trimmed(text);
    std::string number;
    // A leading '-' is kept and a '+' dropped, so " +3,25 " with ',' as the decimal separator
    // gives "3.25".
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-')
            number.push_back('-');
        text.remove_prefix(1);
    }
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            number.push_back(c);
        } else if (!point && (c == '.' || QChar(QLatin1Char(c)) == decimalSeparator)) {
            point = true;
            number.push_back('.');
        } else {
            // A second decimal mark, an inner space or any other byte rejects the whole text, as
            // does a text with no digit, such as "-" or ".".
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return number;
}

ImportedValue importValue(const ReadField& read, const ExchangeField& field, QChar dateSeparator,
                          QChar decimalSeparator, const QDate& today) {
    ImportedValue result;
    // The column is set first, so even a value left empty names its column; cut and linesBroken
    // come over from the parser.
    result.value.column = field.column;
    result.cut = read.cut;
    result.linesBroken = read.linesBroken;
    switch (field.kind) {
    case ValueKind::Memo:
        result.value.text = joinLines(read.memoLines);
        return result;
    case ValueKind::Number:
        // A blank number stays empty without being counted as unconverted; blank dates are treated
        // the same way below.
        if (trimmed(read.text).empty())
            return result;
        if (auto number = decimalText(read.text, decimalSeparator))
            result.value.text = std::move(*number);
        else
            result.unconverted = true;
        return result;
    case ValueKind::Date: {
        const QString text = platform::cp1252::toUnicode(trimmed(read.text));
        if (text.isEmpty())
            return result;
        if (const auto date =
                DateLayout::fromCode(field.dateFormat).read(text, dateSeparator, today))
            result.value.text = date->toString(kStoredDate).toStdString();
        else
            result.unconverted = true;
        return result;
    }
    case ValueKind::Picture:
        return result;
    case ValueKind::Text:
        break;
    }
    result.value.text = read.text;
    // Width counts bytes, and a width of 0 leaves the text uncut; with width 10, a 12-byte text
    // keeps its first 10 bytes and sets cut.
    if (field.width > 0 && result.value.text.size() > static_cast<std::size_t>(field.width)) {
        result.value.text.resize(static_cast<std::size_t>(field.width));
        result.cut = true;
    }
    return result;
}

} // namespace exchange
