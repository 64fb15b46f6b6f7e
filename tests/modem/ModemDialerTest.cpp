/*
 * Drives ModemDialer against a FakeModem on a pseudo-terminal and checks both the reports it
 * emits, recorded in order by Reports, and every byte it sends. The dialer resets and initialises
 * the modem, dials, redials after a failed attempt until it connects or runs out of tries, and
 * hangs up on cancel. Shortened timings keep each test well within the five seconds waitFor
 * allows.
 */
#include "ModemDialer.h"

#include "FakeModem.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Quick enough for tests, in the order the dialer uses them.
DialerTiming quickTiming(int maxRedials = 99) {
    // The second field is the redial limit; its default of 99 is never reached except in the test
    // that passes 2.
    return DialerTiming{10ms, maxRedials, 1000ms, 20ms};
}

// Reset, initialisation, dial prefix and hang-up strings, in the order the sent bytes show them; a
// dial sends the prefix followed by the number's digits.
const ModemEntry kModem{"Test Modem", "ATZ", "ATE1V1X4", "ATDT", "ATH0"};

// Writes down every report of the dialer by name.
class Reports {
public:
    // Connects each signal to a lambda that appends its short name, so the list shows the order of
    // the reports.
    explicit Reports(ModemDialer& dialer) {
        const std::pair<void (ModemDialer::*)(), const char*> reported[] = {
            {&ModemDialer::dialStarted, "dial"},   {&ModemDialer::retryStarted, "retry"},
            {&ModemDialer::busy, "busy"},          {&ModemDialer::error, "error"},
            {&ModemDialer::noDialTone, "no tone"}, {&ModemDialer::voice, "voice"},
            {&ModemDialer::connected, "connect"},  {&ModemDialer::tooManyTries, "too many"},
            {&ModemDialer::finished, "finished"},
        };
        for (const auto& [report, name] : reported)
            QObject::connect(&dialer, report, &dialer,
                             [this, name = QString(name)] { list << name; });
    }
    QStringList list;
};

struct DialerFixture : ::testing::Test {
    FakeModem modem;

    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

} // namespace

// The letters of 555-CALL are sent as keypad digits with the dash dropped, giving 5552255. Each
// busy is followed by a retry and a new dial. Cancelling after the connection sends the escape +++
// with no carriage return before ATH0.
TEST_F(DialerFixture, RedialsABusyLineUntilItConnectsAndHangsUpWithTheEscape) {
    modem.answerDials({"BUSY", "BUSY", "CONNECT 9600"});
    ModemDialer dialer(quickTiming());
    Reports reports(dialer);
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "555-CALL"));
    ASSERT_TRUE(waitFor([&] { return reports.list.contains("connect"); }));
    EXPECT_EQ(reports.list,
              (QStringList{"dial", "busy", "retry", "dial", "busy", "retry", "dial", "connect"}));
    EXPECT_EQ(modem.received(), "ATZ\rATE1V1X4\rATDT5552255\rATDT5552255\rATDT5552255\r");

    dialer.cancel();
    EXPECT_FALSE(dialer.isIdle()); // waiting out the guard times
    ASSERT_TRUE(waitFor([&] { return dialer.isIdle(); }));
    ASSERT_TRUE(waitFor([&] { return modem.received().endsWith("ATH0\r"); }));
    EXPECT_EQ(modem.received(), "ATZ\rATE1V1X4\rATDT5552255\rATDT5552255\rATDT5552255\r+++ATH0\r");
    EXPECT_EQ(reports.list.last(), "finished");
}

// Each case uses its own FakeModem. After no dial tone or an error the dialer stops at once. A
// reset answered with ERROR ends before the initialisation string or any dial. The space in 555
// 1234 is dropped.
TEST_F(DialerFixture, EndsTheCallOnNoDialToneOrAnError) {
    const struct {
        QStringList dialAnswers;
        QString commandAnswer;
        QStringList reports;
        QByteArray sent;
    } cases[] = {
        {{"NO DIALTONE"}, "OK", {"dial", "no tone", "finished"}, "ATZ\rATE1V1X4\rATDT5551234\r"},
        {{"BUSY", "ERROR"},
         "OK",
         {"dial", "busy", "retry", "dial", "error", "finished"},
         "ATZ\rATE1V1X4\rATDT5551234\rATDT5551234\r"},
        // A modem that refuses its initialisation never dials.
        {{"CONNECT"}, "ERROR", {"error", "finished"}, "ATZ\r"},
    };
    for (const auto& each : cases) {
        FakeModem fake;
        fake.answerDials(each.dialAnswers);
        fake.answerCommands(each.commandAnswer);
        ModemDialer dialer(quickTiming());
        Reports reports(dialer);
        ASSERT_TRUE(dialer.dial(fake.devicePath(), kModem, "555 1234"));
        ASSERT_TRUE(waitFor([&] { return dialer.isIdle(); }))
            << each.dialAnswers.join(",").toStdString();
        EXPECT_EQ(reports.list, each.reports);
        // Nothing more is sent after the failure, not even a redial.
        QTest::qWait(50);
        EXPECT_EQ(fake.received(), each.sent);
    }
}

// When the reset gets no answer the dialer gives up with an error report and sets an error string.
TEST_F(DialerFixture, AModemThatDoesNotAnswerItsCommandsIsAnError) {
    modem.answerCommands("");
    ModemDialer dialer(quickTiming());
    Reports reports(dialer);
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "5551234"));
    ASSERT_TRUE(waitFor([&] { return dialer.isIdle(); }));
    EXPECT_EQ(reports.list, (QStringList{"error", "finished"}));
    EXPECT_EQ(modem.received(), "ATZ\r");
    EXPECT_FALSE(dialer.errorString().isEmpty());
}

// With a limit of 2 redials, the third failure reports too many instead of a retry, making three
// dials in all. NO ANSWER and NO CARRIER trigger a retry without a report of their own.
TEST_F(DialerFixture, GivesUpAfterTheLastRedial) {
    modem.answerDials({"BUSY", "NO ANSWER", "NO CARRIER"});
    ModemDialer dialer(quickTiming(2));
    Reports reports(dialer);
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "5551234"));
    ASSERT_TRUE(waitFor([&] { return dialer.isIdle(); }));
    EXPECT_EQ(reports.list, (QStringList{"dial", "busy", "retry", "dial", "retry", "dial",
                                         "too many", "finished"}));
    EXPECT_EQ(modem.dialCount(), 3);
}

// While a dial waits for an answer, cancel hangs up with ATH0 at once, with no escape, and the
// dialer is idle before cancel returns. A second dial on the same port then works.
TEST_F(DialerFixture, CancelHangsUpAtOnceWhileDialing) {
    modem.answerDials({""});
    ModemDialer dialer(quickTiming());
    Reports reports(dialer);
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "5551234"));
    ASSERT_TRUE(waitFor([&] { return modem.dialCount() == 1; }));
    dialer.cancel();
    EXPECT_TRUE(dialer.isIdle());
    ASSERT_TRUE(waitFor([&] { return modem.received().endsWith("ATH0\r"); }));
    EXPECT_EQ(modem.received(), "ATZ\rATE1V1X4\rATDT5551234\rATH0\r");
    EXPECT_EQ(reports.list, (QStringList{"dial", "finished"}));

    // The port is free again for the next call.
    modem.answerDials({"VOICE"});
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "5551234"));
    ASSERT_TRUE(waitFor([&] { return reports.list.contains("voice"); }));
}

// After holdLine, a NO CARRIER from the modem neither redials nor reports, and cancel then reports
// only finished.
TEST_F(DialerFixture, AHeldLineIsNeitherRedialledNorReported) {
    ModemDialer dialer(quickTiming());
    Reports reports(dialer);
    ASSERT_TRUE(dialer.dial(modem.devicePath(), kModem, "5551234"));
    ASSERT_TRUE(waitFor([&] { return modem.dialCount() == 1; }));
    dialer.holdLine();
    // The modem gives up on the call while the handset has it.
    modem.say("NO CARRIER");
    QTest::qWait(100);
    EXPECT_EQ(modem.dialCount(), 1);
    EXPECT_EQ(reports.list, QStringList{"dial"});
    dialer.cancel();
    EXPECT_TRUE(dialer.isIdle());
    EXPECT_EQ(reports.list, (QStringList{"dial", "finished"}));
}

// A missing device or an empty path fails at once with an error string and no reports, and the
// dialer stays idle.
TEST(ModemDialer, SaysWhyAPortCannotBeOpened) {
    ModemDialer dialer;
    Reports reports(dialer);
    EXPECT_FALSE(dialer.dial("/dev/no-such-modem", kModem, "5551234"));
    EXPECT_FALSE(dialer.errorString().isEmpty());
    EXPECT_FALSE(dialer.dial("", kModem, "5551234"));
    EXPECT_TRUE(dialer.isIdle());
    EXPECT_TRUE(reports.list.isEmpty());
}
