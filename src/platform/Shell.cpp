#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {

class DesktopShell : public Shell {
public:
    bool openDocument(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openMail(const QString& address) override {
        const QString url = address.startsWith("mailto:", Qt::CaseInsensitive)
                                ? address
                                : QStringLiteral("mailto:") + address;
        return QDesktopServices::openUrl(QUrl(url));
    }
    bool openWeb(const QString& address) override {
        return QDesktopServices::openUrl(QUrl::fromUserInput(address));
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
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

HelpViewer& help() {
    return g_help ? *g_help : g_noHelp;
}

HelpViewer* setHelp(HelpViewer* viewer) {
    HelpViewer* previous = g_help;
    g_help = viewer;
    return previous;
}

} // namespace platform
