/*
 * Turns an e-mail field's text into a mailto: link and hands it to the shell's mail opener; the
 * button and the address item added in the constructor both call sendMail, which shows an error
 * when no mail program takes the link.
 */
#include "_EMed.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

namespace {

const QString mailtoScheme = QStringLiteral("mailto:");

} // namespace

QString mailtoLink(const QString& text) {
    const QString address = text.trimmed();
    // Text that already holds mailto: in any letter case stays as it is, only trimmed, so
    // "MailTo:x" never gets the scheme twice.
    if (address.isEmpty() || address.contains(mailtoScheme, Qt::CaseInsensitive))
        return address;
    return mailtoScheme + address;
}

TEMailEdit::TEMailEdit(QWidget* parent) : AddressEdit(parent) {
    setAutoSelect(false);
    setButtonHint(tr("Click Here To Send E-mail"));
    setToolTip(tr("E-Mail Address Field"));
    addAddressItem(tr("Send E-mail"), [this] { sendMail(); });
}

void TEMailEdit::sendMail() {
    const QString link = mailtoLink(text());
    if (link.isEmpty())
        return;
    if (!platform::shell().openMail(link))
        platform::error(platform::withShellFailure(
            tr("Could not locate your email client software!") + '\n' +
            tr("Make sure you have selected Email software in Internet Properties "
               "(Programs page).")));
}
