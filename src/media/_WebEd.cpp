#include "_WebEd.h"

#include "WebAddress.h"

#include <QAction>

TWebEdit::TWebEdit(QWidget* parent) : AddressEdit(parent) {
    setButtonHint(tr("Click here to Send this Address to your Web Browser"));
    setToolTip(tr("Internet Address Field - see Help on how to use it with your Web Browser"));
    addAddressItem(tr("Send Address To Web Browser"), [this] { sendAddress(); });
    // Reading the page a browser shows is not possible through the desktop's services.
    addAddressItem(tr("Get Address From Web Browser"))->setEnabled(false);
}

void TWebEdit::sendAddress() {
    const QString address = text().trimmed();
    if (!address.isEmpty())
        media::openAddress(address);
}
