/*
 * Runs one modem call from setup to hand-over. DialSetup gathers the port, the device and the
 * modem commands from the options, with the user's own command strings taking precedence.
 * DialSession forwards dial to ModemDialer and turns the dialer's signals into a status line and a
 * state of Ready, Calling or HandingOver. Each status change emits changed. Once dialing starts,
 * either an answer or the prompt timer ends the call by asking the user to pick up the receiver.
 * When the port cannot be opened, the session offers a tel: address to the desktop instead.
 */
#include "DialSession.h"

#include "DialString.h"
#include "Directories.h"
#include "ModemPorts.h"
#include "Options.h"
#include "SettingsFile.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

DialSetup DialSetup::fromOptions(const GeneralOptions& options, const QString& programDirectory,
                                 const QString& settingsDirectory) {
    DialSetup setup;
    // The shown port name and the device path both come from the same options.modemPort index, so
    // the two always describe one port.
    setup.portName = ModemPorts::portName(options.modemPort);
    setup.devicePath = ModemPorts::read(settingsFilePath(settingsDirectory, ModemPorts::kFileName))
                           .devicePath(options.modemPort);
    setup.modem = ModemDatabase::read(settingsFilePath(programDirectory, ModemDatabase::kFileName))
                      .entry(options.modemName);
    // Each pair links an option string to the list command it replaces. A blank or all-space
    // option keeps the list's command, and a set one is stored trimmed.
    for (auto [own, command] : {std::pair{&options.modemInitString, &setup.modem.init},
                                std::pair{&options.modemConfigString, &setup.modem.config},
                                std::pair{&options.modemHangUpString, &setup.modem.hangUp}})
        if (!own->trimmed().isEmpty())
            *command = own->trimmed();
    // The user's own modem dials the way the options choose.
    if (setup.modem.name == ModemDatabase::kCustomSettings)
        setup.modem.dial = options.dialType == 1 ? "ATDP" : "ATDT";
    return setup;
}

DialSetup DialSetup::current() {
    return fromOptions(generalOptions(), directories().programDirectory,
                       directories().settingsDirectory);
}

// For example, "555-0123" becomes "tel:%35550123" if dialDigits keeps only the digits: "5" is code
// 0x35. A "#" inside, as in "12#3", becomes "%23".
QString telAddress(const QString& number) {
    // Pauses mean nothing to a phone program; "#" would start a fragment.
    QString digits = dialDigits(number).remove(',').replace("#", "%23");
    // The desktop guesses what kind of address it is handed; with its first digit escaped, a
    // short number such as an extension cannot pass for a host and port. Reading the address
    // undoes the escape.
    if (!digits.isEmpty() && digits[0].isDigit())
        digits.replace(0, 1, QStringLiteral("%%1").arg(digits[0].unicode(), 2, 16));
    return "tel:" + digits;
}

DialSession::DialSession(DialSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_dialer(m_setup.timing) {
    m_prompt.setSingleShot(true);
    m_prompt.setInterval(m_setup.promptTime);
    connect(&m_prompt, &QTimer::timeout, this, &DialSession::handOver);
    // The prompt timer starts only when the dialer reports that dialing has begun, not when dial
    // is called. After promptTime (11000 ms by default) with no answer, timeout calls handOver.
    connect(&m_dialer, &ModemDialer::dialStarted, &m_prompt, qOverload<>(&QTimer::start));
    // A busy line stops the prompt without leaving Calling, because the dialer may still retry and
    // emit retryStarted.
    connect(&m_dialer, &ModemDialer::busy, this, [this] {
        m_prompt.stop();
        setStatus(tr("Busy Signal"));
    });
    connect(&m_dialer, &ModemDialer::retryStarted, this,
            [this] { setStatus(tr("Redialing: ") + m_number); });
    connect(&m_dialer, &ModemDialer::error, this, [this] { fail(tr("Error")); });
    connect(&m_dialer, &ModemDialer::noDialTone, this,
            [this] { fail(tr("Error - No Dial Tone")); });
    connect(&m_dialer, &ModemDialer::tooManyTries, this,
            [this] { fail(tr("Dial Failed - too many retries")); });
    // Voice, connection and the prompt timeout all lead to the same hand-over. handOver's state
    // check lets only the first of them act.
    connect(&m_dialer, &ModemDialer::voice, this, &DialSession::handOver);
    connect(&m_dialer, &ModemDialer::connected, this, &DialSession::handOver);
    // The modem may become free a moment after the state changed.
    connect(&m_dialer, &ModemDialer::finished, this, &DialSession::changed);
}

DialSession::~DialSession() {
    // Signals are cut first so that anything the dialer emits while stop cancels it no longer
    // reaches this half-destroyed session.
    m_dialer.disconnect(this);
    stop();
}

void DialSession::dial(const QString& number) {
    // Pauses alone dial nobody.
    if (!canDial() || dialDigits(number).remove(',').isEmpty())
        return;
    m_number = number;
    m_state = State::Calling;
    setStatus(tr("Dialing: ") + number);
    // A false return means the dial never started, so no dialer signal will follow. The state is
    // reset here, and the desktop is offered in place of the modem.
    if (!m_dialer.dial(m_setup.devicePath, m_setup.modem, number)) {
        m_state = State::Ready;
        setStatus(tr("Dial Error - check your Options"));
        offerDesktopCall(number);
    }
}

void DialSession::cancel() {
    // Outside Calling there is no call to cancel, so the status is left as it is.
    if (m_state != State::Calling)
        return;
    stop();
    setStatus(tr("Dial Cancelled."));
}

void DialSession::stop() {
    m_prompt.stop();
    m_dialer.cancel();
    // HandingOver is left alone, since handOver sets Ready itself once its message box closes.
    if (m_state == State::Calling)
        m_state = State::Ready;
}

void DialSession::setStatus(const QString& status) {
    m_status = status;
    emit changed();
}

void DialSession::fail(const QString& status) {
    // The prompt must stop, or its later timeout would find a call in Calling again after a
    // redial.
    m_prompt.stop();
    m_state = State::Ready;
    setStatus(status);
}

void DialSession::handOver() {
    if (m_state != State::Calling)
        return;
    m_prompt.stop();
    // The line stays as it is until the user has the receiver in hand.
    m_dialer.holdLine();
    // HandingOver lasts only while platform::information is open. During that time cancel does
    // nothing and canDial is false.
    m_state = State::HandingOver;
    setStatus({});
    platform::information(tr("Pickup the receiver and click on the OK."));
    // Once the user has confirmed, the session hangs up the modem and becomes Ready for the next
    // number.
    m_state = State::Ready;
    m_dialer.cancel();
    setStatus({});
}

void DialSession::offerDesktopCall(const QString& number) {
    // For example, "COM 2" alone when no device is known, otherwise "COM 2" followed by the device
    // path in parentheses.
    const QString port = m_setup.devicePath.isEmpty()
                             ? m_setup.portName
                             : QStringLiteral("%1 (%2)").arg(m_setup.portName, m_setup.devicePath);
    const QString question =
        tr("The modem on %1 cannot be used: %2.").arg(port, m_dialer.errorString()) + '\n' +
        tr("Do you want to hand the number to your desktop's phone program instead?");
    if (!platform::confirm(question))
        return;
    // openWeb failing means no handler accepted the tel: address. Declining the question simply
    // ends the offer.
    if (!platform::shell().openWeb(telAddress(number)))
        platform::error(tr("No program on this desktop takes phone numbers."));
}
