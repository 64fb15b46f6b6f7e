/*
 * Tests the sort options dialog in two layers. SortDialogModel is built from a field list and
 * turns the combo positions into table columns. It loads a stored SortColumns into choices, keeps
 * the rules between primary and secondary field and direction as the user changes them, and gives
 * back the SortColumns to write. TSortDlg puts combos and radio buttons over that model and writes
 * into TIndex.order only when OK is clicked. runSortDialog shows the dialog modally and tells
 * whether it ended with OK. Model tests load an order, apply steps and compare a Choices snapshot;
 * dialog tests click the widgets directly.
 */
#include "RecordingShell.h"
#include "_SortDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using store::SortColumns;

namespace {

// Part of the inventory layout: text, date, number, picture and multi-line fields.
const QList<SortField> kFields = {
    {"Item Name:", 2, true, true},      {"Producer:", 3, true, true},
    {"Purchase Date:", 8, false, true}, {"Small Picture:", 10, false, false},
    {"Cost:", 12, false, true},         {"Notes:", 22, false, false},
    {"Phone Service:", 21, true, true},
};

// A snapshot of the five things the model exposes, so one EXPECT_EQ can check a whole case.
// primary and secondary are combo positions, not columns: position 0 is "Entry Order" or "NONE".
struct Choices {
    int primary;
    bool primaryDescending;
    int secondary;
    bool secondaryDescending;
    bool secondaryDirectionFree;
};

Choices choicesOf(const SortDialogModel& model) {
    return {model.primaryPosition(), model.primaryDescending(), model.secondaryPosition(),
            model.secondaryDescending(), model.secondaryDirectionEnabled()};
}

// Needed so EXPECT_EQ can compare Choices; every member takes part in the comparison.
bool operator==(const Choices& a, const Choices& b) {
    return a.primary == b.primary && a.primaryDescending == b.primaryDescending &&
           a.secondary == b.secondary && a.secondaryDescending == b.secondaryDescending &&
           a.secondaryDirectionFree == b.secondaryDirectionFree;
}

// Lets gtest print a failing Choices readably: for example {1, true, 4, false, true} prints as "1D
// 4A free".
std::ostream& operator<<(std::ostream& out, const Choices& c) {
    return out << c.primary << (c.primaryDescending ? "D " : "A ") << c.secondary
               << (c.secondaryDescending ? "D " : "A ")
               << (c.secondaryDirectionFree ? "free" : "locked");
}

} // namespace

// Fields whose last flag is false (Small Picture: and Notes:) are left out of both lists. The
// primary combo starts with "Entry Order" and the secondary combo with "NONE", so each listed
// field sits one position past its index among the listed fields.
TEST(SortDialogModel, ListsEntryOrderOrNoneThenEveryFieldButMultiLineAndPictures) {
    const SortDialogModel model(kFields);
    const QStringList names = {
        "Item Name:", "Producer:", "Purchase Date:", "Cost:", "Phone Service:"};
    EXPECT_EQ(model.primaryItems(), QStringList{"Entry Order"} + names);
    EXPECT_EQ(model.secondaryItems(), QStringList{"NONE"} + names);

    // Positions map to the fields' columns, skipping the unlisted ones.
    EXPECT_EQ(model.columnAt(0), 0);
    // Position 3 is Purchase Date: Entry Order is 0, Item Name 1, Producer 2, and Small Picture is
    // skipped, so Cost lands on 4 and Phone Service on 5.
    EXPECT_EQ(model.columnAt(3), 8);
    EXPECT_EQ(model.columnAt(4), 12);
    EXPECT_EQ(model.columnAt(5), 21);
    EXPECT_EQ(model.positionOf(12), 4);
    EXPECT_EQ(model.positionOf(21), 5);
    // Column 1 belongs to no field, so it falls back to position 0, the same as entry order or
    // none.
    EXPECT_EQ(model.positionOf(1), 0);
    EXPECT_EQ(model.positionOf(22), 0) << "a multi-line field is no sort field";
}

// Each case gives the order stored in a file, the choices the model should open with, and the
// order result() should write back. For example, {2, 1, 12, 0} opens Item Name descending at
// position 1 with Cost ascending at position 4. The secondary direction stays free because Cost is
// not a text field.
TEST(SortDialogModel, LoadsAndWritesTheSortOrderUnderTheRules) {
    struct Case {
        SortColumns stored;
        Choices opened;
        SortColumns written;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, false, 0, false, false}, {0, 0, 0, 0}},
        {{2, 1, 12, 0}, {1, true, 4, false, true}, {2, 1, 12, 0}},
        {{12, 1, 8, 1}, {4, true, 3, true, true}, {12, 1, 8, 1}},
        // Two text fields from a file with different directions: the secondary follows.
        {{2, 1, 3, 0}, {1, true, 2, true, false}, {2, 1, 3, 1}},
        // No secondary field has no direction; one equal to the primary is none.
        {{2, 0, 0, 1}, {1, false, 0, false, false}, {2, 0, 0, 0}},
        {{8, 0, 8, 1}, {3, false, 0, false, false}, {8, 0, 0, 0}},
        // Entry order takes no secondary field, but may run backwards.
        {{0, 1, 2, 1}, {0, true, 0, false, false}, {0, 1, 0, 0}},
        // A multi-line field read from a file is offered as entry order.
        {{22, 0, 0, 0}, {0, false, 0, false, false}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SortDialogModel model(kFields);
        model.load(c.stored);
        // The stored primary column is streamed so a failure shows which case broke.
        EXPECT_EQ(choicesOf(model), c.opened) << int(c.stored.primaryColumn);
        EXPECT_EQ(model.result(), c.written) << int(c.stored.primaryColumn);
    }
}

// Each case loads a start order, runs its steps in order and compares the final choices. The
// lambdas below wrap the model's choose calls as Step values, so a case can list user actions as
// plain data.
TEST(SortDialogModel, ChoicesKeepTheRules) {
    using Step = std::function<void(SortDialogModel&)>;
    struct Case {
        const char* what;
        SortColumns start;
        std::vector<Step> steps;
        Choices expected;
    };
    const auto primary = [](int p) {
        return Step([p](SortDialogModel& m) { m.choosePrimary(p); });
    };
    const auto secondary = [](int p) {
        return Step([p](SortDialogModel& m) { m.chooseSecondary(p); });
    };
    const auto primaryDirection = [](bool d) {
        return Step([d](SortDialogModel& m) { m.choosePrimaryDirection(d); });
    };
    const auto secondaryDirection = [](bool d) {
        return Step([d](SortDialogModel& m) { m.chooseSecondaryDirection(d); });
    };
    // For example, in "same field twice" the primary is Item Name (position 1) and choosing
    // position 1 again as secondary falls back to NONE. In "a text secondary takes the primary
    // direction", Cost ascending is replaced by Producer, which takes the primary's descending
    // direction and becomes locked.
    const Case cases[] = {
        {"same field twice", {2, 0, 0, 0}, {secondary(1)}, {1, false, 0, false, false}},
        {"primary becomes the secondary", {2, 0, 12, 1}, {primary(4)}, {4, false, 0, false, false}},
        {"entry order drops the secondary",
         {2, 0, 12, 1},
         {primary(0)},
         {0, false, 0, false, false}},
        {"entry order refuses a secondary",
         {0, 0, 0, 0},
         {secondary(2)},
         {0, false, 0, false, false}},
        {"two text fields share the primary direction",
         {2, 0, 3, 0},
         {primaryDirection(true), secondaryDirection(false)},
         {1, true, 2, true, false}},
        {"a phone field is text too", {2, 1, 0, 0}, {secondary(5)}, {1, true, 5, true, false}},
        {"a text secondary takes the primary direction",
         {2, 1, 12, 0},
         {secondary(2)},
         {1, true, 2, true, false}},
        {"text and date: any combination",
         {2, 0, 8, 0},
         {primaryDirection(true), secondaryDirection(false)},
         {1, true, 3, false, true}},
        {"text and date: secondary descending",
         {2, 1, 8, 0},
         {secondaryDirection(true)},
         {1, true, 3, true, true}},
        {"number and text: free",
         {12, 0, 2, 0},
         {secondaryDirection(true)},
         {4, false, 1, true, true}},
        {"none has no direction",
         {2, 0, 0, 0},
         {secondaryDirection(true)},
         {1, false, 0, false, false}},
        {"back to none resets the direction",
         {2, 0, 8, 1},
         {secondary(0)},
         {1, false, 0, false, false}},
    };
    // Each case uses a fresh model, so no state carries over from the case before.
    for (const Case& c : cases) {
        SortDialogModel model(kFields);
        model.load(c.start);
        for (const Step& step : c.steps)
            step(model);
        EXPECT_EQ(choicesOf(model), c.expected) << c.what;
    }
}

// The stored order {2, 0, 8, 1} is Item Name ascending then Purchase Date descending. A date
// secondary is not a text field, so both of its direction buttons stay enabled.
TEST(SortDialog, ShowsTheOrderAndOkWritesTheChoices) {
    store::TIndex index;
    index.order = {2, 0, 8, 1};
    TSortDlg dialog(index, kFields);
    EXPECT_EQ(dialog.windowTitle(), "Sort Options");
    EXPECT_EQ(dialog.primaryField()->maxVisibleItems(), 12);
    EXPECT_EQ(dialog.primaryField()->currentText(), "Item Name:");
    EXPECT_EQ(dialog.secondaryField()->currentText(), "Purchase Date:");
    EXPECT_TRUE(dialog.primaryAscending()->isChecked());
    EXPECT_TRUE(dialog.secondaryDescending()->isChecked());
    EXPECT_TRUE(dialog.secondaryDescending()->isEnabled());

    // A text secondary locks its direction to the primary's.
    dialog.primaryDescending()->click();
    // Index 2 is Producer, a text field, so the secondary takes the primary's descending direction
    // and the ascending button is disabled. Clicking the primary back to ascending then carries
    // the secondary along.
    dialog.secondaryField()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.secondaryDescending()->isChecked());
    EXPECT_FALSE(dialog.secondaryAscending()->isEnabled());
    dialog.primaryAscending()->click();
    EXPECT_TRUE(dialog.secondaryAscending()->isChecked());

    // Choosing the secondary field as primary leaves no secondary.
    dialog.primaryField()->setCurrentIndex(2);
    EXPECT_EQ(dialog.secondaryField()->currentText(), "NONE");
    EXPECT_FALSE(dialog.secondaryDescending()->isEnabled());

    // Secondary index 4 is Cost, which is not text, so its descending choice stays. OK then writes
    // {3, 0, 12, 1}: Producer ascending, then Cost descending.
    dialog.secondaryField()->setCurrentIndex(4);
    dialog.secondaryDescending()->click();
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(index.order, (SortColumns{3, 0, 12, 1}));
}

// RecordingShell records the help topic that is asked for: the Help button asks for 22. Cancel
// leaves index.order as stored even though the primary combo was changed to entry order.
TEST(SortDialog, CancelChangesNothingAndHelpShowsItsTopic) {
    RecordingShell shell;
    store::TIndex index;
    index.order = {12, 1, 0, 0};
    TSortDlg dialog(index, kFields);
    dialog.primaryField()->setCurrentIndex(0);
    dialog.helpButton()->click();
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(index.order, (SortColumns{12, 1, 0, 0}));
    EXPECT_EQ(shell.helpTopics(), QList<int>{22});
}

// runSortDialog blocks in a modal loop, so the user's clicks must be queued before the call.
TEST(SortDialog, RunAnswersWhetherItEndedWithOk) {
    // Plays the user on the dialog once it is shown.
    const auto answer = [](const std::function<void(TSortDlg&)>& user) {
        // A zero-delay single shot fires only once the event loop runs, which is after the modal
        // dialog is showing. ASSERT_NE inside the lambda can only leave the lambda, not the test.
        QTimer::singleShot(0, [user] {
            auto* dialog = qobject_cast<TSortDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
        });
    };
    // As the window runs it: the saved copy tells whether OK changed the order.
    store::TIndex index;
    index.order = {2, 0, 0, 0};
    // SaveSortOrder keeps a copy of the order, and SortOrderChanged compares against that copy. An
    // OK that changes nothing therefore returns true but reports no change, Cancel returns false,
    // and OK with Cost descending changes the order to {12, 1, 0, 0}.
    index.SaveSortOrder();
    answer([](TSortDlg& dialog) { dialog.okButton()->click(); });
    EXPECT_TRUE(runSortDialog(index, kFields, nullptr));
    EXPECT_FALSE(index.SortOrderChanged());

    answer([](TSortDlg& dialog) {
        dialog.primaryDescending()->click();
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(runSortDialog(index, kFields, nullptr));
    EXPECT_FALSE(index.SortOrderChanged());

    answer([](TSortDlg& dialog) {
        dialog.primaryField()->setCurrentIndex(4);
        dialog.primaryDescending()->click();
        dialog.okButton()->click();
    });
    EXPECT_TRUE(runSortDialog(index, kFields, nullptr));
    EXPECT_TRUE(index.SortOrderChanged());
    EXPECT_EQ(index.order, (SortColumns{12, 1, 0, 0}));
}
