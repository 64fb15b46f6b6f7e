/*
 * Tests the sort rules of SortChoices and the TSortButton bar that shows them. SortChoices is
 * built from field entries and applies each menu choice to a store::SortColumns state, returning
 * whether the state moved. TSortButton takes the choices and the current order and derives its
 * labels and menus from them: enabled items, checked items and the direction offered. When a menu
 * item is triggered that alters the state, the bar emits sortOrderChosen or filterStateChosen. The
 * checks read menus through helpers that flatten them to text.
 */
#include "SortBar.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Columns 2 and 3 are text, 4 a number, 5 a memo.
SortChoices sampleChoices() {
    // Each entry is caption, column, text flag and a flag for being offered. Notes has both flags
    // false and shows as "(off)" in both field menus. Cost is not text but is still offered.
    return SortChoices({{"Item Name", 2, true, true},
                        {"Producer", 3, true, true},
                        {"Cost", 4, false, true},
                        {"Notes", 5, false, false}});
}

// Fields in order: primary column, primary descending, secondary column, secondary descending.
// Column 0 means entry order for the primary and NONE for the secondary.
store::SortColumns order(int primary, bool primaryDown, int secondary, bool secondaryDown) {
    return {static_cast<std::uint8_t>(primary), static_cast<std::uint8_t>(primaryDown),
            static_cast<std::uint8_t>(secondary), static_cast<std::uint8_t>(secondaryDown)};
}

// Separators are skipped. A disabled item gains " (off)" and a checked one " [x]", as in "Producer
// [x]" or "Descending (off)".
QStringList itemStates(QMenu* menu) {
    QStringList states;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QString state = action->text() + (action->isEnabled() ? "" : " (off)") +
                        (action->isChecked() ? " [x]" : "");
        states << state;
    }
    return states;
}

// The title must match exactly, including the & mnemonic. Otherwise the result is null.
QMenu* submenu(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

} // namespace

TEST(SortChoices, ChoicesFollowTheFieldAndDirectionRules) {
    const SortChoices choices = sampleChoices();
    struct Case {
        const char* what;
        store::SortColumns before;
        int choice; // a column, or 0/1 for ascending/descending
        bool changed;
        store::SortColumns after;
    };
    // Two traces. Choosing column 4 as primary over order(2, false, 4, true) moves 4 to primary
    // and sets the secondary to 0 (NONE), but its descending flag stays true. Choosing 0, entry
    // order, clears the secondary to 0 as well.
    const Case cases[] = {
        {"primary", order(2, false, 3, false), 0, true, order(0, false, 0, false)},
        {"primary", order(0, false, 0, false), 0, false, order(0, false, 0, false)},
        {"primary", order(2, false, 4, false), 2, false, order(2, false, 4, false)},
        // The secondary field chosen as primary leaves no secondary.
        {"primary", order(2, false, 4, true), 4, true, order(4, false, 0, true)},
        // Two text fields: the secondary takes the primary's direction.
        {"primary", order(4, true, 3, false), 2, true, order(2, true, 3, true)},
        {"secondary", order(2, true, 0, false), 3, true, order(2, true, 3, true)},
        {"secondary", order(2, false, 4, true), 0, true, order(2, false, 0, true)},
        {"secondary", order(2, false, 0, false), 1, false, order(2, false, 0, false)},
        {"primary direction", order(2, false, 3, false), 1, true, order(2, true, 3, true)},
        {"primary direction", order(2, false, 4, false), 1, true, order(2, true, 4, false)},
        {"primary direction", order(2, true, 4, false), 1, false, order(2, true, 4, false)},
        {"secondary direction", order(2, false, 4, false), 1, true, order(2, false, 4, true)},
        {"secondary direction", order(2, false, 0, false), 1, false, order(2, false, 0, false)},
    };
    for (const Case& c : cases) {
        store::SortColumns state = c.before;
        const std::string what = c.what;
        // The case's text picks the SortChoices method. For the direction cases, choice 1 is
        // passed as descending = true.
        const bool changed = what == "primary"     ? choices.choosePrimary(state, c.choice)
                             : what == "secondary" ? choices.chooseSecondary(state, c.choice)
                             : what == "primary direction"
                                 ? choices.choosePrimaryDirection(state, c.choice == 1)
                                 : choices.chooseSecondaryDirection(state, c.choice == 1);
        EXPECT_EQ(changed, c.changed) << c.what << " " << c.choice;
        EXPECT_EQ(state, c.after) << c.what << " " << c.choice;
    }
}

TEST(SortButton, LabelsAndMenusShowTheSortState) {
    TSortButton bar;
    bar.setChoices(sampleChoices());
    bar.resize(301, 24);
    bar.show();
    bar.setSortOrder(order(0, false, 0, false));
    EXPECT_EQ(bar.primaryText(), "Entry Order");
    EXPECT_EQ(bar.secondaryText(), "NONE");
    // The 301-pixel bar splits into 100 for the sort button and 101 for the filter button.
    EXPECT_EQ(bar.findChild<QPushButton*>("SortPrimary")->width(), 100);
    EXPECT_EQ(bar.findChild<QPushButton*>("B_Filter")->width(), 101);
    // Entry order: nothing to choose on the secondary menu.
    EXPECT_EQ(itemStates(bar.secondaryMenu()),
              (QStringList{"&Secondary Sort Field (off)", "Sort &Direction (off)", "&Help"}));

    bar.setSortOrder(order(2, false, 3, false));
    EXPECT_EQ(bar.primaryText(), "Item Name");
    EXPECT_EQ(bar.secondaryText(), "Producer");
    QMenu* fields = submenu(bar.primaryMenu(), "&Primary Sort Field");
    EXPECT_EQ(itemStates(fields),
              (QStringList{"Entry Order", "Item Name [x]", "Producer", "Cost", "Notes (off)"}));
    QMenu* secondary = bar.secondaryMenu();
    EXPECT_EQ(itemStates(submenu(secondary, "&Secondary Sort Field")),
              (QStringList{"NONE", "Item Name (off)", "Producer [x]", "Cost", "Notes (off)"}));
    // Two text fields share the primary's direction: only the current one is offered.
    EXPECT_EQ(itemStates(submenu(secondary, "Sort &Direction")),
              (QStringList{"Ascending [x]", "Descending (off)"}));

    QList<store::SortColumns> chosen;
    QObject::connect(&bar, &TSortButton::sortOrderChosen,
                     [&chosen](const store::SortColumns& order) { chosen << order; });
    // Descending on the primary emits an order in which the text secondary follows to descending.
    // Triggering the already-checked Item Name emits nothing, so only one signal arrives.
    submenu(bar.primaryMenu(), "&Sort Direction")->actions().at(1)->trigger();
    submenu(bar.primaryMenu(), "&Primary Sort Field")->actions().at(1)->trigger(); // checked
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0), order(2, true, 3, true));
}

TEST(SortButton, LabelsFollowRenamedCaptions) {
    TSortButton bar;
    bar.setChoices(sampleChoices());
    bar.setSortOrder(order(2, false, 3, false));
    // Replacing the choices with new captions for the same columns relabels the buttons without a
    // new setSortOrder.
    bar.setChoices(SortChoices({{"Article", 2, true, true},
                                {"Maker", 3, true, true},
                                {"Cost", 4, false, true},
                                {"Notes", 5, false, false}}));
    EXPECT_EQ(bar.primaryText(), "Article");
    EXPECT_EQ(bar.secondaryText(), "Maker");
}

TEST(SortButton, FilterMenuSetsTheStateAtOnce) {
    TSortButton bar;
    QList<int> chosen;
    QObject::connect(&bar, &TSortButton::filterStateChosen,
                     [&chosen](int state) { chosen << state; });
    // Before any choice, All Records is the current state, so its item is the one disabled.
    EXPECT_EQ(itemStates(bar.filterMenu()).mid(0, 3),
              (QStringList{"All Records (off)", "Normal Filter", "Reversed Filter"}));
    bar.filterMenu()->actions().at(2)->trigger();
    EXPECT_EQ(bar.filterText(), "Reversed Filter");
    EXPECT_EQ(chosen, QList<int>{2});
    // After the choice, the new state's item is disabled and All Records is offered again.
    EXPECT_EQ(itemStates(bar.filterMenu()).mid(0, 3),
              (QStringList{"All Records", "Normal Filter", "Reversed Filter (off)"}));
}
