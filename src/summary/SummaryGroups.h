#pragma once

#include "dbase/Decimal.h"

#include <QString>
#include <Qt>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Records grouped by the text of one field: how many items each group holds, what their
// numeric field adds up to, and each group's share of the whole. Sums are exact decimals, so
// the totals and shares shown are the ones a calculator gives.
namespace summary {

// One group.
struct TSummaryRec {
    QString text; // as first met
    std::int64_t count = 0;
    dbase::Decimal sum;
};

enum class SummaryColumn { Name, Count, Sum, Share };

class SummaryGroups {
public:
    // Adds to the group of `text` (Windows-1252), found without regard to letter case; a text
    // met for the first time starts a group, shown as spelled here, at the end of the list.
    void add(std::string_view text, std::int64_t count, const dbase::Decimal& sum);

    int size() const { return static_cast<int>(m_order.size()); }
    bool empty() const { return m_order.empty(); }
    // Group `row` in the current order.
    const TSummaryRec& at(int row) const { return m_groups[m_order[row]]; }

    std::int64_t totalCount() const { return m_totalCount; }
    const dbase::Decimal& totalSum() const { return m_totalSum; }
    // The group's share of the total sum in tenths of a per cent, rounded half away from zero;
    // 0 when the total is 0.
    std::int64_t shareTenths(int row) const;

    // Name: by text without regard to letter case. The number columns: descending puts the
    // largest first and gives groups of equal value the reverse of their order before;
    // ascending keeps groups of equal value in their order.
    void sortBy(SummaryColumn column, Qt::SortOrder order);

private:
    long double shareOf(const TSummaryRec& group) const;

    std::vector<TSummaryRec> m_groups;
    std::unordered_map<std::string, int> m_index;
    std::vector<int> m_order;
    std::int64_t m_totalCount = 0;
    dbase::Decimal m_totalSum;
    std::string m_key;
};

// The text a list shows for an empty group.
QString groupLabel(const QString& text);
// Texts as the list shows them: a count as an integer, a sum with exactly two decimals, a share
// with one, each with the user's decimal separator and no thousands separators.
QString countText(std::int64_t count);
QString sumText(const dbase::Decimal& sum);
QString shareText(std::int64_t tenths);

// `value` times `factor`, exact while the result fits the decimal type.
dbase::Decimal times(const dbase::Decimal& value, std::int64_t factor);

} // namespace summary
