#include "FakeModem.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray& bytes) {
    if (::write(fd, bytes.constData(), bytes.size()) != bytes.size())
        throw std::runtime_error("the fake modem could not answer");
}

} // namespace

FakeModem::FakeModem() {
    termios raw{};
    cfmakeraw(&raw);
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("no pseudo-terminal for the fake modem");
    // The slave end stays open here too, so that the dialer closing and opening its port never
    // leaves the master without a partner.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_devicePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeModem::readCommands);
}

FakeModem::~FakeModem() {
    delete m_notifier;
    ::close(m_master);
    ::close(m_slave);
}

void FakeModem::readCommands() {
    char buffer[256];
    ssize_t count;
    while ((count = ::read(m_master, buffer, sizeof buffer)) > 0) {
        const QByteArray bytes(buffer, count);
        m_received += bytes;
        writeAll(m_master, bytes); // the echo
        for (char c : bytes) {
            if (c != '\r') {
                m_line += c;
                continue;
            }
            answer(m_line);
            m_line.clear();
        }
    }
}

void FakeModem::answer(const QByteArray& commandLine) {
    // Like a modem, look for the "AT" that starts a command; what comes before is noise.
    const qsizetype at = commandLine.toUpper().indexOf("AT");
    if (at < 0)
        return;
    QString reply = m_commandAnswer;
    if (commandLine.mid(at).toUpper().startsWith("ATD")) {
        reply = m_dialAnswers.value(m_dials, m_dialAnswers.last());
        ++m_dials;
    }
    if (!reply.isEmpty())
        say(reply);
}

void FakeModem::say(const QString& result) {
    writeAll(m_master, "\r\n" + result.toLatin1() + "\r\n");
}
