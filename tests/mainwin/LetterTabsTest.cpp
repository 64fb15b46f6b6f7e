/*
 * Tests the letter-tab navigation rules and three custom widgets used beside them. A
 * LetterSequence is built from a flag saying whether letter tabs are in force and a 26-entry array
 * of record counts per letter. The sequence tests check which letter and record Next and Previous
 * land on, and when those commands are enabled. The LetterBar test resizes the bar until its tabs
 * no longer fit and checks scrolling. The button tests cover key clicks, stay-down selection,
 * cutting text to a width and drawing the focus mark.
 */
#include "LetterTabs.h"

#include "ColorButton.h"
#include "FormatedButton.h"
#include "LetterBar.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records in B (3), D (2) and F (1); every other letter is empty.
LetterSequence sampleLetters(bool inForce = true) {
    // The braces zero every count, so each letter not set below has no records; the index is the
    // letter minus 'A', so 'B' lands at index 1.
    std::array<std::uint32_t, 26> counts{};
    counts['B' - 'A'] = 3;
    counts['D' - 'A'] = 2;
    counts['F' - 'A'] = 1;
    // The first argument turns letter tabs on; sampleLetters(false) keeps the same counts with the
    // tabs off.
    return LetterSequence(inForce, counts);
}

using Target = LetterSequence::Target;

} // namespace

// Both finders skip empty letters and return 0 when no letter with records lies in that direction.
// From D, Previous passes over the empty C to B, and from B nothing earlier has records. The
// starting letter need not have records itself: from the empty Z, Previous still finds F.
TEST(LetterSequence, FindsTheNearestLettersWithRecords) {
    const LetterSequence letters = sampleLetters();
    EXPECT_EQ(letters.PreviousLetter('D'), 'B');
    EXPECT_EQ(letters.PreviousLetter('B'), 0);
    EXPECT_EQ(letters.PreviousLetter('Z'), 'F');
    EXPECT_EQ(letters.NextLetter('B'), 'D');
    EXPECT_EQ(letters.NextLetter('A'), 'B');
    EXPECT_EQ(letters.NextLetter('F'), 0);
    EXPECT_EQ(letters.firstWithRecords(), 'B');
    EXPECT_EQ(letters.lastWithRecords(), 'F');
}

// Card positions are 1-based within the current letter, while a Target holds a letter and a
// 0-based record index. So Next from position 1 of B gives {'B', 1}, the second record, and
// Previous from position 1 of D gives {'B', 2}, the last of B's 3 records.
TEST(LetterSequence, PreviousAndNextCrossLetters) {
    const LetterSequence letters = sampleLetters();
    struct Case {
        const char* command;
        int cardPosition;
        char letter;
        int setCount;
        Target expected;
    };
    // Position setCount + 1 is the letter's new-record slot, as with position 4 in B. At the outer
    // ends nothing wraps: Next past F goes back to the first record of F, and Previous before B
    // goes to the last record of B.
    const Case cases[] = {
        {"Next", 1, 'B', 3, {'B', 1}},     // within the letter
        {"Next", 3, 'B', 3, {'D', 0}},     // the last of B: the first of D
        {"Next", 1, 'F', 1, {'F', 0}},     // the last record of all: the first of its letter
        {"Next", 1, 'C', 0, {'D', 0}},     // a new record in an empty letter
        {"Next", 4, 'B', 3, {'D', 0}},     // the new-record slot of B
        {"Previous", 2, 'D', 2, {'D', 0}}, // within the letter
        {"Previous", 1, 'D', 2, {'B', 2}}, // the first of D: the last of B
        {"Previous", 1, 'B', 3, {'B', 2}}, // the first record of all: the last of its letter
        {"Previous", 1, 'E', 0, {'D', 1}}, // a new record in an empty letter
        {"Previous", 1, 'A', 0, {'B', 2}}, // nothing before A: the first letter with records
    };
    for (const Case& c : cases) {
        const std::string command = c.command;
        const auto target = command == "Next"
                                ? letters.nextTarget(c.cardPosition, c.letter, c.setCount)
                                : letters.previousTarget(c.cardPosition, c.letter, c.setCount);
        // Stopping at the first empty result keeps the next line from dereferencing an empty
        // optional; the streamed command, letter and position name the failing case.
        ASSERT_TRUE(target.has_value()) << c.command << " " << c.letter << c.cardPosition;
        EXPECT_EQ(*target, c.expected) << c.command << " " << c.letter << c.cardPosition;
    }
}

// With the tabs off the letter is 0 and setCount is the size of the whole browse set. The result
// is a 0-based index clamped to the set: Next from 6 of 6 stays on index 5, Next from 2 gives
// index 2, and an empty set gives index 0.
TEST(LetterSequence, WithoutLetterTabsTheCardStaysInTheBrowseSet) {
    const LetterSequence letters = sampleLetters(false);
    EXPECT_EQ(letters.nextTarget(6, 0, 6), (Target{0, 5}));
    EXPECT_EQ(letters.nextTarget(2, 0, 6), (Target{0, 2}));
    EXPECT_EQ(letters.nextTarget(1, 0, 0), (Target{0, 0}));
    EXPECT_EQ(letters.previousTarget(1, 0, 6), (Target{0, 0}));
    EXPECT_EQ(letters.previousTarget(4, 0, 6), (Target{0, 2}));
    // Previous is off only on position 1, and Next only on the last position; position 5 of 6
    // still has a successor.
    EXPECT_FALSE(letters.previousEnabled(1, 0));
    EXPECT_FALSE(letters.nextEnabled(6, 0, 6));
    EXPECT_TRUE(letters.nextEnabled(5, 0, 6));
}

// With every count zero, neither command has a target or is enabled, even from a new-record slot
// in A.
TEST(LetterSequence, NoLetterWithRecordsGivesNoTarget) {
    const LetterSequence empty(true, {});
    EXPECT_FALSE(empty.nextTarget(1, 'A', 0).has_value());
    EXPECT_FALSE(empty.previousTarget(1, 'A', 0).has_value());
    EXPECT_FALSE(empty.nextEnabled(1, 'A', 0));
    EXPECT_FALSE(empty.previousEnabled(1, 'A'));
}

// Previous is off only at position 1 with no earlier letter that has records. Next is off on the
// last record of the last such letter, or in any letter after it.
TEST(LetterSequence, EnabledStatesAtTheEndsOfTheLetters) {
    const LetterSequence letters = sampleLetters();
    EXPECT_FALSE(letters.previousEnabled(1, 'B')); // no earlier letter has records
    EXPECT_TRUE(letters.previousEnabled(1, 'D'));
    EXPECT_TRUE(letters.previousEnabled(2, 'B'));
    EXPECT_FALSE(letters.nextEnabled(1, 'F', 1)); // no later letter has records
    EXPECT_TRUE(letters.nextEnabled(3, 'D', 2));  // D's new-record slot goes on to F
    EXPECT_TRUE(letters.nextEnabled(3, 'B', 3));
    EXPECT_FALSE(letters.nextEnabled(1, 'Z', 0));
    EXPECT_FALSE(letters.previousEnabled(1, 'A'));
}

// 26 tabs of 20 pixels exactly fill a bar 520 pixels high, so no scroll button shows. Neighbouring
// tabs overlap by one border pixel, so tab tops are 19 apart.
TEST(LetterBar, ScrollButtonsShowWhenTheTabsDoNotFit) {
    LetterBar bar;
    bar.resize(22, 26 * 20);
    bar.show();
    auto* up = bar.findChild<QToolButton*>("SpeedButton2");
    auto* down = bar.findChild<QToolButton*>("SpeedButton1");
    EXPECT_EQ(bar.tabHeight(), 20);
    EXPECT_FALSE(up->isVisible());
    EXPECT_EQ(bar.tab('B')->y() - bar.tab('A')->y(), 19); // neighbours share a border

    // At 200 pixels even the smallest tabs overflow, so the scroll buttons appear, with up
    // disabled while the bar is at its top.
    bar.resize(22, 200);
    EXPECT_EQ(bar.tabHeight(), LetterBar::kMinimumTabHeight);
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    const int top = bar.tab('A')->y();
    down->click();
    // One click scrolls by a single tab step, the tab height less the shared border pixel.
    EXPECT_EQ(top - bar.tab('A')->y(), LetterBar::kMinimumTabHeight - 1);
    EXPECT_TRUE(up->isEnabled());
    // 30 clicks are more than there are tabs to scroll, so the bar reaches its end, down turns off
    // and the last tab ends above the down button.
    for (int i = 0; i < 30; ++i)
        down->click();
    EXPECT_FALSE(down->isEnabled());
    EXPECT_LE(bar.tab('Z')->geometry().bottom(), down->y() + 1);
}

// Return clicks the button only once it is the default, while Space clicks it either way. With
// stay-down on, a click leaves it selected.
TEST(ColorButton, EnterClicksOnlyTheDefaultButtonAndStayDownSelects) {
    TColorButton button;
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    button.setDefault(true);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.isSelected());
    button.setStayDown(true);
    button.click();
    EXPECT_TRUE(button.isSelected());
    button.setEnabled(false);
    EXPECT_EQ(button.backgroundColor(), QColor(0xC0, 0xC0, 0xC0)); // silver when disabled
}

// fitted keeps the longest leading part of the text that fits in the width. Here the width is that
// of the first 11 characters, so one more character must overflow. A very large width keeps the
// whole text, and zero width leaves nothing.
TEST(FormatedButton, TextTooWideIsCutFromItsEnd) {
    const QFontMetrics metrics(QApplication::font());
    const QString text = "Cordless drill with two batteries";
    const int width = metrics.horizontalAdvance("Cordless dr");
    const QString shown = TFormatedButton::fitted(text, metrics, width);
    EXPECT_TRUE(text.startsWith(shown));
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_GT(metrics.horizontalAdvance(text.left(shown.size() + 1)), width);
    EXPECT_EQ(TFormatedButton::fitted(text, metrics, 10000), text);
    EXPECT_EQ(TFormatedButton::fitted(text, metrics, 0), "");
}

// Two rows share a parent widget. Focus given by the program while no window is active must mark
// the row at once. Comparing grabbed images shows that the marked row paints differently, and that
// after focus moves the second row paints exactly as the first did.
TEST(FormatedButton, TheFocusedRowIsMarkedAlsoWhenTheProgramGaveItTheFocus) {
    QWidget list;
    list.resize(300, 60);
    TFormatedButton first(&list);
    TFormatedButton second(&list);
    for (TFormatedButton* row : {&first, &second}) {
        row->resize(300, 24);
        row->setSections({{100, false}});
        row->setTexts({"Anvil"});
    }
    second.move(0, 30);
    list.show();
    // Not by a key and with no window active: the mark must not wait for the first Tab.
    first.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(first.showsFocusMark());
    EXPECT_FALSE(second.showsFocusMark());
    const QImage marked = first.grab().toImage();
    EXPECT_NE(marked, second.grab().toImage());

    second.setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(first.showsFocusMark());
    EXPECT_EQ(second.grab().toImage(), marked);
}
