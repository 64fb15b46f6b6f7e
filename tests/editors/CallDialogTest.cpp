/*
 * Drives the "Dial" dialog against a fake modem and checks its status texts, the commands the
 * modem receives, the messages shown and which buttons show. open builds a TCallDlg from a number
 * and a DialSetup and, on each change of its DialSession, records the status line unless it
 * repeats the last one, so m_statuses holds the sequence of texts. FakeModem replies to each dial
 * with the next scripted answer, while ScriptedMessages and RecordingShell record the message
 * boxes and desktop requests the dialog makes. telAddress and DialSetup::fromOptions are tested on
 * their own at the end.
 */
#include "FakeModem.h"
#include "Options.h"
#include "QStringPrinter.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_CallDl1.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The message asking the user to take over the call.
const QString kPickUp = "Pickup the receiver and click on the OK.";
// Name, then init, config, dial and hang-up commands: the modem receives init and config before
// the first dial of each Dial click.
const ModemEntry kModem{"Test Modem", "ATZ", "ATE1V1X4", "ATDT", "ATH0"};

// Short timings keep the tests quick. promptTime bounds how long a dial waits for an answer before
// the pick-up message, as the 200 ms case shows.
DialSetup quickSetup(const QString& devicePath, int maxRedials = 99,
                     std::chrono::milliseconds prompt = 5000ms) {
    DialSetup setup;
    setup.portName = "COM 1";
    setup.devicePath = devicePath;
    setup.modem = kModem;
    setup.timing = DialerTiming{10ms, maxRedials, 1000ms, 20ms};
    setup.promptTime = prompt;
    return setup;
}

// A "Dial" dialog on a fake modem; writes down each status text as it shows.
class CallDialogTest : public testing::Test {
protected:
    void open(const QString& number, DialSetup setup) {
        m_dialog = std::make_unique<TCallDlg>(number, std::move(setup));
        // Recording on each change catches every status the dialog passes through, not only the
        // last one.
        QObject::connect(&m_dialog->session(), &DialSession::changed, m_dialog.get(), [this] {
            const QString shown = m_dialog->statusLine()->text();
            if (m_statuses.isEmpty() || m_statuses.last() != shown)
                m_statuses << shown;
        });
        m_dialog->show();
    }

    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    bool dialVisible() const { return !m_dialog->dialButton()->isHidden(); }
    bool cancelVisible() const { return !m_dialog->cancelButton()->isHidden(); }

    FakeModem m_modem;
    ScriptedMessages m_messages;
    RecordingShell m_shell;
    std::unique_ptr<TCallDlg> m_dialog;
    QStringList m_statuses;
};

} // namespace

TEST_F(CallDialogTest, RedialsABusyNumberUntilTheReceiverCanBePickedUp) {
    // Two busy signals, then a connection on the third dial.
    m_modem.answerDials({"BUSY", "BUSY", "CONNECT 9600"});
    open("555-CALL", quickSetup(m_modem.devicePath()));
    EXPECT_EQ(m_dialog->windowTitle(), "Dial");
    EXPECT_TRUE(dialVisible());
    EXPECT_FALSE(cancelVisible());

    m_dialog->dialButton()->click();
    EXPECT_FALSE(dialVisible());
    EXPECT_TRUE(cancelVisible());
    // The pick-up message comes only after the connection; the empty status clears the line.
    ASSERT_TRUE(waitFor([&] { return !m_messages.shown().isEmpty(); }));
    EXPECT_EQ(m_statuses, (QStringList{"Dialing: 555-CALL", "Busy Signal", "Redialing: 555-CALL",
                                       "Busy Signal", "Redialing: 555-CALL", ""}));
    EXPECT_EQ(m_messages.texts(), QStringList{kPickUp});
    EXPECT_EQ(m_messages.shown().first().kind, platform::MessageKind::Information);
    EXPECT_TRUE(dialVisible());
    EXPECT_FALSE(cancelVisible());

    // The modem connected: it is brought back to commands and hangs up, then dials again.
    EXPECT_FALSE(m_dialog->dialButton()->isEnabled());
    // The Dial button stays disabled until the connected modem has been brought back by +++ and
    // has hung up.
    ASSERT_TRUE(waitFor([&] { return m_dialog->dialButton()->isEnabled(); }));
    ASSERT_TRUE(waitFor([&] { return m_modem.received().endsWith("ATH0\r"); }));
    // The letters of 555-CALL are dialled as their keypad digits, and init and config go out only
    // once before the three dials.
    EXPECT_EQ(m_modem.received(),
              "ATZ\rATE1V1X4\rATDT5552255\rATDT5552255\rATDT5552255\r+++ATH0\r");
    EXPECT_EQ(m_dialog->statusLine()->text(), "");
}

TEST_F(CallDialogTest, WithoutAnAnswerTheReceiverIsPickedUpWhenThePromptRunsOut) {
    m_modem.answerDials({""});
    open("555 1234", quickSetup(m_modem.devicePath(), 99, 200ms));
    m_dialog->dialButton()->click();
    // Without an answer, the pick-up message comes when the 200 ms prompt time is over.
    ASSERT_TRUE(waitFor([&] { return !m_messages.shown().isEmpty(); }));
    EXPECT_EQ(m_messages.texts(), QStringList{kPickUp});
    EXPECT_EQ(m_statuses, (QStringList{"Dialing: 555 1234", ""}));
    // The modem leaves the line to the handset at once.
    EXPECT_TRUE(m_dialog->dialButton()->isEnabled());
    // The modem was never connected, so it hangs up without +++.
    ASSERT_TRUE(waitFor([&] { return m_modem.received().endsWith("ATH0\r"); }));
    EXPECT_EQ(m_modem.received(), "ATZ\rATE1V1X4\rATDT5551234\rATH0\r");
}

TEST_F(CallDialogTest, WhileTheUserPicksUpTheModemNeitherRedialsNorHangsUp) {
    // Answers the message only after the modem gave up on the call meanwhile.
    class SlowUser : public platform::MessageResponder {
    public:
        // Takes the messages over for its lifetime and gives them back to the previous responder
        // on destruction.
        explicit SlowUser(FakeModem& modem) : m_modem(modem) {
            m_previous = platform::setMessageResponder(this);
        }
        ~SlowUser() override { platform::setMessageResponder(m_previous); }
        // While the message is open, the modem reports NO CARRIER and events run for 100 ms;
        // comparing what was sent before and after shows whether the dialog acted meanwhile.
        platform::MessageAnswer show(const platform::Message& message) override {
            texts << message.text;
            sentBefore = m_modem.received();
            m_modem.say("NO CARRIER");
            QTest::qWait(100);
            sentAfter = m_modem.received();
            return platform::MessageAnswer::Ok;
        }
        QStringList texts;
        QByteArray sentBefore;
        QByteArray sentAfter;

    private:
        FakeModem& m_modem;
        platform::MessageResponder* m_previous = nullptr;
    } user(m_modem);

    m_modem.answerDials({""});
    open("5551234", quickSetup(m_modem.devicePath(), 99, 100ms));
    m_dialog->dialButton()->click();
    ASSERT_TRUE(waitFor([&] { return !user.texts.isEmpty(); }));
    EXPECT_EQ(user.texts, QStringList{kPickUp});
    EXPECT_EQ(user.sentBefore, "ATZ\rATE1V1X4\rATDT5551234\r");
    // Nothing is sent while the message is open: no redial and no hang-up, so there is one dial,
    // and ATH0 comes only after the answer.
    EXPECT_EQ(user.sentAfter, user.sentBefore);
    EXPECT_EQ(m_statuses, (QStringList{"Dialing: 5551234", ""}));
    ASSERT_TRUE(waitFor([&] { return m_modem.received().endsWith("ATH0\r"); }));
    EXPECT_EQ(m_modem.dialCount(), 1);
}

TEST_F(CallDialogTest, SaysWhyACallFailedAndOffersToDialAgain) {
    const struct {
        QStringList dialAnswers;
        int maxRedials;
        QStringList statuses;
    } cases[] = {
        {{"NO DIALTONE"}, 99, {"Dialing: 5551234", "Error - No Dial Tone"}},
        {{"ERROR"}, 99, {"Dialing: 5551234", "Error"}},
        {{"BUSY", "NO CARRIER"},
         1,
         {"Dialing: 5551234", "Busy Signal", "Redialing: 5551234",
          "Dial Failed - too many retries"}},
    };
    // Each case has its own modem and a new dialog that replaces the previous one. With maxRedials
    // 1, a busy signal and one failed redial end the call.
    for (const auto& each : cases) {
        FakeModem modem;
        modem.answerDials(each.dialAnswers);
        m_statuses.clear();
        open("5551234", quickSetup(modem.devicePath(), each.maxRedials));
        m_dialog->dialButton()->click();
        ASSERT_TRUE(waitFor([&] { return dialVisible(); })) << each.statuses.last().toStdString();
        EXPECT_EQ(m_statuses, each.statuses);
        EXPECT_FALSE(cancelVisible());
        EXPECT_TRUE(m_dialog->dialButton()->isEnabled());
        EXPECT_TRUE(m_messages.shown().isEmpty());
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

TEST_F(CallDialogTest, CancelAndCloseHangUp) {
    m_modem.answerDials({""});
    open("5551234", quickSetup(m_modem.devicePath()));
    m_dialog->dialButton()->click();
    ASSERT_TRUE(waitFor([&] { return m_modem.dialCount() == 1; }));
    // Cancel shows its status at once and swaps the buttons back; the hang-up follows.
    m_dialog->cancelButton()->click();
    EXPECT_EQ(m_dialog->statusLine()->text(), "Dial Cancelled.");
    EXPECT_TRUE(dialVisible());
    EXPECT_FALSE(cancelVisible());
    ASSERT_TRUE(waitFor([&] { return m_modem.received().endsWith("ATH0\r"); }));

    m_dialog->dialButton()->click();
    ASSERT_TRUE(waitFor([&] { return m_modem.dialCount() == 2; }));
    // Closing hides the dialog and still hangs up; each Dial click starts again with init and
    // config.
    m_dialog->closeButton()->click();
    EXPECT_FALSE(m_dialog->isVisible());
    ASSERT_TRUE(waitFor([&] { return m_modem.received().endsWith("ATDT5551234\rATH0\r"); }));
    EXPECT_EQ(m_modem.received(),
              "ATZ\rATE1V1X4\rATDT5551234\rATH0\rATZ\rATE1V1X4\rATDT5551234\rATH0\r");
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(CallDialogTest, ANumberWithNothingToDialIsIgnored) {
    // Numbers without a single digit to dial send nothing and leave the status empty.
    for (const char* number : {"", "  ", "-()", ",,"}) {
        open(number, quickSetup(m_modem.devicePath()));
        m_dialog->dialButton()->click();
        QTest::qWait(20);
        EXPECT_TRUE(dialVisible());
        EXPECT_EQ(m_dialog->statusLine()->text(), "");
    }
    EXPECT_EQ(m_modem.received(), "");
}

TEST_F(CallDialogTest, WithoutAModemThePhoneNumberCanGoToTheDesktop) {
    // %1 stands for the reason, which is not checked; only the text around it is.
    const QString question =
        "The modem on COM 1 (/dev/no-such-modem) cannot be used: %1.\nDo you want to hand the "
        "number to your desktop's phone program instead?";
    const struct {
        platform::MessageAnswer answer;
        bool desktopTakesIt;
        QStringList requests;
        int messages;
    } cases[] = {
        {platform::MessageAnswer::Yes, true, {"web tel:%35551234"}, 1},
        {platform::MessageAnswer::No, true, {}, 1},
        {platform::MessageAnswer::Yes, false, {"web tel:%35551234"}, 2},
    };
    for (const auto& each : cases) {
        ScriptedMessages messages;
        RecordingShell shell;
        if (!each.desktopTakesIt)
            shell.refuse();
        // Yes hands the number to the desktop; No makes no request; a desktop that refuses adds a
        // second message.
        messages.answerNext(each.answer);
        open("555-1234", quickSetup("/dev/no-such-modem"));
        m_dialog->dialButton()->click();
        EXPECT_EQ(m_dialog->statusLine()->text(), "Dial Error - check your Options");
        EXPECT_TRUE(dialVisible());
        ASSERT_EQ(messages.shown().size(), each.messages);
        EXPECT_EQ(messages.shown().first().kind, platform::MessageKind::Confirmation);
        EXPECT_TRUE(messages.shown().first().text.startsWith(question.section("%1", 0, 0)));
        EXPECT_TRUE(messages.shown().first().text.endsWith(question.section("%1", 1)));
        EXPECT_EQ(shell.requests, each.requests);
        if (each.messages == 2) {
            EXPECT_EQ(messages.shown().last().text,
                      "No program on this desktop takes phone numbers.");
        }
    }
}

TEST(TelAddress, HoldsTheDigitsWithTheFirstOneEscaped) {
    // Only digits, '+', '*' and '#' are kept, and letters become keypad digits. A leading digit is
    // percent-encoded as %3 followed by the digit, and '#' becomes %23.
    const std::pair<QString, QString> cases[] = {
        {"555-1234", "tel:%35551234"},
        {"911", "tel:%3911"},
        {"+1 (800) FLOWERS", "tel:+18003569377"},
        {"*67#1", "tel:*67%231"},
        {"12,,3", "tel:%3123"},
    };
    for (const auto& [number, address] : cases)
        EXPECT_EQ(telAddress(number), address);
}

TEST(DialSetup, TakesThePortTheModemAndTheOwnCommandsFromTheSettings) {
    // The program directory holds the modem list, and the settings directory maps ports to
    // devices.
    TempDir program;
    TempDir settings;
    const auto write = [](const TempDir& dir, const char* name, const QByteArray& bytes) {
        QFile file(QString::fromStdString((dir / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(program, "AWMODEM.INI",
          "[Custom Settings]\nInit=ATZ\nConfig=ATX4\nDial=ATDT\nHangUp=ATH0\n"
          "[USB Modem]\nInit=AT&F\nConfig=ATE1X4\nDial=ATDT\nHangUp=ATH\n");
    write(settings, "modem.ini", "[Ports]\nCOM1=/dev/ttyACM0\n");
    const QString programDir = QString::fromStdString(program.path().string());
    const QString settingsDir = QString::fromStdString(settings.path().string());

    // modemPort counts from 0, so 0 is COM 1, found in [Ports]. The commands come from the section
    // named by modemName, and the timings take their defaults.
    GeneralOptions options;
    options.modemPort = 0;
    options.modemName = "USB Modem";
    DialSetup setup = DialSetup::fromOptions(options, programDir, settingsDir);
    EXPECT_EQ(setup.portName, "COM 1");
    EXPECT_EQ(setup.devicePath, "/dev/ttyACM0");
    EXPECT_EQ(setup.modem, (ModemEntry{"USB Modem", "AT&F", "ATE1X4", "ATDT", "ATH"}));
    EXPECT_EQ(setup.promptTime, 11000ms);
    EXPECT_EQ(setup.timing.maxRedials, 99);
    EXPECT_EQ(setup.timing.retryDelay, 2000ms);

    // The options' own strings win where they are set; the user's own modem dials by the
    // options' dial type.
    options.modemPort = 2;
    // An unknown modem name falls back to Custom Settings. The options' init and trimmed hang-up
    // win over it, and dialType 1 dials with ATDP.
    options.modemName = "Unknown Modem";
    options.modemInitString = "ATZ1";
    options.modemHangUpString = " ATH0 ";
    options.dialType = 1;
    setup = DialSetup::fromOptions(options, programDir, settingsDir);
    EXPECT_EQ(setup.portName, "COM 3");
    // COM 3 has no [Ports] entry and gets /dev/ttyS with its index.
    EXPECT_EQ(setup.devicePath, "/dev/ttyS2");
    EXPECT_EQ(setup.modem, (ModemEntry{"Custom Settings", "ATZ1", "ATX4", "ATDP", "ATH0"}));

    // A port the options cannot have leads nowhere.
    options.modemPort = 7;
    EXPECT_EQ(DialSetup::fromOptions(options, programDir, settingsDir).devicePath, "");
}
