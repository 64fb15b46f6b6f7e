/*
 * Tests a fixed-width date mask in which digits are typed over underscore blanks in groups joined
 * by a separator character, and the text never shifts. The play helper turns a short key script
 * into calls on the mask's editing methods, so the parameterized tables only need a layout code, a
 * script and the expected text and caret. Later tables cover zero-filling the blanks before a
 * group's first digit, validity and date reading against a fixed today, assigning whole texts, and
 * showing the same date after a layout change. Each mask is built from DateLayout::fromCode and a
 * separator.
 */
#include "DateMask.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Every validity check, date read, assign and layout change is given this fixed day, so no result
// depends on the day the tests run.
const QDate kToday(2026, 6, 15);

// Keys in a script: digits type, B backspace, D delete, < left, > right, H home, E end,
// and cN a click that left the line edit's cursor at N.
void play(DateMask& mask, const std::string& script) {
    // Each character is one key. Characters that match no branch do nothing. A c consumes the
    // character after it as a single-digit position, so clicks can only name positions 0 to 9.
    // That is enough for the ten-character masks used here.
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char key = script[i];
        if (key >= '0' && key <= '9')
            mask.typeDigit(QChar(key));
        else if (key == 'B')
            mask.backspace();
        else if (key == 'D')
            mask.deleteForward();
        else if (key == '<')
            mask.left();
        else if (key == '>')
            mask.right();
        else if (key == 'H')
            mask.home();
        else if (key == 'E')
            mask.end();
        else if (key == 'c')
            mask.clickAt(script[++i] - '0');
    }
}

// The caret is an index into text: 0 is before the first character and the text's length is the
// end.
struct EditCase {
    int code;
    std::string script;
    const char* text;
    int caret;
};

// The fixture has no state; each case builds its own mask.
class DateMaskEditing : public testing::TestWithParam<EditCase> {};

TEST_P(DateMaskEditing, KeysChangeTextAndCaret) {
    const EditCase& c = GetParam();
    // The separator is '/', so every expected text in these tables is written with slashes.
    DateMask mask(DateLayout::fromCode(c.code), '/');
    play(mask, c.script);
    EXPECT_EQ(mask.text(), QString(c.text));
    EXPECT_EQ(mask.caret(), c.caret);
}

// Trace of "12312001H>>>5" in layout 0: H puts the caret at 0. The Right keys go 0→1→3→4, skipping
// the separator at 2. The 5 overwrites the 1 at index 4. The caret would then rest at 5, in front
// of the separator, so it moves on to 6. Typing does no range check, which is why 35 is kept.
// Digits past the last position are dropped, as "123120019" and "19995" show.
INSTANTIATE_TEST_SUITE_P(Typing, DateMaskEditing,
                         testing::Values(
                             // The caret jumps over both separators by itself and stops at the end.
                             EditCase{0, "12312001", "12/31/2001", 10},
                             EditCase{0, "123120019", "12/31/2001", 10},
                             EditCase{0, "1", "1_/__/____", 1}, EditCase{0, "12", "12/__/____", 3},
                             EditCase{2, "20010315", "2001/03/15", 10},
                             EditCase{2, "2001", "2001/__/__", 5}, EditCase{3, "19995", "1999", 4},
                             EditCase{1, "290", "29/0_/____", 4},
                             // Typing over digits replaces them: the mask never shifts.
                             EditCase{0, "12312001H07", "07/31/2001", 3},
                             EditCase{0, "12312001H>>>5", "12/35/2001", 6}));

// Trace of five backspaces from the end of "12/31/2001": the caret goes 10→9→8→7→6, blanking each
// digit. It then jumps over the separator to 4, blanking the 1 there. A backspace at 0 changes
// nothing. Two Delete keys at caret 3 blank the same slot twice, because Delete does not advance
// the caret.
INSTANTIATE_TEST_SUITE_P(
    Deleting, DateMaskEditing,
    testing::Values(
        // Backspace right after a separator blanks the digit before it.
        EditCase{0, "12B", "1_/__/____", 1}, EditCase{0, "12312001B", "12/31/200_", 9},
        EditCase{0, "12312001BBBBB", "12/3_/____", 4},
        EditCase{0, "12312001BBBBBBBBBB", "__/__/____", 0}, EditCase{0, "B", "__/__/____", 0},
        // Delete blanks the digit after the caret and leaves the caret where it is.
        EditCase{0, "12312001HD", "_2/31/2001", 0}, EditCase{0, "12312001H>>DD", "12/_1/2001", 3},
        EditCase{0, "12312001ED", "12/31/2001", 10}));

// Seven Left keys from the end of layout 0 go 9, 8, 7, 6, 4, 3, 1, passing over indexes 5 and 2.
// Rights from 0 go 1, 3, 4, 6 and so on up to 10. Clicking at 2 gives 1, yet Right from 1 gives 3.
// So a click backs off a separator, while a key steps over it.
INSTANTIATE_TEST_SUITE_P(
    Moving, DateMaskEditing,
    testing::Values(
        // The caret never rests in front of a separator.
        EditCase{0, "E<", "__/__/____", 9}, EditCase{0, "E<<<<<<", "__/__/____", 3},
        EditCase{0, "E<<<<<<<", "__/__/____", 1}, EditCase{0, "E<<<<<<<<<<<", "__/__/____", 0},
        EditCase{0, ">", "__/__/____", 1}, EditCase{0, ">>", "__/__/____", 3},
        EditCase{0, ">>>>>>>>>", "__/__/____", 10}, EditCase{2, ">>>>", "____/__/__", 5},
        EditCase{3, "E<", "____", 3},
        // A click in front of a separator puts the caret before the group's last position.
        EditCase{0, "c2", "__/__/____", 1}, EditCase{0, "c3", "__/__/____", 3},
        EditCase{0, "c5", "__/__/____", 4}, EditCase{0, "c9", "__/__/____", 9},
        EditCase{3, "c4", "____", 4}));

// before is what gets typed, after is the text once zeroFill has run, and valid is isValid against
// kToday after filling.
struct ZeroFillCase {
    int code;
    const char* before;
    const char* after;
    bool valid;
};

class DateMaskZeroFill : public testing::TestWithParam<ZeroFillCase> {};

// Replays before key by key. A blank becomes a Right press so the slot is left blank. A '/' is
// skipped because the caret passes separators on its own.
TEST_P(DateMaskZeroFill, FillsBlanksBeforeEachGroupsFirstDigit) {
    const ZeroFillCase& c = GetParam();
    DateMask typed(DateLayout::fromCode(c.code), '/');
    // The caret skips separators by itself; a blank is passed over with Right.
    for (QChar ch : QString(c.before)) {
        if (ch == '_')
            typed.right();
        else if (ch != '/')
            typed.typeDigit(ch);
    }
    // If the replay did not rebuild before exactly, the remaining checks would be comparing a
    // different text, so this one is fatal.
    ASSERT_EQ(typed.text(), QString(c.before));
    // zeroFill is expected to return true exactly when it changed the text.
    EXPECT_EQ(typed.zeroFill(), QString(c.before) != QString(c.after));
    EXPECT_EQ(typed.text(), QString(c.after));
    EXPECT_EQ(typed.isValid(kToday), c.valid);
}

// Only blanks in front of a group's first digit become zeros, so "_5" turns into "05". A blank
// after a digit, as in "5_", stays put and the text is invalid. A wholly blank mask counts as
// valid because it is empty.
INSTANTIATE_TEST_SUITE_P(Cases, DateMaskZeroFill,
                         testing::Values(ZeroFillCase{1, "_5/_3/2001", "05/03/2001", true},
                                         ZeroFillCase{1, "5_/03/2001", "5_/03/2001", false},
                                         ZeroFillCase{1, "05/03/__01", "05/03/0001", true},
                                         ZeroFillCase{0, "__/__/____", "__/__/____", true},
                                         // A group left all blank is missing, not zero.
                                         ZeroFillCase{0, "12/__/2001", "12/__/2001", false},
                                         ZeroFillCase{0, "12/31/____", "12/31/____", false},
                                         ZeroFillCase{2, "___1/_2/_3", "0001/02/03", true},
                                         ZeroFillCase{3, "__26", "0026", true}));

// After the two deletes, the day and month groups each have a blank before their digit. toDate
// reads those blanks as zeros and gives 9 February 2000, but it does not write the zeros back into
// the text.
TEST(DateMask, ReadsZeroFilledTextWithoutChangingIt) {
    DateMask mask(DateLayout::fromCode(1), '/');
    ASSERT_TRUE(mask.assign("29/02/2000", kToday));
    mask.home();
    play(mask, "D>>D");
    ASSERT_EQ(mask.text(), "_9/_2/2000");
    EXPECT_EQ(mask.toDate(kToday), QDate(2000, 2, 9));
    EXPECT_EQ(mask.text(), "_9/_2/2000");
}

// With '.' as separator the empty mask shows dots. It is valid yet yields no date, and zeroFill
// has nothing to change, so it returns false.
TEST(DateMask, EmptyMaskHoldsNoDateButIsValid) {
    DateMask mask(DateLayout::fromCode(0), '.');
    EXPECT_EQ(mask.text(), "__.__.____");
    EXPECT_TRUE(mask.isEmpty());
    EXPECT_TRUE(mask.isValid(kToday));
    EXPECT_FALSE(mask.toDate(kToday).has_value());
    EXPECT_FALSE(mask.zeroFill());
}

// The refused texts break the rules one way each: an impossible day, short groups, an extra digit,
// an out-of-range group, a letter, a trailing character, and a blank after a digit. Each refusal
// must leave the earlier text untouched.
TEST(DateMask, AssignTakesOnlyValidTextsOfTheLayout) {
    DateMask mask(DateLayout::fromCode(1), '.');
    ASSERT_TRUE(mask.assign("05.03.2001", kToday));
    for (const char* refused : {"29.02.2001", "5.3.2001", "05.03.20011", "05.13.2001", "0a.03.2001",
                                "05.03/2001x", "5_.03.2001"}) {
        EXPECT_FALSE(mask.assign(refused, kToday)) << refused;
        EXPECT_EQ(mask.text(), "05.03.2001") << refused;
    }
    // Any separator character is taken as the locale's; blanks are zero-filled.
    EXPECT_TRUE(mask.assign("_9/_2/2000", kToday));
    EXPECT_EQ(mask.text(), "09.02.2000");
    EXPECT_TRUE(mask.assign("__.__.____", kToday));
    EXPECT_TRUE(mask.isEmpty());
    ASSERT_TRUE(mask.assign("05.03.2001", kToday));
    EXPECT_TRUE(mask.assign("", kToday));
    EXPECT_EQ(mask.text(), "__.__.____");
}

// The year-only layout ends with the caret at 4. In layout 0, index 4 lies inside the second
// group, so the caret stays. In layout 2, index 4 holds a separator, so the caret backs off to 3.
// The shown text also tells us that a lone year is filled out with 01 for the other groups.
TEST(DateMask, LayoutChangeKeepsTheCaretOutOfFrontOfSeparators) {
    DateMask mask(DateLayout::fromCode(3), '/');
    play(mask, "2001");
    ASSERT_EQ(mask.caret(), 4);
    mask.changeLayout(DateLayout::fromCode(0), '/', kToday);
    EXPECT_EQ(mask.caret(), 4);
    mask.changeLayout(DateLayout::fromCode(2), '/', kToday);
    EXPECT_EQ(mask.text(), "2001/01/01");
    EXPECT_EQ(mask.caret(), 3);
}

struct LayoutChangeCase {
    int from;
    const char* text;
    int to;
    const char* shown;
};

class DateMaskLayoutChange : public testing::TestWithParam<LayoutChangeCase> {};

// The separator '-' is used on both sides, so every expected text uses dashes.
TEST_P(DateMaskLayoutChange, ShowsTheSameDateInTheNewLayout) {
    const LayoutChangeCase& c = GetParam();
    DateMask mask(DateLayout::fromCode(c.from), '-');
    play(mask, c.text);
    mask.changeLayout(DateLayout::fromCode(c.to), '-', kToday);
    EXPECT_EQ(mask.text(), QString(c.shown));
}

// In ">3>42001", the Right keys leave one blank in front of the 3 and one in front of the 4,
// giving "_3-_4-2001". That text is read as 03 and 04. A partial or impossible date, such as 29
// February 2001, changes into an all-blank mask.
INSTANTIATE_TEST_SUITE_P(Cases, DateMaskLayoutChange,
                         testing::Values(LayoutChangeCase{1, "05032001", 3, "2001"},
                                         LayoutChangeCase{3, "2001", 1, "01-01-2001"},
                                         LayoutChangeCase{0, "12312001", 1, "31-12-2001"},
                                         LayoutChangeCase{0, "12312001", 2, "2001-12-31"},
                                         LayoutChangeCase{2, "20010315", 0, "03-15-2001"},
                                         // Blanks before a group's first digit count as zeros.
                                         LayoutChangeCase{1, ">3>42001", 2, "2001-04-03"},
                                         // No date, or an impossible one, gives an empty mask.
                                         LayoutChangeCase{0, "", 2, "____-__-__"},
                                         LayoutChangeCase{1, "29022001", 0, "__-__-____"},
                                         LayoutChangeCase{0, "1231", 3, "____"}));

} // namespace
