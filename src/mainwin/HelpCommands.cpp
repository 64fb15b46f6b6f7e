/*
 * Carries out the Help menu's commands through the desktop shell: the help topic, the manual
 * beside the program, a new mail message, and two web pages opened through TBrowser0. A failed
 * shell call shows an error that includes the shell's failure; no result of opening the web pages
 * is checked.
 */
#include "HelpCommands.h"

#include "Directories.h"
#include "ProductParameters.h"
#include "_browse0.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QObject>

namespace HelpCommands {

void showContents() {
    platform::help().showTopic(kWindowHelpTopic);
}

void openManual() {
    // The path is built from the program directory, so the manual must sit beside the program; a
    // false result from the shell becomes the error below.
    if (!platform::shell().openDocument(directories().programDirectory + "/manual.rtf"))
        platform::error(platform::withShellFailure(
            QObject::tr("Could not load Manual.rtf file!\r"
                        "Try to load Manual.rtf file into your word processor.")));
}

void emailSupport() {
    // The address gets the mailto: scheme so the shell hands it to the mail program rather than a
    // browser.
    if (!platform::shell().openMail("mailto:" + kSupportAddress))
        platform::error(platform::withShellFailure(
            QObject::tr("Could not locate your email client software!\r"
                        "Make sure you have selected Email software in Internet "
                        "Properties (Programs page).")));
}

void openHomePage() {
    TBrowser0().OpenAddress(productParameters().webPageAddress);
}

void openQuestionsPage() {
    TBrowser0().OpenAddress(productParameters().questionsPageAddress);
}

} // namespace HelpCommands
