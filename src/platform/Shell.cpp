#include "Shell.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

// Hands addresses to the desktop through xdg-open (or gio), whose exit status tells whether a
// program took them: a desktop without a handler for the address says so, and its words are
// kept for the message.
class DesktopShell : public Shell {
public:
    bool openDocument(const QString& path) override {
        return open(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    }
    bool openMail(const QString& address) override {
        const QString text = address.trimmed();
        // A label in front of the address ("Orders: mailto:...") is not part of it.
        const qsizetype scheme = text.indexOf(mailtoScheme, 0, Qt::CaseInsensitive);
        return openAddress(scheme < 0 ? mailtoScheme + text : text.mid(scheme));
    }
    bool openWeb(const QString& address) override {
        // Taken as written: guessing would turn a short "tel:" number into a host and port.
        return openAddress(address.trimmed());
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        m_failure.clear();
        if (QProcess::startDetached(program, arguments))
            return true;
        m_failure = QString("The program %1 could not be started.").arg(program);
        return false;
    }
    QString lastFailure() const override { return m_failure; }

private:
    static inline const QString mailtoScheme = QStringLiteral("mailto:");

    // Only a complete address goes to the desktop, which would open anything else as a file;
    // spaces are escaped.
    bool openAddress(const QString& text) {
        const QUrl url(text);
        if (url.isValid() && !url.isRelative())
            return open(url.toString(QUrl::FullyEncoded));
        m_failure = QString("\"%1\" is not a complete address.").arg(text);
        return false;
    }

    // A handler that is still busy after this long has taken the address.
    static constexpr int kAnswerMilliseconds = 3000;

    bool open(const QString& target) {
        m_failure.clear();
        QString program = QStandardPaths::findExecutable("xdg-open");
        QStringList arguments{target};
        if (program.isEmpty()) {
            program = QStandardPaths::findExecutable("gio");
            arguments.prepend("open");
        }
        if (program.isEmpty()) {
            m_failure = "Neither xdg-open nor gio was found to hand it to the desktop.";
            return false;
        }
        // Not owned by this call: a handler that keeps running outlives it.
        auto* process = new QProcess(QCoreApplication::instance());
        process->setStandardOutputFile(QProcess::nullDevice());
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        process->start(program, arguments);
        const bool started = process->waitForStarted();
        const bool finished = started && process->waitForFinished(kAnswerMilliseconds);
        QGuiApplication::restoreOverrideCursor();
        if (started && !finished) {
            QObject::connect(process, &QProcess::readyReadStandardError, process,
                             [process] { process->readAllStandardError(); });
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            return true;
        }
        const bool opened =
            finished && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        if (!opened)
            m_failure = failureOf(*process, QFileInfo(program).fileName());
        delete process;
        return opened;
    }

    static QString failureOf(QProcess& process, const QString& name) {
        if (process.error() == QProcess::FailedToStart)
            return QString("%1 could not be started: %2").arg(name, process.errorString());
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (!said.isEmpty())
            return said;
        if (process.exitStatus() != QProcess::NormalExit)
            return QString("%1 stopped unexpectedly.").arg(name);
        return QString("%1 ended with exit status %2.").arg(name).arg(process.exitCode());
    }

    QString m_failure;
};

// Until the help viewer window is installed, help is simply not shown.
class NoHelp : public HelpViewer {
public:
    void showTopic(int) override {}
};

DesktopShell g_desktopShell;
Shell* g_shell = nullptr;
NoHelp g_noHelp;
HelpViewer* g_help = nullptr;

} // namespace

Shell& shell() {
    return g_shell ? *g_shell : g_desktopShell;
}

Shell* setShell(Shell* shell) {
    Shell* previous = g_shell;
    g_shell = shell;
    return previous;
}

QString withShellFailure(const QString& message) {
    const QString failure = shell().lastFailure();
    return failure.isEmpty() ? message : message + "\r\r" + failure;
}

HelpViewer& help() {
    return g_help ? *g_help : g_noHelp;
}

HelpViewer* setHelp(HelpViewer* viewer) {
    HelpViewer* previous = g_help;
    g_help = viewer;
    return previous;
}

} // namespace platform
