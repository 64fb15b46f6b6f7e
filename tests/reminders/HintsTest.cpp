/*
 * Tests the tips feature. HintsFile parses lines whose first line is the tip count and whose tips
 * begin at bracketed headings. TipChoice picks a first tip through an injected draw function and
 * steps back and forth. THintsDlg ties both to its buttons and to generalOptions().displayTips,
 * and the shipped hints file is checked for content. The dialog tests write a CRLF hints file into
 * a temporary directory and pass alwaysFirst, so the first tip shown is predictable.
 * ScriptedMessages records message boxes, so errors can be checked without a user.
 */
#include "HintsFile.h"
#include "Options.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_hints.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Tip 2 spans two lines and is followed by a blank line. The first test expects its text as the
// two lines joined by "\n", without that blank line.
const QStringList kThreeTips = {"3",   "[1]",           "Letter tabs jump.",
                                "[2]", "Ctrl+N starts", "a new record.",
                                "",    "[3]",           "The last tip."};

// EXPECT_TRUE is used instead of ASSERT_TRUE because gtest allows ASSERT only in functions
// returning void. Lines are joined with CRLF and written as Latin-1.
QString writeHints(const TempDir& dir, const QStringList& lines) {
    const QString path = QString::fromStdString((dir / "hints.txt").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join("\r\n").toLatin1());
    return path;
}

// A draw function that ignores its range and picks index 0, so the first tip shown is tip 1.
int alwaysFirst(int) {
    return 0;
}

} // namespace

// Tip numbers outside 1..count give an empty string; both 0 and 4 are outside here.
TEST(HintsFileTest, TipsRunFromTheirHeadingToTheNextLineThatBeginsABracket) {
    const HintsFile file(kThreeTips);
    EXPECT_EQ(file.count(), 3);
    struct Case {
        int k;
        QString text;
    } cases[] = {
        {1, "Letter tabs jump."},
        {2, "Ctrl+N starts\na new record."},
        {3, "The last tip."},
        {4, ""},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.tip(c.k), c.text) << c.k;
}

// A word, an empty list and a negative count all yield zero tips.
TEST(HintsFileTest, ACountThatIsNoNumberIsNoTips) {
    for (const QStringList& lines :
         {QStringList{"three", "[1]", "x"}, QStringList{}, QStringList{"-2", "[1]", "x"}})
        EXPECT_EQ(HintsFile(lines).count(), 0) << lines.join('|').toStdString();
}

// With 5 tips the draw is asked for n = 4 and tip drawn + 1 is shown, so draws 0 to 3 give tips 1
// to 4 and the first tip is never the last. forward stops at the count, so six steps from tip 1
// end on tip 5.
TEST(HintsFileTest, TheFirstTipIsAnyButTheLastAndTheButtonsReachEveryTip) {
    for (int drawn = 0; drawn < 4; ++drawn) {
        TipChoice choice(5, [drawn](int n) {
            EXPECT_EQ(n, 4);
            return drawn;
        });
        EXPECT_EQ(choice.current(), drawn + 1);
    }
    TipChoice choice(5, alwaysFirst);
    EXPECT_FALSE(choice.canGoBack());
    for (int i = 0; i < 6; ++i)
        choice.forward();
    EXPECT_EQ(choice.current(), 5);
    EXPECT_FALSE(choice.canGoForward());
    EXPECT_TRUE(choice.canGoBack());

    for (int count : {0, 1}) {
        // With 0 or 1 tips the draw must not be called; if it were, the exception would leave the
        // constructor and fail the test.
        TipChoice single(count, [](int) -> int { throw std::logic_error("nothing to draw"); });
        EXPECT_EQ(single.current(), 1);
        EXPECT_FALSE(single.canGoBack());
        EXPECT_FALSE(single.canGoForward());
    }
}

// SHIPPED_HINTS is the path of the hints file handed to the test. Every tip from 1 to count must
// have text, and the number just past the end must have none.
TEST(HintsFileTest, TheShippedTipsAreTwentyOrMoreAndEachHasItsText) {
    const std::optional<HintsFile> file = HintsFile::open(SHIPPED_HINTS);
    ASSERT_TRUE(file);
    EXPECT_GE(file->count(), 20);
    for (int k = 1; k <= file->count(); ++k)
        EXPECT_FALSE(file->tip(k).isEmpty()) << k;
    EXPECT_TRUE(file->tip(file->count() + 1).isEmpty());
}

// Previous is off at the first tip and Next is off at the last. Checking "do not display" and
// closing turns displayTips off.
TEST(TipsDialogTest, StepsThroughTheTipsAndRemembersWhetherToShowThemAtStartUp) {
    TempDir dir;
    ScriptedMessages messages;
    generalOptions().displayTips = true;
    {
        THintsDlg dialog(writeHints(dir, kThreeTips), alwaysFirst);
        EXPECT_EQ(dialog.windowTitle(), "Tips");
        EXPECT_EQ(dialog.text()->toPlainText(), "Letter tabs jump.");
        EXPECT_FALSE(dialog.previousButton()->isEnabled());
        dialog.nextButton()->click();
        dialog.nextButton()->click();
        EXPECT_EQ(dialog.text()->toPlainText(), "The last tip.");
        EXPECT_FALSE(dialog.nextButton()->isEnabled());
        dialog.previousButton()->click();
        EXPECT_EQ(dialog.text()->toPlainText(), "Ctrl+N starts\na new record.");
        EXPECT_FALSE(dialog.doNotDisplay()->isChecked());
        dialog.doNotDisplay()->setChecked(true);
        dialog.closeButton()->click();
    }
    EXPECT_FALSE(generalOptions().displayTips);
    {
        // Opened from the menu while tips are off, closing keeps them off.
        THintsDlg dialog(writeHints(dir, kThreeTips), alwaysFirst);
        // displayTips is now off, so the box opens checked, and dismissing the dialog with reject
        // leaves the option off.
        EXPECT_TRUE(dialog.doNotDisplay()->isChecked());
        dialog.reject();
    }
    EXPECT_FALSE(generalOptions().displayTips);
    EXPECT_TRUE(messages.shown().isEmpty());
    // generalOptions() is shared by the whole process, so the option is restored for later tests.
    generalOptions().displayTips = true;
}

// Constructing the dialog on a path with no file shows one error and leaves the text empty, with
// both step buttons disabled.
TEST(TipsDialogTest, AMissingHintsFileIsReportedAndTheWindowStaysEmpty) {
    TempDir dir;
    ScriptedMessages messages;
    THintsDlg dialog(QString::fromStdString((dir / "hints.txt").string()), alwaysFirst);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.shown()[0].text, "Cannot open the Hints file.");
    EXPECT_TRUE(dialog.text()->toPlainText().isEmpty());
    EXPECT_FALSE(dialog.previousButton()->isEnabled());
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
}
