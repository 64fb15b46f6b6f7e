/*
 * Drives one call as a state machine on m_stage. dial() opens the port and queues the non-empty
 * initialisation and configuration commands, and each must be answered OK before the next goes
 * out. Then the dial command is sent; readResults splits the modem's output into lines, and handle
 * dispatches each parsed result according to the stage. One single-shot timer serves as command
 * timeout, redial delay and escape guard time, and timeout() tells these apart by the stage. Every
 * ending passes through closePort, which returns the dialer to Idle.
 */
#include "ModemDialer.h"

#include "DialString.h"

#include <algorithm>

namespace {

// Each wait for unsent bytes in closePort gets at most this long; draining stops at the first wait
// that fails.
constexpr std::chrono::milliseconds kDrainTime{200};
// A line from a modem is short; this much without a line end is noise on the line.
constexpr qsizetype kMaxLineLength = 512;

} // namespace

ModemDialer::ModemDialer(DialerTiming timing, QObject* parent) : QObject(parent), m_timing(timing) {
    // Each stage starts the timer afresh, and it fires once for whatever the current stage is
    // waiting on.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ModemDialer::timeout);
    connect(&m_port, &QSerialPort::readyRead, this, &ModemDialer::readResults);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError code) {
        // A modem pulled out or a port that stops working ends the call.
        if (code != QSerialPort::NoError && code != QSerialPort::TimeoutError && !isIdle()) {
            m_errorString = m_port.errorString();
            fail(&ModemDialer::error);
        }
    });
}

// Only the hang-up is sent here; finished is not emitted.
ModemDialer::~ModemDialer() {
    if (!isIdle())
        hangUpNow();
}

bool ModemDialer::dial(const QString& devicePath, const ModemEntry& modem, const QString& number) {
    if (!isIdle()) {
        m_errorString = tr("A call is still under way.");
        return false;
    }
    m_port.setPortName(devicePath);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // Returning here leaves the stage Idle and the port closed, so dial() may simply be called
    // again.
    if (devicePath.isEmpty()) {
        m_errorString = tr("no device is set for the port");
        return false;
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_errorString = m_port.errorString();
        // The usual reason on Linux, and one the user can mend.
        if (m_port.error() == QSerialPort::PermissionError)
            m_errorString += tr(" (serial ports may be open only to members of the \"dialout\" "
                                "group)");
        return false;
    }
    // Whatever the modem said before answers none of our commands.
    m_port.clear();
    // Cleared only once the port is open, so a dial() that returns false keeps its own reason.
    m_errorString.clear();
    m_modem = modem;
    // Worked out once; every redial sends these same digits.
    m_digits = dialDigits(number);
    m_commands.clear();
    // Empty commands are skipped, so a modem with neither goes straight to dialling.
    for (const QString& command : {modem.init, modem.config})
        if (!command.isEmpty())
            m_commands << command;
    m_redials = 0;
    m_online = false;
    m_received.clear();
    // Set before sendNextCommand, which moves on to Dialing itself when no command is queued.
    m_stage = Stage::Commanding;
    sendNextCommand();
    return true;
}

// From Holding on, handle() and timeout() ignore everything, so nothing more happens until
// cancel().
void ModemDialer::holdLine() {
    if (m_stage == Stage::Commanding || m_stage == Stage::Dialing ||
        m_stage == Stage::WaitingToRedial) {
        m_timer.stop();
        m_stage = Stage::Holding;
    }
}

// Idle has nothing to end, and Escaping or Escaped already leads to a hang-up. Holding without a
// connection, as after VOICE, hangs up at once.
void ModemDialer::cancel() {
    switch (m_stage) {
    case Stage::Idle:
    case Stage::Escaping:
    case Stage::Escaped:
        return;
    case Stage::Holding:
        if (m_online) {
            // A connected modem takes "+++" as the way back to commands only after a guard
            // time of silence on both sides.
            m_stage = Stage::Escaping;
            // The escape takes a guard time of silence, then "+++", then a second guard time
            // before the hang-up, which is 2000 ms with the default timing.
            m_timer.start(m_timing.guardTime);
            return;
        }
        break;
    default:
        break;
    }
    hangUpNow();
    emit finished();
}

void ModemDialer::sendNextCommand() {
    if (m_commands.isEmpty()) {
        sendDial();
        return;
    }
    send(m_commands.takeFirst());
    m_timer.start(m_timing.commandTimeout);
}

void ModemDialer::sendDial() {
    m_stage = Stage::Dialing;
    // No timer runs while dialling; only a result line moves the call on.
    send(m_modem.dial + m_digits);
    emit dialStarted();
}

void ModemDialer::send(const QString& command) {
    // Characters outside Latin-1 become '?' under toLatin1; the carriage return ends the command.
    m_port.write(command.toLatin1() + '\r');
}

void ModemDialer::readResults() {
    m_received += m_port.readAll();
    // A report may close the port or start a nested event loop that reads on: each line is
    // taken out of the buffer before it is handled.
    while (!isIdle()) {
        // Either CR or LF ends a line. For "OK\r\nBU", "OK" is handled, then an empty line is
        // passed over, and "BU" stays until more arrives.
        const auto lineEnd = std::find_if(m_received.cbegin(), m_received.cend(),
                                          [](char c) { return c == '\r' || c == '\n'; });
        if (lineEnd == m_received.cend())
            break;
        const qsizetype end = lineEnd - m_received.cbegin();
        const QByteArray line = m_received.left(end);
        m_received.remove(0, end + 1);
        if (const auto result = parseModemResult(line))
            handle(*result);
    }
    // Only the unfinished tail is left at this point; past 512 bytes it is thrown away.
    if (m_received.size() > kMaxLineLength)
        m_received.clear();
}

void ModemDialer::handle(ModemResult result) {
    // While the commands are being sent, only OK and ERROR count; echoes, RING and the like leave
    // the timer running.
    if (m_stage == Stage::Commanding) {
        if (result == ModemResult::Ok) {
            m_timer.stop();
            sendNextCommand();
        } else if (result == ModemResult::Error) {
            fail(&ModemDialer::error);
        }
    } else if (m_stage == Stage::Dialing) {
        handleDialResult(result);
    }
}

void ModemDialer::handleDialResult(ModemResult result) {
    switch (result) {
    case ModemResult::Connect:
        // m_online makes cancel() use the escape sequence; VOICE leaves it false, so that call is
        // hung up directly.
        m_stage = Stage::Holding;
        m_online = true;
        emit connected();
        return;
    case ModemResult::Voice:
        m_stage = Stage::Holding;
        emit voice();
        return;
    case ModemResult::Busy:
        m_stage = Stage::WaitingToRedial;
        emit busy();
        redialOrGiveUp();
        return;
    case ModemResult::NoCarrier:
    case ModemResult::NoAnswer:
        m_stage = Stage::WaitingToRedial;
        redialOrGiveUp();
        return;
    case ModemResult::NoDialTone:
        fail(&ModemDialer::noDialTone);
        return;
    case ModemResult::Error:
        fail(&ModemDialer::error);
        return;
    case ModemResult::Ok:
    case ModemResult::Ring:
        return;
    }
}

void ModemDialer::redialOrGiveUp() {
    // The busy report may have ended the call already.
    if (m_stage != Stage::WaitingToRedial)
        return;
    // With maxRedials 99, the first try plus 99 redials make 100 dials: m_redials is 99 at the
    // 100th failure. With 0 there is a single dial.
    if (m_redials >= m_timing.maxRedials) {
        fail(&ModemDialer::tooManyTries);
        return;
    }
    m_timer.start(m_timing.retryDelay);
}

void ModemDialer::timeout() {
    switch (m_stage) {
    case Stage::Commanding:
        m_errorString = tr("The modem does not answer.");
        fail(&ModemDialer::error);
        return;
    case Stage::WaitingToRedial:
        ++m_redials;
        emit retryStarted();
        // A slot of retryStarted may have cancelled the call or held the line.
        if (m_stage == Stage::WaitingToRedial)
            sendDial();
        return;
    case Stage::Escaping:
        // Sent without a carriage return, since it is not a command.
        m_port.write("+++");
        m_stage = Stage::Escaped;
        m_timer.start(m_timing.guardTime);
        return;
    case Stage::Escaped:
        hangUpNow();
        emit finished();
        return;
    default:
        return;
    }
}

void ModemDialer::fail(void (ModemDialer::*report)()) {
    // The port is closed first, so slots of the reports already see isIdle() and may dial again.
    // finished always follows the specific report.
    closePort();
    emit(this->*report)();
    emit finished();
}

void ModemDialer::hangUpNow() {
    send(m_modem.hangUp);
    closePort();
}

void ModemDialer::closePort() {
    m_timer.stop();
    // The stage is reset even when the port was never opened.
    m_stage = Stage::Idle;
    m_received.clear();
    if (!m_port.isOpen())
        return;
    // What is still buffered must reach the modem before the port goes.
    while (m_port.bytesToWrite() > 0 && m_port.waitForBytesWritten(kDrainTime.count()))
        ;
    m_port.close();
}
