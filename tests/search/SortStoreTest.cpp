/*
 * Tests how RecordStore orders its browse cursor on a real database built from the template tables
 * in a temporary directory. Applying an order finds or creates an index tag, reuses a tag with the
 * same expression and options, and names a new tag from the current tag count, with an F for
 * filtered tags. The order of each database is saved in a file beside it and restored at open. The
 * LetterRanges fixture adds eight records and checks letter tabs against filter states and letter
 * counts. applyOrder saves the previous order before switching, as the window does.
 */
#include "ScriptedMessages.h"
#include "SortDialogModel.h"
#include "SortStoreSupport.h"
#include "TempDir.h"
#include "TemplateLayout.h"

#include <fstream>
#include <gtest/gtest.h>

using dbase::Cursor;
using dbase::OpenMode;
using store::FilterState;
using store::RecordStore;
using store::SortColumns;

namespace {

using namespace sortcolumns;

// m_root must be declared before m_dirs, because members initialise in declaration order and
// m_dirs creates its directories under m_root.path().
class SortStore : public ::testing::Test {
protected:
    // The tag the browse cursor uses for `columns`.
    std::string apply(RecordStore& store, SortColumns columns, bool filtered = false) {
        EXPECT_TRUE(applyOrder(store, columns, filtered));
        return store.browse().activeTag();
    }

    TempDir m_root;
    StoreDirectories m_dirs{m_root.path()};
    ScriptedMessages m_messages;
};

// Records a failure but returns an empty TagInfo, so the test can carry on and report its other
// checks.
dbase::TagInfo tagNamed(Cursor& cursor, const std::string& name) {
    for (const auto& tag : cursor.tags())
        if (tag.name == name)
            return tag;
    ADD_FAILURE() << "no tag " << name;
    return {};
}

} // namespace

// At open the tags are IDX0 and IDX1, the plain and filtered entry order. A new tag is named by
// the number of tags already there: Item Name ascending is IDX2, descending IDX3, and filtered
// IDXF4. Asking again for an existing order reuses its tag instead of adding one, so the test ends
// with five tags.
TEST_F(SortStore, TagsAreFoundByExpressionAndOptionsAndNamedByTheTagCount) {
    auto store = m_dirs.openStore();
    const auto messagesAtOpen = m_messages.shown().size();
    EXPECT_EQ(store->browse().activeTag(), "IDX0");
    EXPECT_EQ(apply(*store, {kItemName, 0, 0, 0}), "IDX2");
    EXPECT_EQ(apply(*store, {kItemName, 1, 0, 0}), "IDX3");
    EXPECT_EQ(apply(*store, {kItemName, 0, 0, 0}), "IDX2");
    EXPECT_EQ(apply(*store, {kItemName, 0, 0, 0}, true), "IDXF4");
    EXPECT_EQ(apply(*store, {0, 0, 0, 0}, true), "IDX1");
    EXPECT_EQ(apply(*store, {0, 0, 0, 0}), "IDX0");

    const auto descending = tagNamed(store->browse(), "IDX3");
    EXPECT_EQ(descending.expression, "UPPER(ITEMNAME)");
    EXPECT_TRUE(descending.descending);
    // A filtered tag puts the mark column in front of the sort key.
    EXPECT_EQ(tagNamed(store->browse(), "IDXF4").expression, "MARK+UPPER(ITEMNAME)");
    EXPECT_EQ(store->browse().tags().size(), 5u);
    // Creating tags shows no message beyond the ones shown at open.
    EXPECT_EQ(m_messages.shown().size(), messagesAtOpen);
}

// The order file is named after the database with .idx instead of .dbf. Reopening restores Cost
// descending and builds its tag as IDX2, giving three tags. A short file and an empty file both
// fall back to entry order, as a missing file does.
TEST_F(SortStore, EachDatabaseReopensInTheOrderOfItsSortOrderFile) {
    const auto file = RecordStore::sortOrderFile(m_dirs.data, "data.dbf");
    EXPECT_EQ(file, m_dirs.data / "data.idx");
    {
        auto store = m_dirs.openStore();
        apply(*store, {kCost, 1, 0, 0});
        ASSERT_TRUE(store->sortOrder().StoreSortOrder(file));
    }
    {
        auto store = m_dirs.openStore();
        EXPECT_EQ(store->sortOrder().order, (SortColumns{kCost, 1, 0, 0}));
        EXPECT_EQ(store->browse().activeTag(), "IDX2");
        EXPECT_EQ(store->browse().tags().size(), 3u) << "the order's tag is reused";
    }
    for (const std::string& content : {std::string("\x0C\x01\x00", 3), std::string()}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        auto store = m_dirs.openStore();
        EXPECT_EQ(store->sortOrder().order, SortColumns{}) << content.size() << " bytes";
        EXPECT_EQ(store->browse().activeTag(), "IDX0");
    }
    std::filesystem::remove(file);
    EXPECT_EQ(m_dirs.openStore()->sortOrder().order, SortColumns{});
}

TEST_F(SortStore, SortFieldsLeaveOutMultiLineAndPictureFields) {
    auto store = m_dirs.openStore();
    const QStringList captions = {
        "Item Name:",     "Producer:",      "Category:", "Location:",      "Model Number:",
        "Serial Number:", "Purchase Date:", "Warranty:", "Small Picture:", "Quantity:",
        "Cost:",          "Total Cost:",    "Value:",    "Total Value:",   "Status:",
        "Condition:",     "Custom 1:",      "Custom 2:", "Attachment:",    "Phone Service:",
        "Notes:",         "Picture:"};
    // sortFields pairs each caption with the store's column for it, starting at kFirstUserColumn.
    // The check below ties a field's column to its caption's index in the list.
    const QList<SortField> fields = sortFields(captions, *store);
    ASSERT_EQ(fields.size(), 22);
    QStringList unlisted;
    QStringList text;
    for (const SortField& field : fields) {
        EXPECT_EQ(field.column, captions.indexOf(field.name) + store::kFirstUserColumn);
        if (!field.listed)
            unlisted << field.name;
        if (field.text)
            text << field.name;
    }
    // Only picture and multi-line fields are unlisted. Dates and numbers are listed but are not
    // text, which is what decides their direction and letter tabs.
    EXPECT_EQ(unlisted, (QStringList{"Small Picture:", "Notes:", "Picture:"}));
    EXPECT_EQ(text.size(), 13);
    EXPECT_FALSE(text.contains("Purchase Date:"));
    EXPECT_FALSE(text.contains("Cost:"));
}

namespace {

// Records whose names fall under "A", "B" and "Z", some of them marked by a filter.
class LetterRanges : public SortStore {
protected:
    // Appends eight records through a record cursor with the store's hooks attached. Names that
    // start with a digit or a symbol, or are empty, test where the A and Z ranges end; records
    // with mark "2" are the ones a Normal filter shows.
    LetterRanges() {
        m_store = m_dirs.openStore();
        auto card = m_store->createRecordCursor();
        m_store->attachHooks(*card);
        card->open(OpenMode::Shared);
        const std::pair<const char*, const char*> records[] = {
            {"3 drills", "2"}, {"anvil", "0"}, {"", "2"},       {"Bolts", "2"},
            {"bucket", "0"},   {"zinc", "0"},  {"~tilde", "2"}, {"[bracket", "0"},
        };
        for (const auto& [name, mark] : records) {
            card->append();
            card->setText(kItemName, name);
            card->setText(kMark, mark);
            card->post();
        }
    }

    // Applies the letter's range to the browse cursor and returns the names it then holds in
    // order. expectRange is what ApplyLetterRange should report; it reports false when letter tabs
    // do not apply.
    std::vector<std::string> letter(char letter, bool expectRange = true) {
        EXPECT_EQ(m_store->ApplyLetterRange(m_store->browse(), letter), expectRange) << letter;
        return shown();
    }

    std::vector<std::string> shown() {
        std::vector<std::string> names;
        Cursor& browse = m_store->browse();
        for (browse.first(); !browse.atEnd(); browse.next())
            names.push_back(browse.text(kItemName));
        return names;
    }

    // Sets the filter as the window does: state, then filtered mode, then SaveSortOrder before
    // ApplySortOrder, so the store sees an order to switch to.
    void filter(FilterState state) {
        m_store->setFilterState(state);
        m_store->sortOrder().filteredMode = state != FilterState::Off;
        m_store->sortOrder().SaveSortOrder();
        ASSERT_TRUE(m_store->ApplySortOrder());
    }

    std::unique_ptr<RecordStore> m_store;
};

using Names = std::vector<std::string>;

} // namespace

// In the ascending upper-cased key, the empty name and "3 drills" sort before "ANVIL" and fall
// under A. '[' and '~' sort after 'Z' and fall under Z. A descending tag yields the same ranges in
// reverse order.
TEST_F(LetterRanges, AAndZCatchEverythingBeforeAndAfterTheAlphabetInBothDirections) {
    apply(*m_store, {kItemName, 0, 0, 0});
    EXPECT_TRUE(m_store->LetterTabsActive());
    EXPECT_EQ(letter('A'), (Names{"", "3 drills", "anvil"}));
    EXPECT_EQ(letter('B'), (Names{"Bolts", "bucket"}));
    EXPECT_EQ(letter('C'), Names{});
    EXPECT_EQ(letter('Z'), (Names{"zinc", "[bracket", "~tilde"}));

    apply(*m_store, {kItemName, 1, 0, 0});
    EXPECT_EQ(letter('A'), (Names{"anvil", "3 drills", ""}));
    EXPECT_EQ(letter('B'), (Names{"bucket", "Bolts"}));
    EXPECT_EQ(letter('Z'), (Names{"~tilde", "[bracket", "zinc"}));
}

// Normal shows the marked records and Reversed the unmarked ones, intersected with the letter's
// range. With letter tabs off (option 1) or with a Cost order, only the filter's range applies: 8
// records unfiltered, 4 marked.
TEST_F(LetterRanges, FilterStatesShowTheMarkedOrTheUnmarkedRecords) {
    apply(*m_store, {kItemName, 0, 0, 0});
    filter(FilterState::Normal);
    EXPECT_EQ(m_store->browse().activeTag(), "IDXF3");
    EXPECT_EQ(letter('A'), (Names{"", "3 drills"}));
    EXPECT_EQ(letter('Z'), (Names{"~tilde"}));
    filter(FilterState::Reversed);
    EXPECT_EQ(letter('A'), (Names{"anvil"}));
    EXPECT_EQ(letter('B'), (Names{"bucket"}));
    EXPECT_EQ(letter('Z'), (Names{"zinc", "[bracket"}));

    // Without letter tabs only the filter's range applies.
    m_store->setLetterTabsOption(1);
    EXPECT_FALSE(m_store->LetterTabsActive());
    EXPECT_EQ(letter('A', false), (Names{"anvil", "bucket", "zinc", "[bracket"}));
    filter(FilterState::Off);
    EXPECT_EQ(letter('A', false).size(), 8u);

    // A number order has no letters.
    m_store->setLetterTabsOption(0);
    apply(*m_store, {kCost, 0, 0, 0});
    EXPECT_FALSE(m_store->LetterTabsActive());
    EXPECT_EQ(letter('A', false).size(), 8u);
    filter(FilterState::Normal);
    EXPECT_EQ(letter('A', false).size(), 4u);
}

// The counts string holds one digit per letter from A to Z: 3 under A, 2 under B and 3 under Z.
// Counting moves the cursor, and it ends on the A range.
TEST_F(LetterRanges, CountsFollowTheRangesAndMovesBetweenLetters) {
    apply(*m_store, {kItemName, 1, 0, 0});
    m_store->CountLetters();
    std::string counts;
    for (char c = 'A'; c <= 'Z'; ++c)
        counts += std::to_string(m_store->letterCount(c));
    EXPECT_EQ(counts, "32000000000000000000000003");
    EXPECT_EQ(shown(), (Names{"anvil", "3 drills", ""})) << "counting ends on the A range";

    filter(FilterState::Normal);
    m_store->CountLetters();
    EXPECT_EQ(m_store->letterCount('A'), 2u);
    EXPECT_EQ(m_store->letterCount('B'), 1u);
    EXPECT_EQ(m_store->letterCount('Z'), 1u);

    // AdjustLetterCounts moves one record from the first letter to the second, and 0 stands for no
    // letter. Starting from B 1 and Z 1, ('B','Z') gives B 0 and Z 2, (0,'C') adds one to C, and
    // ('C',0) takes it away again.
    m_store->AdjustLetterCounts('B', 'Z');
    m_store->AdjustLetterCounts(0, 'C');
    EXPECT_EQ(m_store->letterCount('B'), 0u);
    EXPECT_EQ(m_store->letterCount('C'), 1u);
    EXPECT_EQ(m_store->letterCount('Z'), 2u);
    m_store->AdjustLetterCounts('C', 0);
    EXPECT_EQ(m_store->letterCount('C'), 0u);
}

// The filter's range must still hold when the tag runs backwards: the unmarked names come out Z to
// A.
TEST_F(LetterRanges, FilterRangesHoldInDescendingTags) {
    apply(*m_store, {kItemName, 1, 0, 0});
    filter(FilterState::Reversed);
    EXPECT_EQ(letter('Z'), (Names{"[bracket", "zinc"}));
    m_store->setLetterTabsOption(1);
    EXPECT_EQ(letter('A', false), (Names{"[bracket", "zinc", "bucket", "anvil"}));

    // A number before a descending text field makes a descending tag too.
    m_store->setLetterTabsOption(0);
    // Cost ascending followed by Item Name descending in filtered mode is expected to give a
    // descending tag, so the unmarked names come out in the same reverse order as above.
    apply(*m_store, {kCost, 0, kItemName, 1}, true);
    EXPECT_EQ(letter('A', false), (Names{"[bracket", "zinc", "bucket", "anvil"}));
}
