/*
 * Holds and evaluates the record filter: each TFilter condition is prepared once into text, number
 * and date forms, and TFilterList checks records against its conditions and writes each record's
 * status. The comparisons read only the prepared members, so prepare must run whenever a
 * condition's values or the list's FilterReading change; AddCondition, SetCondition, setConditions
 * and setReading each call it. Meets goes through the conditions in list order and stops at the
 * first one not met, passing over undefined conditions and those whose kind does not suit their
 * column. ReadFile builds a separate list first, so a damaged file leaves an empty filter, never a
 * partial one.
 */
#include "_Filter.h"

#include "SettingsFile.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"

#include <algorithm>

namespace {

constexpr int kStatusColumn = 1;
// Dates as the table gives them; an empty date comes before every real one.
const std::string kEmptyDate = "18991230";

// Raises ASCII "a" to "z" byte by byte after encoding, so field text and "One Of" lines fold the
// same way TFilter::fold folds value 1 and value 2 before they are encoded.
std::string foldBytes(std::string bytes) {
    for (char& c : bytes)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return bytes;
}

// Every date becomes eight digits "yyyyMMdd", so comparing the strings gives date order; a value
// that reads as no date takes reading.noDate() instead.
std::string dateText(const std::optional<QDate>& date, const FilterReading& reading) {
    return (date ? *date : reading.noDate()).toString("yyyyMMdd").toStdString();
}

// The only column kinds a number condition (Integer, Real, Currency, Decimal) is compared with.
bool isNumberColumn(dbase::ColumnKind kind) {
    return kind == dbase::ColumnKind::Numeric || kind == dbase::ColumnKind::Float;
}

} // namespace

bool TFilter::isNumberKind() const {
    return kind == Integer || kind == Real || kind == Currency || kind == Decimal;
}

QString TFilter::fold(const QString& text) {
    QString folded = text;
    for (QChar& ch : folded)
        if (ch >= 'a' && ch <= 'z')
            ch = QChar(ch.unicode() - 'a' + 'A');
    return folded;
}

void TFilter::prepare(const FilterReading& reading) {
    // Folding comes first, so the encoded texts and the number and date readings are all taken
    // from the upper-case values.
    value1 = fold(value1);
    value2 = fold(value2);
    m_text1 = platform::cp1252::fromUnicode(value1);
    m_text2 = platform::cp1252::fromUnicode(value2);
    const std::optional<double> number1 = reading.number(value1);
    const std::optional<double> number2 = reading.number(value2);
    const std::optional<QDate> date1 = reading.date(value1);
    const std::optional<QDate> date2 = reading.date(value2);
    // A value that is no number counts as 0, one that is no date as the century's first year.
    m_number1 = number1.value_or(0);
    m_number2 = number2.value_or(0);
    m_date1 = dateText(date1, reading);
    m_date2 = dateText(date2, reading);
    m_textLines.clear();
    m_numberLines.clear();
    m_dateLines.clear();
    // Each line adds one entry to all three vectors, so index i names the same line in each form.
    for (const QString& line : values) {
        m_textLines.push_back(foldBytes(platform::cp1252::fromUnicode(line)));
        m_numberLines.push_back(reading.number(line).value_or(0));
        m_dateLines.push_back(dateText(reading.date(line), reading));
    }
    // The flags choose how compareTextField reads a text field. For "Between" both ends must read
    // as numbers, or both as dates. For "One Of" neither is set, so its lines always compare as
    // text there. A value that reads as both a number and a date counts as a number.
    m_numberFlag = false;
    m_dateFlag = false;
    if (op == Between) {
        m_numberFlag = number1 && number2;
        m_dateFlag = !m_numberFlag && date1 && date2;
    } else if (op != OneOf) {
        m_numberFlag = number1.has_value();
        m_dateFlag = !m_numberFlag && date1;
    }
}

// Shared by the three forms: low is value 1 and high value 2. "Between" is strict: with low 10 and
// high 20, the values 10 and 20 fail and 15 passes. An op outside the enum meets nothing.
template <class V, class T>
bool TFilter::compare(const V& value, const T& low, const T& high,
                      const std::vector<T>& lines) const {
    switch (op) {
    case Less:
        return value < low;
    case LessOrEqual:
        return value <= low;
    case Equal:
        return value == low;
    case GreaterOrEqual:
        return value >= low;
    case Greater:
        return value > low;
    case Between:
        return low < value && value < high;
    case OneOf:
        return std::find(lines.begin(), lines.end(), value) != lines.end();
    default:
        return false;
    }
}

bool TFilter::compareText(std::string_view folded) const {
    // Byte by byte as unsigned codes, a proper prefix first: as std::string compares.
    return compare(folded, m_text1, m_text2, m_textLines);
}

bool TFilter::compareNumber(double value) const {
    return compare(value, m_number1, m_number2, m_numberLines);
}

bool TFilter::compareDate(std::string_view date) const {
    return compare(date, m_date1, m_date2, m_dateLines);
}

// When the flag is set but the field does not read that way, it falls back to text: with number
// value "5", a field "abc" is compared as text against "5".
bool TFilter::compareTextField(std::string_view text, const FilterReading& reading) const {
    if (m_numberFlag) {
        if (const std::optional<double> number = reading.number(text))
            return compareNumber(*number);
    } else if (m_dateFlag) {
        if (const std::optional<QDate> date = reading.date(text))
            return compareDate(date->toString("yyyyMMdd").toStdString());
    }
    return compareText(foldBytes(std::string(text)));
}

TFilterList::FileState TFilterList::ReadFile(const QString& path) {
    const std::optional<QByteArray> bytes = readWholeFile(path);
    // A missing file returns before the list is touched, so the earlier conditions stay.
    if (!bytes)
        return FileState::Missing;
    QList<TFilter> read;
    try {
        StreamReader in(*bytes);
        in.readList([&read](StreamReader& item) {
            TFilter condition;
            condition.column = item.readRawUInt8();
            condition.kind = item.readRawUInt8();
            const std::uint8_t undefined = item.readRawUInt8();
            condition.op = item.readRawUInt8();
            // Kind is not checked here: an unknown kind is kept and never evaluated. A short or
            // malformed stream throws StreamReadError, which is handled like these bad bytes.
            if (undefined > 1 || condition.op >= TFilter::kOperatorCount)
                throw StreamReadError("not a filter condition");
            condition.undefined = undefined == 1;
            condition.value1 = item.readString();
            condition.value2 = item.readString();
            item.readList(
                [&condition](StreamReader& line) { condition.values << line.readString(); });
            read << condition;
        });
    } catch (const StreamReadError&) {
        m_conditions.clear();
        return FileState::Damaged;
    }
    setConditions(read);
    return FileState::Read;
}

bool TFilterList::SaveToFile(const QString& path) const {
    StreamWriter out;
    out.BeginList();
    for (const TFilter& condition : m_conditions) {
        // A column is never 0, so no condition reads as the end of the list.
        out.writeItem([&condition](StreamWriter& item) {
            // The field order must match ReadFile's: column, kind, undefined, op, value 1, value
            // 2, lines.
            item.writeRawUInt8(condition.column);
            item.writeRawUInt8(condition.kind);
            item.writeRawUInt8(condition.undefined ? 1 : 0);
            item.writeRawUInt8(condition.op);
            item.writeString(condition.value1);
            item.writeString(condition.value2);
            item.BeginList();
            for (const QString& line : condition.values)
                item.writeString(line);
            item.EndList();
        });
    }
    out.EndList();
    return writeWholeFile(path, out.bytes());
}

const TFilter* TFilterList::Condition(int index) const {
    return index >= 0 && index < Count() ? &m_conditions.at(index) : nullptr;
}

int TFilterList::IndexOf(int column) const {
    for (int i = 0; i < Count(); ++i)
        if (m_conditions.at(i).column == column)
            return i;
    return -1;
}

int TFilterList::AddCondition(int column, std::uint8_t kind) {
    // A column has at most one condition: a second add returns the existing index and leaves its
    // kind as it was. A new condition keeps the defaults: undefined, Equal, no values.
    if (const int index = IndexOf(column); index >= 0)
        return index;
    TFilter condition;
    condition.column = static_cast<std::uint8_t>(column);
    condition.kind = kind;
    condition.prepare(m_reading);
    m_conditions << condition;
    return Count() - 1;
}

void TFilterList::SetCondition(int index, const TFilter& condition) {
    // An out-of-range index is ignored; the copy is then prepared with the list's reading,
    // replacing whatever prepared state the caller's condition carried.
    if (index < 0 || index >= Count())
        return;
    m_conditions[index] = condition;
    m_conditions[index].prepare(m_reading);
}

void TFilterList::DeleteCondition(int index) {
    if (index >= 0 && index < Count())
        m_conditions.removeAt(index);
}

// Counts a condition even when its kind is never evaluated.
bool TFilterList::hasDefinedCondition() const {
    return std::any_of(m_conditions.begin(), m_conditions.end(),
                       [](const TFilter& condition) { return !condition.undefined; });
}

void TFilterList::setConditions(const QList<TFilter>& conditions) {
    m_conditions = conditions;
    for (TFilter& condition : m_conditions)
        condition.prepare(m_reading);
}

void TFilterList::setReading(const FilterReading& reading) {
    // Re-preparing is skipped when nothing changed, since it rereads every value.
    if (reading == m_reading)
        return;
    m_reading = reading;
    for (TFilter& condition : m_conditions)
        condition.prepare(m_reading);
}

// A column index past the record's columns never fits; Text fits any column that is not a memo
// block, Date only a Date column, and the number kinds only Numeric or Float columns.
bool TFilterList::fits(const TFilter& condition, const dbase::Cursor& record) const {
    const auto& columns = record.columns();
    if (condition.column >= columns.size())
        return false;
    const dbase::ColumnKind kind = columns[condition.column].kind;
    if (condition.kind == TFilter::Text)
        return !columns[condition.column].isMemoBlock();
    if (condition.kind == TFilter::Date)
        return kind == dbase::ColumnKind::Date;
    return isNumberColumn(kind);
}

// An empty list, or one whose conditions are all undefined or unfitting, meets every record.
bool TFilterList::Meets(const dbase::Cursor& record) const {
    for (const TFilter& condition : m_conditions) {
        if (!condition.isEvaluated() || !fits(condition, record))
            continue;
        const int column = condition.column;
        bool met = false;
        try {
            if (condition.kind == TFilter::Text) {
                met = condition.compareTextField(record.text(column), m_reading);
            } else if (condition.kind == TFilter::Date) {
                const std::optional<std::string> date = record.date(column);
                // A Date column with no date compares as kEmptyDate, so against a real date it
                // passes Less and fails Greater.
                met = condition.compareDate(date ? *date : kEmptyDate);
            } else {
                met = condition.compareNumber(record.number(column));
            }
        } catch (const dbase::DbError& error) {
            // A damaged value meets no condition; any other failure is the caller's.
            if (error.kind() != dbase::ErrorKind::Damaged)
                throw;
        }
        if (!met)
            return false;
    }
    return true;
}

void TFilterList::EvaluateRecord(dbase::Cursor& record) const {
    // While the filter is not applied the status column keeps whatever a search wrote there.
    if (!m_applied)
        return;
    record.setText(kStatusColumn, std::string(1, Meets(record) ? kMeets : kFails));
}

StatusPass::Outcome TFilterList::ApplyToAll(const store::RecordStore& store,
                                            const StatusPass::Progress& progress) {
    // The flag is set before the pass and whatever the pass returns, so it stays set even if the
    // pass ends early.
    m_applied = true;
    return StatusPass(store).run([this](const dbase::Cursor& record) { return Meets(record); },
                                 progress);
}
