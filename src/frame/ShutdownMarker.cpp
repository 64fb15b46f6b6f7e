#include "ShutdownMarker.h"

#include "SettingsFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kMarkerFileName = "shut.dat";
const QString kLockFileName = "shut.lck";
const QByteArray kRunning = "#10*";
const QByteArray kClean = "@a$)";

// Every running station holds the stations byte shared. The decision byte is held exclusively
// while a station looks at the others and writes the marker, so that two stations starting or
// ending at the same moment decide one after the other.
constexpr off_t kStationsByte = 0;
constexpr off_t kDecisionByte = 1;

// Locks of the open file description: another station, or another opening of the file, holds
// its own, and they end with the process however it ends.
bool setLock(int fd, off_t byte, short type, bool wait) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result = 0;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result < 0 && errno == EINTR);
    return result == 0;
}

bool othersRunning(int fd) {
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kStationsByte;
    probe.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// This station's opening of the lock file of its settings directory, kept for the whole run.
// Without a lock file (a directory that cannot be written) the station decides alone.
class StationLock {
public:
    ~StationLock() { close(); }

    int open(const QString& settingsDirectory) {
        if (m_fd >= 0 && settingsDirectory == m_directory)
            return m_fd;
        close();
        const QByteArray path =
            QFile::encodeName(settingsFilePath(settingsDirectory, kLockFileName));
        do
            m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        while (m_fd < 0 && errno == EINTR);
        m_directory = settingsDirectory;
        return m_fd;
    }

    // Closing ends every lock this station holds on the file.
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_directory.clear();
    }

private:
    int m_fd = -1;
    QString m_directory;
};

StationLock g_station;

void writeMarker(const QString& settingsDirectory, const QByteArray& marker) {
    writeWholeFile(settingsFilePath(settingsDirectory, kMarkerFileName), marker);
}

void beginDecision(int fd) {
    if (fd >= 0)
        setLock(fd, kDecisionByte, F_WRLCK, true);
}

void endDecision(int fd) {
    if (fd >= 0)
        setLock(fd, kDecisionByte, F_UNLCK, false);
}

} // namespace

void MarkRunning(const QString& settingsDirectory) {
    const int fd = g_station.open(settingsDirectory);
    beginDecision(fd);
    if (fd >= 0)
        setLock(fd, kStationsByte, F_RDLCK, false);
    writeMarker(settingsDirectory, kRunning);
    endDecision(fd);
}

void MarkCleanShutdown(const QString& settingsDirectory) {
    const int fd = g_station.open(settingsDirectory);
    beginDecision(fd);
    if (fd < 0 || !othersRunning(fd))
        writeMarker(settingsDirectory, kClean);
    // Leaving and ending the decision at once: a station ending now sees this one gone.
    g_station.close();
}

bool LastShutdownWasClean(const QString& settingsDirectory) {
    const int fd = g_station.open(settingsDirectory);
    beginDecision(fd);
    // The running mark of a station that is still running is no crash.
    const bool running = fd >= 0 && othersRunning(fd);
    endDecision(fd);
    if (running)
        return true;
    const auto text = readWholeFile(settingsFilePath(settingsDirectory, kMarkerFileName));
    if (!text)
        return true;
    qsizetype end = 0;
    while (end < text->size() && text->at(end) != '\r' && text->at(end) != '\n')
        ++end;
    return text->left(end) == kClean;
}
