#pragma once

#include "ModemDialer.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

struct GeneralOptions;

// What one call takes from the modem settings.
struct DialSetup {
    QString portName;   // as the options show it, "COM 1" to "COM 4"
    QString devicePath; // empty when the options name no such port
    ModemEntry modem;
    DialerTiming timing;
    // After this long without an answer the user is asked to pick up the receiver.
    std::chrono::milliseconds promptTime{11000};

    // The modem of the options with its commands from the program directory's modem list; the
    // options' own command strings take the place of the list's where they are set. The port's
    // device comes from the settings directory's modem.ini.
    static DialSetup fromOptions(const GeneralOptions& options, const QString& programDirectory,
                                 const QString& settingsDirectory);
    // With this run's options and directories.
    static DialSetup current();
};

// The tel: address a desktop phone program takes for a number.
QString telAddress(const QString& number);

// One "Dial" conversation: dials through the modem, says in the status how it goes, and asks
// the user to pick up the receiver once the other end rings or answers.
class DialSession : public QObject {
    Q_OBJECT
public:
    enum class State { Ready, Calling, HandingOver };

    explicit DialSession(DialSetup setup, QObject* parent = nullptr);
    ~DialSession() override;

    // Dials the number, unless it holds nothing to dial. When the modem's port cannot be
    // opened, offers to hand the number to the desktop instead.
    void dial(const QString& number);
    // The user stops the call.
    void cancel();
    // Ends a call under way without a word, as closing the dialog does.
    void stop();

    State state() const { return m_state; }
    const QString& status() const { return m_status; }
    // The modem is free for the next call; hanging up after a connection takes a moment.
    bool canDial() const { return m_state == State::Ready && m_dialer.isIdle(); }

signals:
    void changed();

private:
    void setStatus(const QString& status);
    // The call failed; the modem has hung up by itself.
    void fail(const QString& status);
    void handOver();
    void offerDesktopCall(const QString& number);

    DialSetup m_setup;
    ModemDialer m_dialer;
    QTimer m_prompt;
    QString m_number;
    QString m_status;
    State m_state = State::Ready;
};
