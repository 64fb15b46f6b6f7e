/*
 * Checks the replaceable seams the platform layer offers to tests: message boxes answered by
 * ScriptedMessages, a clock swapped with setClock, locale settings fixed with setLocale, and shell
 * and help requests captured by RecordingShell. Each replacement is in force only while installed,
 * so a test must restore it or scope it.
 */
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Messages, ScriptedResponderRecordsTextsKindsAndAnswers) {
    ScriptedMessages messages;
    // error and warning show Ok boxes; a help topic turns the warning's buttons into OkHelp.
    error("Could not Open the Master.dbf file!");
    warning("Backup Failed!", 123);
    // The queued answer is used by the next question only. With none queued, confirm returns true,
    // as the second call shows.
    messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(confirm("Retry?", MessageKind::Warning));
    EXPECT_TRUE(confirm("Again?"));

    ASSERT_EQ(messages.shown().size(), 4);
    EXPECT_EQ(messages.texts(), QStringList({"Could not Open the Master.dbf file!",
                                             "Backup Failed!", "Retry?", "Again?"}));
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.shown()[1].buttons, MessageButtons::OkHelp);
    EXPECT_EQ(messages.shown()[1].helpTopic, 123);
    EXPECT_EQ(messages.shown()[2].kind, MessageKind::Warning);
    EXPECT_EQ(messages.shown()[2].buttons, MessageButtons::YesNo);
}

// The inner responder catches messages while it lives; once it is gone, messages reach the outer
// one again.
TEST(Messages, RespondersNestAndRestore) {
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        information("inner");
        EXPECT_EQ(inner.texts(), QStringList{"inner"});
    }
    information("outer");
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

TEST(Clock, FixedClockReplacesTheSystemClock) {
    FixedClock fixed(QDateTime(QDate(2003, 2, 28), QTime(23, 59)));
    // setClock hands back the clock it replaced, which the test reinstates at the end so that
    // later tests see the system clock.
    const Clock* previous = setClock(&fixed);
    EXPECT_EQ(currentClock().today(), QDate(2003, 2, 28));
    // Moving the fixed time one minute forward, past midnight, changes what today() returns.
    fixed.set(QDateTime(QDate(2003, 3, 1), QTime(0, 0)));
    EXPECT_EQ(currentClock().today(), QDate(2003, 3, 1));
    setClock(previous);
    EXPECT_GE(currentClock().today().year(), 2024);
}

TEST(Locale, TestsCanFixTheSeparators) {
    // Only the decimal separator and the date format are checked; the override lasts until
    // resetLocaleToSystem is called.
    LocaleSettings german{',', '.', '.', "dd.MM.yyyy"};
    setLocale(german);
    EXPECT_EQ(locale().decimalSeparator, QChar(','));
    EXPECT_EQ(locale().shortDateFormat, "dd.MM.yyyy");
    resetLocaleToSystem();
    EXPECT_FALSE(locale().shortDateFormat.isEmpty());
}

TEST(Shell, RecordingShellReceivesRequests) {
    RecordingShell recorder;
    shell().openMail("someone@example.org");
    shell().startProgram("xdg-open", {"a file with spaces.txt"});
    help().showTopic(28);
    // Requests record only the program name, not its arguments. The full argument list, spaces
    // intact, is kept in programs(), and the help topic goes to its own list.
    EXPECT_EQ(recorder.requests, QStringList({"mail someone@example.org", "program xdg-open"}));
    EXPECT_EQ(recorder.programs().at(0), QStringList({"xdg-open", "a file with spaces.txt"}));
    EXPECT_EQ(recorder.helpTopics(), QList<int>{28});
}
