#pragma once

#include "WebAddress.h"

#include <QString>

// The link to the user's web browser, made for one command. It hands addresses to the browser
// through the desktop; reading the page a browser shows is not possible that way, so the
// commands that would need it stay disabled.
class TBrowser0 {
public:
    explicit TBrowser0(QString serviceType = media::webServiceType);

    // Completes the address and hands it to the browser. An address that is not a web or mail
    // address is refused, and an address no program takes is reported: either way the user is
    // told, and the answer is false.
    bool OpenAddress(const QString& address);

    // Whether the last address reached a browser.
    bool found() const { return m_found; }

private:
    QString m_serviceType;
    bool m_found = false;
};

// Why "Get Address From Web Browser" and the capture commands cannot be used.
QString browserReadingUnavailableHint();
