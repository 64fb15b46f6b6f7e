/*
 * Turns a sort order of one or two columns into a dBASE index expression, and into a second
 * expression with column 1 in front for filtered browsing. The order is kept in a 4-byte file.
 * BuildExpression picks buildSingle or buildPair. buildPair uses part() to fit both columns into a
 * 99-byte key, and text is upper-cased so that letter case does not change the order.
 * SaveSortOrder, RestoreSortOrder and SortOrderChanged compare the live order with the saved copy,
 * which LoadSortOrder also sets.
 */
#include "_Index.h"

#include <fstream>

namespace store {
namespace {

using dbase::ColumnDef;
using dbase::ColumnKind;

constexpr int kMaxExpression = 100;
// The first column of a pair gets at most 59 bytes of the key, which leaves at least 40 for the
// second.
constexpr int kFirstPartRoom = 59;
constexpr int kKeyRoom = 99; // one byte of the 100 stays free for the filter mark
constexpr int kWholeNumberWidth = 20;
// Subtracting a number from this constant reverses the order, so 7 gives a smaller key than 5.
const std::string kNines = "999999999999999999";

bool isText(const ColumnDef& column) {
    return column.kind == ColumnKind::Character || column.kind == ColumnKind::Memo;
}

std::string numberPart(const std::string& name, bool descending, int width) {
    // Descending numbers always take 20 characters. Ascending ones take the width the caller
    // allows.
    if (descending)
        return "STR(" + kNines + "-" + name + ", 20, 4)";
    return "STR(" + name + ", " + std::to_string(width) + ", 4)";
}

std::string datePart(const std::string& name, bool descending) {
    // A descending date becomes a 10-digit distance from a far date, so later dates sort first.
    // DTOS gives 8 characters.
    return descending ? "STR({12/31/3099}-" + name + ", 10, 0)" : "DTOS(" + name + ")";
}

} // namespace

bool TIndex::hasSecondary() const {
    // Column 0 (the number) and column 1 (the mark) cannot be secondary, and neither can a copy of
    // the primary. The default 0 therefore means there is no secondary column.
    return order.secondaryColumn >= 2 && order.secondaryColumn != order.primaryColumn;
}

void TIndex::ResetSortOrder() {
    order = {};
    m_saved = {};
    m_expression.clear();
    m_filteredExpression.clear();
    m_options = kExpressionIndex;
}

std::filesystem::path TIndex::sortOrderPath(const std::filesystem::path& tablePath) {
    std::filesystem::path path = tablePath;
    return path.replace_extension("idx");
}

void TIndex::LoadSortOrder(const std::filesystem::path& file) {
    ResetSortOrder();
    std::ifstream in(file, std::ios::binary);
    char bytes[4];
    // A missing file or one shorter than 4 bytes leaves the reset state.
    if (!in.read(bytes, sizeof bytes))
        return;
    order = {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
             static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3])};
    m_saved = order;
}

bool TIndex::StoreSortOrder(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The byte order is primary column, primary direction, secondary column, secondary direction,
    // which is the layout LoadSortOrder reads.
    const char bytes[4] = {
        static_cast<char>(order.primaryColumn), static_cast<char>(order.primaryDescending),
        static_cast<char>(order.secondaryColumn), static_cast<char>(order.secondaryDescending)};
    return out.write(bytes, sizeof bytes) && out.flush();
}

void TIndex::DiscardColumnsBeyond(int columnCount) {
    if (order.primaryColumn >= columnCount || order.secondaryColumn >= columnCount)
        ResetSortOrder();
}

TIndex::Part TIndex::part(const ColumnDef& column, bool descending, int room) {
    const std::string& name = column.name;
    switch (column.kind) {
    case ColumnKind::Character:
        // Example: ITEMNAME, 80 wide, with 59 bytes of room becomes UPPER(SUBSTR(ITEMNAME, 1, 59))
        // and takes 59 bytes.
        if (column.width > room)
            return {"UPPER(SUBSTR(" + name + ", 1, " + std::to_string(room) + "))", room};
        return {"UPPER(" + name + ")", column.width};
    case ColumnKind::Numeric:
    case ColumnKind::Float: {
        // After a 59-byte text part the room is 40, so a number still gets its full 20 characters.
        const int width = std::min(room, kWholeNumberWidth);
        return {numberPart(name, descending, width), width};
    }
    case ColumnKind::Date:
        // Counted at its real length, so that the key never grows past what an index holds.
        return {datePart(name, descending), descending ? 10 : 8};
    case ColumnKind::Memo:
        // A memo is keyed on its first line and is always counted at the full room it was given.
        return {"UPPER(SUBSTR(MLINE(" + name + ", 1), 1, " + std::to_string(room) + "))", room};
    default:
        // Other kinds give empty text, and buildPair then leaves the expression empty.
        return {};
    }
}

void TIndex::buildSingle(const ColumnDef& column, bool descending) {
    const std::string& name = column.name;
    const int textDirection = descending ? kDescendingIndex : 0;
    switch (column.kind) {
    case ColumnKind::Character:
        m_expression =
            column.width <= kKeyRoom ? "UPPER(" + name + ")" : "UPPER(SUBSTR(" + name + ", 1, 99))";
        // Text cannot be reversed inside the expression, so a descending order flags the whole
        // index as descending. Numbers and dates reverse inside the expression instead.
        m_options |= textDirection;
        break;
    case ColumnKind::Numeric:
    case ColumnKind::Float:
        m_expression = numberPart(name, descending, kWholeNumberWidth);
        break;
    case ColumnKind::Date:
        m_expression = datePart(name, descending);
        break;
    case ColumnKind::Memo:
        m_expression = "UPPER(MLINE(" + name + ", 1))";
        m_options |= textDirection;
        break;
    default:
        break;
    }
}

void TIndex::buildPair(const ColumnDef& primary, const ColumnDef& secondary) {
    bool p = order.primaryDescending != 0;
    bool s = order.secondaryDescending != 0;
    // A text part cannot be reversed inside a key: the whole index turns descending and the
    // number or date part is written the other way round to make up for it.
    if (isText(primary) && isText(secondary)) {
        s = p;
        if (p)
            m_options |= kDescendingIndex;
    } else if (isText(primary)) {
        if (p) {
            // Example: text descending first, number ascending second. The index runs descending
            // and the number is written descending, so within each text value the numbers still
            // come out ascending.
            m_options |= kDescendingIndex;
            s = !s;
        }
    } else if (isText(secondary)) {
        if (s) {
            m_options |= kDescendingIndex;
            p = !p;
        }
    }
    const Part first = part(primary, p, kFirstPartRoom);
    // The second part gets 99 minus the first part's length. After a 59-byte text, that is 40.
    const Part second = part(secondary, s, kKeyRoom - first.keyLength);
    if (first.text.empty() || second.text.empty())
        return;
    m_expression = first.text + "+" + second.text;
}

void TIndex::BuildExpression(const std::vector<ColumnDef>& columns) {
    m_expression.clear();
    m_filteredExpression.clear();
    m_options = kExpressionIndex;
    // The table needs at least the number column and the mark column. A primary column past the
    // end leaves both expressions empty.
    if (order.primaryColumn >= columns.size() || columns.size() < 2)
        return;
    const ColumnDef& primary = columns[order.primaryColumn];
    if (hasSecondary() && order.secondaryColumn < columns.size())
        buildPair(primary, columns[order.secondaryColumn]);
    else
        buildSingle(primary, order.primaryDescending != 0);
    if (m_expression.empty())
        return;
    m_expression = m_expression.substr(0, kMaxExpression);
    // Putting column 1 first, as in "MARK+UPPER(ITEMNAME)", groups the records by mark within this
    // order.
    m_filteredExpression = (columns[1].name + "+" + m_expression).substr(0, kMaxExpression);
}

} // namespace store
