#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A modem at the far end of a pseudo-terminal: the code under test opens devicePath() as its
// serial port. Like a Hayes modem it echoes what it is sent and answers each command line:
// dial commands with the answers queued by the test, every other command with OK.
class FakeModem : public QObject {
    Q_OBJECT
public:
    FakeModem();
    ~FakeModem() override;

    QString devicePath() const { return m_devicePath; }

    // Answers to the dial commands in turn, such as "BUSY" or "CONNECT 9600"; an empty one
    // answers nothing. When they run out the last one repeats.
    void answerDials(const QStringList& answers) {
        m_dialAnswers = answers.isEmpty() ? QStringList{""} : answers;
    }
    // The answer to commands other than dialing; empty answers nothing.
    void answerCommands(const QString& answer) { m_commandAnswer = answer; }

    // A result the modem reports of its own accord, such as a call that ended.
    void say(const QString& result);

    // Every byte the modem was sent, in order.
    const QByteArray& received() const { return m_received; }
    int dialCount() const { return m_dials; }

private:
    void readCommands();
    void answer(const QByteArray& commandLine);

    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    QSocketNotifier* m_notifier = nullptr;
    QStringList m_dialAnswers{""};
    QString m_commandAnswer = "OK";
    QByteArray m_received;
    QByteArray m_line;
    int m_dials = 0;
};
