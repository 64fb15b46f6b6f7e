#pragma once

#include <QString>
#include <QStringList>

// Hands documents and addresses to the desktop, and starts programs.
namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openDocument(const QString& path) = 0;
    virtual bool openMail(const QString& address) = 0;
    virtual bool openWeb(const QString& address) = 0;
    // The arguments are passed as they are, never through a command interpreter.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Why the last request failed, in the desktop's own words; empty when it gave none.
    virtual QString lastFailure() const { return {}; }
};

Shell& shell();
Shell* setShell(Shell* shell); // not owned; nullptr restores the desktop shell

// The message for a request the shell refused, with the desktop's reason below it.
QString withShellFailure(const QString& message);

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(int topic) = 0;
};

HelpViewer& help();
HelpViewer* setHelp(HelpViewer* viewer); // not owned; nullptr restores the default

} // namespace platform
