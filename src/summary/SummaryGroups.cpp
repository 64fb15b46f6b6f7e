/*
 * Groups records by a text field, folding Windows-1252 letter case so that different spellings
 * meet in one group, and keeps each group's count and exact decimal sum along with running totals.
 * Groups are stored once and found through a map from the folded key to their storage index.
 * Sorting permutes only a separate order vector, and at and shareTenths take rows in that order.
 * The free functions make the texts that the list and the printout show.
 */
#include "SummaryGroups.h"

#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QCollator>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace summary {
namespace {

using Units = dbase::Decimal::Units;

// Windows-1252 upper case, so that "Box", "BOX" and "box" meet in one group.
char foldedByte(char byte) {
    // Bytes a to z, and bytes 0xE0 to 0xFE other than 0xF7, move down by 0x20; for example 'b'
    // (0x62) becomes 'B' (0x42).
    const auto c = static_cast<unsigned char>(byte);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    switch (c) {
    case 0x9A: // s, z with caron; oe
    case 0x9C:
    case 0x9E:
        // These three bytes sit 0x10 above their capitals, so 0x9A becomes 0x8A.
        return static_cast<char>(c - 0x10);
    case 0xFF: // y with diaeresis
        return static_cast<char>(0x9F);
    default:
        return byte;
    }
}

// The units of `value` at `scale` (not below its own); false when they do not fit.
bool unitsAt(const dbase::Decimal& value, int scale, Units& result) {
    // Multiplies by 10 once for each digit of scale the value lacks, so 1.5 (15 at scale 1) at
    // scale 3 gives 1500. On false, result holds no usable value.
    result = value.units();
    for (int i = value.scale(); i < scale; ++i)
        if (__builtin_mul_overflow(result, Units(10), &result))
            return false;
    return true;
}

long double toLongDouble(const dbase::Decimal& value) {
    return static_cast<long double>(value.units()) / std::pow(10.0L, value.scale());
}

QString withDecimalSeparator(std::string text) {
    return QString::fromStdString(text).replace('.', platform::locale().decimalSeparator);
}

} // namespace

void SummaryGroups::add(std::string_view text, std::int64_t count, const dbase::Decimal& sum) {
    // m_key is a reused scratch buffer, resized before the transform writes into it.
    m_key.resize(text.size());
    std::transform(text.begin(), text.end(), m_key.begin(), foldedByte);
    auto found = m_index.find(m_key);
    if (found == m_index.end()) {
        // The new group's storage index is its position in m_groups. Appending it to m_order puts
        // it at the end of the current order, even after a sort.
        found = m_index.emplace(m_key, static_cast<int>(m_groups.size())).first;
        m_order.push_back(static_cast<int>(m_groups.size()));
        m_groups.push_back({platform::cp1252::toUnicode(text), 0, {}});
    }
    TSummaryRec& group = m_groups[found->second];
    group.count += count;
    group.sum = group.sum + sum;
    // The totals grow with each group, so they stay equal to the sums over all groups.
    m_totalCount += count;
    m_totalSum = m_totalSum + sum;
}

std::int64_t SummaryGroups::shareTenths(int row) const {
    const dbase::Decimal& sum = at(row).sum;
    if (m_totalSum.isZero())
        return 0;
    // Both sums go to the larger scale so their units compare, and part times 1000 over the whole
    // gives tenths of a per cent. For 1 of 3, 1000 / 3 is 333 rest 1, giving 33.3 %. For 2 of 3,
    // 2000 / 3 is 666 rest 2, and since 4 >= 3 the result is 667.
    const int scale = std::max(sum.scale(), m_totalSum.scale());
    Units part = 0;
    Units whole = 0;
    Units scaled = 0;
    if (unitsAt(sum, scale, part) && unitsAt(m_totalSum, scale, whole) &&
        !__builtin_mul_overflow(part, Units(1000), &scaled)) {
        Units tenths = scaled / whole;
        const Units rest = scaled % whole;
        // Half away from zero, whatever the signs.
        const Units twiceRest = rest < 0 ? -2 * rest : 2 * rest;
        // Division truncates toward zero and the remainder takes the sign of scaled, so magnitudes
        // are compared and the step follows the quotient's sign.
        if (twiceRest >= (whole < 0 ? -whole : whole))
            tenths += (scaled < 0) != (whole < 0) ? -1 : 1;
        return static_cast<std::int64_t>(tenths);
    }
    // Reached on overflow. The long double fraction times 1000, rounded half away from zero by
    // llround, gives the same unit.
    return std::llround(shareOf(at(row)) * 1000);
}

long double SummaryGroups::shareOf(const TSummaryRec& group) const {
    if (m_totalSum.isZero())
        return 0;
    // A fraction of the whole, not a per cent.
    return toLongDouble(group.sum) / toLongDouble(m_totalSum);
}

void SummaryGroups::sortBy(SummaryColumn column, Qt::SortOrder order) {
    // Only m_order moves, so the storage indexes held in m_index stay valid.
    const auto byValue = [&](auto key) {
        const auto greater = [&](int a, int b) { return key(m_groups[a]) > key(m_groups[b]); };
        const auto less = [&](int a, int b) { return key(m_groups[a]) < key(m_groups[b]); };
        if (order == Qt::DescendingOrder) {
            // Reversing before a stable sort puts equal values in reverse: equal groups A, B come
            // out B, A.
            std::reverse(m_order.begin(), m_order.end());
            std::stable_sort(m_order.begin(), m_order.end(), greater);
        } else {
            std::stable_sort(m_order.begin(), m_order.end(), less);
        }
    };
    switch (column) {
    case SummaryColumn::Name: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const int compared = collator.compare(m_groups[a].text, m_groups[b].text);
            return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        });
        break;
    }
    case SummaryColumn::Count:
        byValue([](const TSummaryRec& group) { return group.count; });
        break;
    case SummaryColumn::Sum:
        byValue([](const TSummaryRec& group) { return group.sum; });
        break;
    case SummaryColumn::Share:
        byValue([this](const TSummaryRec& group) { return shareOf(group); });
        break;
    }
}

QString groupLabel(const QString& text) {
    return text.isEmpty() ? QCoreApplication::translate("summary", "(empty)") : text;
}

QString countText(std::int64_t count) {
    return QString::number(count);
}

QString sumText(const dbase::Decimal& sum) {
    return withDecimalSeparator(sum.format(2));
}

QString shareText(std::int64_t tenths) {
    // Digits come from the magnitude so that -5 prints as -0.5. Using -5 / 10 directly would give
    // 0 and lose the sign.
    const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
                       std::to_string(magnitude % 10);
    return withDecimalSeparator(std::move(text));
}

dbase::Decimal times(const dbase::Decimal& value, std::int64_t factor) {
    dbase::Decimal reduced = value;
    for (;;) {
        Units product = 0;
        // On overflow, one fraction digit is rounded away and the multiplication is retried, so
        // scale 3 falls to 2, then 1, then 0.
        if (!__builtin_mul_overflow(reduced.units(), Units(factor), &product))
            return dbase::Decimal(product, reduced.scale());
        if (reduced.scale() == 0)
            break;
        // Too many digits: the smallest fraction digits give way first.
        reduced = reduced.rounded(reduced.scale() - 1);
    }
    // Even scale 0 overflowed, so the result is a tenth of the largest units value, negative when
    // exactly one of value and factor is negative.
    const bool negative = value.isNegative() != (factor < 0);
    const Units largest = std::numeric_limits<Units>::max() / 10;
    return dbase::Decimal(negative ? -largest : largest, 0);
}

} // namespace summary
