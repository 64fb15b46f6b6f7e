#include "ShutdownMarker.h"

#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A running program on the shared settings directory, as a separate process.
class Station {
public:
    explicit Station(const QString& settings) {
        m_process.start(SHUTDOWN_STATION, {settings});
        EXPECT_TRUE(m_process.waitForStarted());
        EXPECT_TRUE(m_process.waitForReadyRead(30000));
        m_start = QString::fromLatin1(m_process.readAllStandardOutput()).trimmed();
    }
    ~Station() {
        if (m_process.state() != QProcess::NotRunning)
            end();
    }

    // "clean", or "warned" when the start warned of a run that was not closed normally.
    const QString& start() const { return m_start; }
    void end() {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitCode(), 0);
    }
    void crash() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
    QString m_start;
};

QByteArray mark(const QString& settings) {
    QFile file(settings + "/shut.dat");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ShutdownMarker, StationsSharingADirectoryWarnOnlyOfACrash) {
    TempDir dir;
    const QString settings = QString::fromStdString(dir.path().string());
    const QByteArray running = "#10*";
    const QByteArray clean = "@a$)";

    Station first(settings);
    EXPECT_EQ(first.start(), "clean");
    {
        // Another station running is no crash, and ending before it is no clean end of all.
        Station second(settings);
        EXPECT_EQ(second.start(), "clean");
        second.end();
        EXPECT_EQ(mark(settings), running);
    }
    first.crash();
    {
        Station third(settings);
        EXPECT_EQ(third.start(), "warned");
        Station fourth(settings);
        EXPECT_EQ(fourth.start(), "clean");
        third.end();
        EXPECT_EQ(mark(settings), running);
        fourth.end();
        EXPECT_EQ(mark(settings), clean);
    }
    Station fifth(settings);
    EXPECT_EQ(fifth.start(), "clean");
}
