/*
 * Hands one address to the desktop. checkAddress decides whether the address may go and in which
 * form; the shell then opens it as mail or as a web page. m_found holds the outcome of the last
 * call. It is reset to false at the start of each call, so a refused address also reads as not
 * found.
 */
#include "_browse0.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <utility>

namespace {

constexpr int browserHelpTopic = 113;

QString tr(const char* text) {
    return QCoreApplication::translate("TBrowser0", text);
}

} // namespace

TBrowser0::TBrowser0(QString serviceType) : m_serviceType(std::move(serviceType)) {}

bool TBrowser0::OpenAddress(const QString& address) {
    m_found = false;
    const media::CheckedAddress checked = media::checkAddress(address, m_serviceType);
    if (!checked.accepted()) {
        // A refusal is shown as a plain error; only the not-found message below offers the help
        // topic.
        platform::error(checked.refusal);
        return false;
    }
    platform::Shell& shell = platform::shell();
    m_found = checked.mail ? shell.openMail(checked.address) : shell.openWeb(checked.address);
    // Reached only when the shell could not hand over an accepted address.
    if (!m_found)
        platform::showMessage(
            {platform::MessageKind::Error,
             platform::withShellFailure(
                 tr("Browser Not Found!") + '\n' +
                 tr("You have to start your Web Browser before using this function.") + '\n' +
                 tr("See Help for a list of currently supported browsers.")),
             platform::MessageButtons::OkHelp, browserHelpTopic});
    return m_found;
}

QString browserReadingUnavailableHint() {
    return tr("Web browsers no longer let other programs read the page they show: type or "
              "paste the address instead.");
}
