#pragma once

#include "dbase/Column.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The sort order of the open database: one or two columns, each ascending or descending,
// turned into a dBASE index expression. Kept per database in a 4-byte file.
namespace store {

enum IndexOptions : int { kDescendingIndex = 4, kExpressionIndex = 16 };

struct SortColumns {
    std::uint8_t primaryColumn = 0;
    std::uint8_t primaryDescending = 0;
    std::uint8_t secondaryColumn = 0;
    std::uint8_t secondaryDescending = 0;

    bool operator==(const SortColumns&) const = default;
};

class TIndex {
public:
    SortColumns order;
    bool filteredMode = false;

    const std::string& expression() const { return m_expression; }
    const std::string& filteredExpression() const { return m_filteredExpression; }
    int options() const { return m_options; }
    // The expression the browse cursor's tag must have in the current mode.
    const std::string& activeExpression() const {
        return filteredMode ? m_filteredExpression : m_expression;
    }

    bool hasSecondary() const;

    void SaveSortOrder() { m_saved = order; }
    void RestoreSortOrder() { order = m_saved; }
    bool SortOrderChanged() const { return !(order == m_saved); }
    void ResetSortOrder();

    // The database's sort-order file: its table's path with the extension "idx".
    static std::filesystem::path sortOrderPath(const std::filesystem::path& tablePath);
    // Reset, then read the file; a missing or short file leaves the zero state.
    void LoadSortOrder(const std::filesystem::path& file);
    bool StoreSortOrder(const std::filesystem::path& file) const;
    // A sort order naming columns the table does not have (a file from another layout)
    // goes back to the zero state.
    void DiscardColumnsBeyond(int columnCount);

    // Fills the expression, the filtered expression and the options from the columns.
    void BuildExpression(const std::vector<dbase::ColumnDef>& columns);

private:
    struct Part {
        std::string text;
        int keyLength = 0;
    };
    static Part part(const dbase::ColumnDef& column, bool descending, int room);
    void buildSingle(const dbase::ColumnDef& column, bool descending);
    void buildPair(const dbase::ColumnDef& primary, const dbase::ColumnDef& secondary);

    SortColumns m_saved;
    std::string m_expression;
    std::string m_filteredExpression;
    int m_options = kExpressionIndex;
};

} // namespace store
