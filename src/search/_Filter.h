#pragma once

#include "FilterReading.h"
#include "StatusPass.h"
#include "_Templ.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// One condition of the filter: a field, how it is compared, and the values typed for it.
class TFilter {
public:
    // How the field is compared; the number kinds are those of integer, real, currency and
    // decimal columns. Any other kind is kept but never evaluated.
    enum Kind : std::uint8_t {
        Text = 1,
        Integer = 3,
        Logical = 5,
        Real = 6,
        Currency = 7,
        Decimal = 8,
        Date = 9,
    };
    enum Operator : std::uint8_t {
        Less = 0,
        LessOrEqual = 1,
        Equal = 2,
        GreaterOrEqual = 3,
        Greater = 4,
        Between = 5,
        OneOf = 6,
    };
    static constexpr int kOperatorCount = 7;

    std::uint8_t column = 0; // record-table column, never 0
    std::uint8_t kind = Text;
    bool undefined = true; // added to the filter but never set
    std::uint8_t op = Equal;
    QString value1;     // upper case once prepared
    QString value2;     // the upper end of "Between"
    QStringList values; // the lines of "One Of", as typed

    bool isNumberKind() const;
    bool isEvaluated() const {
        return !undefined && (kind == Text || kind == Date || isNumberKind());
    }

    // Folds the values to upper case and reads them as numbers or dates; runs whenever a
    // condition is read or set.
    void prepare(const FilterReading& reading);

    // The comparisons with a field's value; "Between" excludes both ends.
    bool compareText(std::string_view folded) const;
    bool compareNumber(double value) const;
    // A date as the table gives it, "YYYYMMDD".
    bool compareDate(std::string_view date) const;
    // A text field: as a number or a date when the values are one and so is the text.
    bool compareTextField(std::string_view text, const FilterReading& reading) const;

    bool hasNumbers() const { return m_numberFlag; }

    // Raises "a" to "z" only: accented letters compare exactly as typed.
    static QString fold(const QString& text);

private:
    template <class V, class T>
    bool compare(const V& value, const T& low, const T& high, const std::vector<T>& lines) const;

    bool m_numberFlag = false;
    bool m_dateFlag = false;
    // Value 1, value 2 and the lines read each way, as the comparisons use them.
    std::string m_text1, m_text2;
    std::vector<std::string> m_textLines;
    double m_number1 = 0, m_number2 = 0;
    std::vector<double> m_numberLines;
    std::string m_date1, m_date2; // "YYYYMMDD"
    std::vector<std::string> m_dateLines;
};

// The filter: at most one condition per field, all of which a record must meet. Applying it
// writes each record's status ("2" meets it, "0" does not); the window shows the marked or the
// unmarked records. After it was applied, every record saved gets its status again.
class TFilterList : public TemplateContent {
public:
    static constexpr const char* FileName = "filter.dat";
    static constexpr char kMeets = StatusPass::kMarked;
    static constexpr char kFails = StatusPass::kUnmarked;

    enum class FileState { Read, Missing, Damaged };

    // The filter file: the conditions in list order, each its column, kind, undefined flag and
    // operator as raw bytes, the two values as tagged strings and the lines as a list of them.
    // A missing file leaves the list as it was; a damaged one empties it.
    FileState ReadFile(const QString& path);
    bool LoadFromFile(const QString& path) { return ReadFile(path) == FileState::Read; }
    bool SaveToFile(const QString& path) const;

    // TemplateContent: filter templates are files of the same form.
    bool saveTo(const QString& path) const override { return SaveToFile(path); }
    bool loadFrom(const QString& path) override { return LoadFromFile(path); }
    void clear() override { m_conditions.clear(); }

    int Count() const { return static_cast<int>(m_conditions.size()); }
    // Null when out of range.
    const TFilter* Condition(int index) const;
    // The condition of a column, or -1.
    int IndexOf(int column) const;
    // An undefined condition for the column, unless it has one already; its index either way.
    int AddCondition(int column, std::uint8_t kind);
    // Replaces condition `index` with `condition`, prepared.
    void SetCondition(int index, const TFilter& condition);
    void DeleteCondition(int index);
    bool hasDefinedCondition() const;
    const QList<TFilter>& conditions() const { return m_conditions; }
    void setConditions(const QList<TFilter>& conditions);

    // The conditions are read again when the date format or the locale changed.
    void setReading(const FilterReading& reading);

    // Set by applying the filter; a non-stop search and Replace clear it, as the statuses
    // then no longer come from the filter.
    bool filtersApplied() const { return m_applied; }
    void setFiltersApplied(bool applied) { m_applied = applied; }

    // Whether the record meets every defined condition.
    bool Meets(const dbase::Cursor& record) const;
    // Before a record is stored: while the filter is applied, writes the record's status from
    // it (an empty filter marks every record). Otherwise the statuses are a search's marks, which
    // storing a record must not change: every record left on the card is stored.
    void EvaluateRecord(dbase::Cursor& record) const;
    // Marks every record of the table in one pass (see StatusPass) and sets the applied flag.
    StatusPass::Outcome ApplyToAll(const store::RecordStore& store,
                                   const StatusPass::Progress& progress);

private:
    // A condition that cannot be compared with its column (a file from another layout) is
    // passed over.
    bool fits(const TFilter& condition, const dbase::Cursor& record) const;

    QList<TFilter> m_conditions;
    FilterReading m_reading;
    bool m_applied = false;
};
