#pragma once

#include "ModemDatabase.h"
#include "ResultCode.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>
#include <chrono>

struct DialerTiming {
    // Between a failed try and the next one.
    std::chrono::milliseconds retryDelay{2000};
    // Tries after the first one before the dialer gives up.
    int maxRedials = 99;
    // How long the initialisation and configuration commands may take to be answered.
    std::chrono::milliseconds commandTimeout{3000};
    // The quiet time a modem needs before and after the escape sequence "+++".
    std::chrono::milliseconds guardTime{1000};
};

// Dials a number through a Hayes-compatible modem on a serial port and reports how the call
// goes. A busy line or one that does not answer is dialled again; no dial tone or an error
// ends the call. It knows ports and AT commands, never where the number came from.
class ModemDialer : public QObject {
    Q_OBJECT
public:
    explicit ModemDialer(DialerTiming timing = {}, QObject* parent = nullptr);
    // Hangs up at once and closes the port.
    ~ModemDialer() override;

    // Opens the port (a device path such as /dev/ttyS0), sends the modem's initialisation and
    // configuration and then dials the number. False when the port cannot be opened or a call
    // is still under way; errorString() tells why.
    bool dial(const QString& devicePath, const ModemEntry& modem, const QString& number);
    // Leaves the line as it is and stops listening to the modem: no more tries, no more
    // reports, until cancel(). For a handset that takes the call over.
    void holdLine();
    // Ends the call: hangs up and closes the port. A modem that connected is first brought
    // back to commands by the escape sequence, which takes two guard times.
    void cancel();

    // The port is closed and nothing is under way.
    bool isIdle() const { return m_stage == Stage::Idle; }
    QString errorString() const { return m_errorString; }

signals:
    // A try's dial command went out.
    void dialStarted();
    // A new try begins after a failed one.
    void retryStarted();
    void busy();
    void error();
    void noDialTone();
    void voice();
    void connected();
    void tooManyTries();
    // The port is closed again, after a failure or hanging up.
    void finished();

private:
    enum class Stage { Idle, Commanding, Dialing, WaitingToRedial, Holding, Escaping, Escaped };

    void sendNextCommand();
    void sendDial();
    void send(const QString& command);
    void readResults();
    void handle(ModemResult result);
    void handleDialResult(ModemResult result);
    void redialOrGiveUp();
    void timeout();
    // Closes the port after a failure and reports it.
    void fail(void (ModemDialer::*report)());
    // Sends the hang-up command and closes the port.
    void hangUpNow();
    void closePort();

    DialerTiming m_timing;
    QSerialPort m_port;
    QTimer m_timer;
    Stage m_stage = Stage::Idle;
    ModemEntry m_modem;
    QString m_digits;
    QStringList m_commands;
    int m_redials = 0;
    bool m_online = false;
    QByteArray m_received;
    QString m_errorString;
};
