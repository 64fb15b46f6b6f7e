/*
 * Fills a store once per suite with ten thousand generated rows, applies one sort order after
 * another, and checks each browse cursor position against the rows sorted in memory. Fixed seeds
 * in makeRows give the same rows on every run. SetUpTestSuite writes them through the store's
 * record cursor, and TearDownTestSuite frees the shared directory objects. expectOrder opens a
 * fresh store for each order and compares only the sort fields, because records equal on every key
 * may come back in any order among themselves.
 */
#include "SortStoreSupport.h"
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

using dbase::Cursor;
using dbase::OpenMode;
using store::SortColumns;

namespace {

constexpr int kRecords = 10000;
using namespace sortcolumns;

struct Row {
    std::string name;
    std::string producer;
    std::string date; // YYYYMMDD or empty
    long quantity = 0;
    long long cents = 0;
};

// Uses toupper on each byte as unsigned char, so only letters of the current C locale change case.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Always writes two digits after the point: -1205 gives "-12.05" and -5 gives "-0.05".
std::string amountText(long long cents) {
    std::ostringstream out;
    out << (cents < 0 ? "-" : "") << std::llabs(cents) / 100 << '.'
        << (std::llabs(cents) % 100 < 10 ? "0" : "") << std::llabs(cents) % 100;
    return out.str();
}

// The sign is taken from the first character because whole is 0 for "-0.05". In that case whole is
// 0, fraction is 5, and the result is -5. The fraction is read as hundredths, so the text must
// have two digits after the point.
long long centsOf(const std::string& text) {
    const auto point = text.find('.');
    const long long whole = std::stoll(text.substr(0, point));
    const long long fraction = point == std::string::npos ? 0 : std::stoll(text.substr(point + 1));
    return whole * 100 + (text.front() == '-' ? -fraction : fraction);
}

// Unique names (letter case aside) and amounts, so that each order has one right sequence;
// few producers and quantities, so that two-field orders have ties to break; negative and
// very large amounts, and empty dates, where descending keys are easiest to get wrong.
std::vector<Row> makeRows() {
    std::mt19937 random(20261212);
    std::mt19937_64 random64(7);
    const std::string nameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -";
    const char* producers[] = {"acme", "ACME", "Bolt & Co", "zenith", "", "Hammer Works"};
    std::set<std::string> names;
    std::set<long long> amounts;
    std::vector<Row> rows;
    while (rows.size() < kRecords) {
        Row row;
        // Names are 1 to 14 characters long. Trailing spaces are trimmed, and a name left empty is
        // thrown away below.
        const int length = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i)
            row.name += nameCharacters[random() % nameCharacters.size()];
        while (!row.name.empty() && row.name.back() == ' ')
            row.name.pop_back();
        // Amounts of every size the column holds, one in eight negative (one digit less).
        const bool negative = random() % 8 == 0;
        // limit is 10 raised to 1 + digits: up to 10^14 cents for positive amounts and 10^13 for
        // negative ones.
        unsigned long long limit = 10;
        for (auto digits = random() % (negative ? 13 : 14); digits > 0; --digits)
            limit *= 10;
        const auto magnitude = static_cast<long long>(random64() % limit);
        row.cents = negative ? -magnitude : magnitude;
        // A name already taken in any letter case, or an amount already used, discards the row and
        // draws a new one. The generators have advanced by then, so the next row differs.
        if (row.name.empty() || !names.insert(upper(row.name)).second ||
            !amounts.insert(row.cents).second)
            continue;
        row.producer = producers[random() % std::size(producers)];
        row.quantity = static_cast<long>(random() % 12);
        // One row in twenty has no date. Years run from 1901 to 2099 and days only to 28, so every
        // date is valid in every month.
        if (random() % 20 != 0) {
            char date[9];
            std::snprintf(date, sizeof date, "%04d%02d%02d",
                          1901 + static_cast<int>(random() % 199),
                          1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
            row.date = date;
        }
        rows.push_back(row);
    }
    return rows;
}

// One sort field and its direction, as the test compares it.
struct Part {
    int column;
    bool descending;
};

// Compares one field of two rows the way its index key should: text without letter case,
// numbers and dates by value, an empty date before every other.
int compareField(int column, const Row& a, const Row& b) {
    const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (column) {
    case kItemName:
        return order(upper(a.name), upper(b.name));
    case kProducer:
        return order(upper(a.producer), upper(b.producer));
    case kPurchaseDate:
        return order(a.date, b.date);
    case kQuantity:
        return order(a.quantity, b.quantity);
    default:
        return order(a.cents, b.cents);
    }
}

std::string describe(const Row& row) {
    return row.name + " | " + row.producer + " | " + row.date + " | " +
           std::to_string(row.quantity) + " | " + amountText(row.cents);
}

class ManyRecords : public ::testing::Test {
protected:
    // The rows go in through a record cursor with the store's hooks attached. The date is set only
    // when there is one. Cost is written as cents divided by 100.
    static void SetUpTestSuite() {
        s_root = new TempDir;
        s_dirs = new StoreDirectories(s_root->path());
        s_rows = makeRows();
        auto store = s_dirs->openStore();
        auto card = store->createRecordCursor();
        store->attachHooks(*card);
        card->open(OpenMode::Shared);
        for (const Row& row : s_rows) {
            card->append();
            card->setText(kItemName, row.name);
            card->setText(kProducer, row.producer);
            if (!row.date.empty())
                card->setDate(kPurchaseDate, row.date);
            card->setNumber(kQuantity, static_cast<double>(row.quantity));
            card->setNumber(kCost, static_cast<double>(row.cents) / 100.0);
            card->post();
        }
    }

    static void TearDownTestSuite() {
        delete s_dirs;
        delete s_root;
    }

    // Sorts the store by `columns` and checks the browse cursor's records one by one against
    // the rows sorted by `parts`.
    void expectOrder(const SortColumns& columns, const std::vector<Part>& parts) {
        auto store = s_dirs->openStore();
        ASSERT_TRUE(applyOrder(*store, columns));

        std::vector<Row> expected = s_rows;
        std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
            for (const Part& part : parts) {
                const int order = compareField(part.column, a, b);
                if (order != 0)
                    return part.descending ? order > 0 : order < 0;
            }
            return false;
        });
        const auto sameKeys = [&](const Row& a, const Row& b) {
            return std::all_of(parts.begin(), parts.end(), [&](const Part& part) {
                return compareField(part.column, a, b) == 0;
            });
        };

        Cursor& browse = store->browse();
        std::size_t position = 0;
        for (browse.first(); !browse.atEnd(); browse.next(), ++position) {
            ASSERT_LT(position, expected.size());
            Row shown;
            shown.name = browse.text(kItemName);
            shown.producer = browse.text(kProducer);
            // A record without a date reads as "", matching the empty date that compareField puts
            // first.
            shown.date = browse.date(kPurchaseDate).value_or("");
            shown.quantity = std::lround(browse.number(kQuantity));
            // The cost is read back from its text rather than as a double, so large amounts keep
            // exact cents.
            shown.cents = centsOf(browse.numberText(kCost));
            ASSERT_TRUE(sameKeys(shown, expected[position]))
                << "record " << position << " is " << describe(shown) << ", expected "
                << describe(expected[position]);
        }
        EXPECT_EQ(position, expected.size());
    }

    // Shared by every test in the suite and built once in SetUpTestSuite, so no test changes the
    // records.
    static TempDir* s_root;
    static StoreDirectories* s_dirs;
    static std::vector<Row> s_rows;
};

TempDir* ManyRecords::s_root = nullptr;
StoreDirectories* ManyRecords::s_dirs = nullptr;
std::vector<Row> ManyRecords::s_rows;

} // namespace

// In SortColumns, each column is followed by its direction: 0 is ascending and 1 is descending, as
// the matching Part lists show.
TEST_F(ManyRecords, ByTextThenByNumberDescending) {
    expectOrder({kItemName, 0, 0, 0}, {{kItemName, false}});
    expectOrder({kCost, 1, 0, 0}, {{kCost, true}});
}

TEST_F(ManyRecords, NumbersDatesAndTextHoldInBothDirections) {
    expectOrder({kCost, 0, 0, 0}, {{kCost, false}});
    expectOrder({kPurchaseDate, 0, 0, 0}, {{kPurchaseDate, false}});
    expectOrder({kPurchaseDate, 1, 0, 0}, {{kPurchaseDate, true}});
    expectOrder({kItemName, 1, 0, 0}, {{kItemName, true}});
}

// Few producers and quantities make long runs of ties, so the second field's direction decides
// most of the order.
TEST_F(ManyRecords, TwoFieldOrdersKeepBothDirections) {
    expectOrder({kProducer, 0, kCost, 1}, {{kProducer, false}, {kCost, true}});
    expectOrder({kProducer, 1, kCost, 0}, {{kProducer, true}, {kCost, false}});
    expectOrder({kQuantity, 0, kProducer, 1}, {{kQuantity, false}, {kProducer, true}});
    expectOrder({kQuantity, 1, kPurchaseDate, 0}, {{kQuantity, true}, {kPurchaseDate, false}});
    // Two text fields run in the primary's direction.
    expectOrder({kProducer, 1, kItemName, 0}, {{kProducer, true}, {kItemName, true}});
}
