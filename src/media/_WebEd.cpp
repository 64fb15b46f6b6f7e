/*
 * Implements the web address field: its button and its send menu item hand the trimmed text to a
 * TBrowser0 link, which checks the address and opens it. The item for reading an address from the
 * browser is added disabled, with a hint that says why.
 */
#include "_WebEd.h"

#include "_browse0.h"

#include <QAction>
#include <QMenu>

TWebEdit::TWebEdit(QWidget* parent) : AddressEdit(parent) {
    setButtonHint(tr("Click here to Send this Address to your Web Browser"));
    setToolTip(tr("Internet Address Field - see Help on how to use it with your Web Browser"));
    addAddressItem(tr("Send Address To Web Browser"), [this] { sendAddress(); });
    QAction* read = addAddressItem(tr("Get Address From Web Browser"));
    read->setEnabled(false);
    read->setToolTip(browserReadingUnavailableHint());
    // QMenu hides action tooltips by default, so the disabled item's hint would never show.
    popupMenu()->setToolTipsVisible(true);
}

void TWebEdit::sendAddress() {
    const QString address = text().trimmed();
    if (!address.isEmpty())
        TBrowser0().OpenAddress(address);
}
