#pragma once

#include <QString>

// Web addresses handed to the user's browser.
namespace media {

// The service type of addresses that come without one.
inline const QString webServiceType = QStringLiteral("WWW");

// An address as the browser needs it: one holding "://" or beginning with "mailto:" as it is,
// any other with the prefix of its service type ("WWW", "Gopher", "Ftp", "News...", in any
// letter case); other service types leave it unchanged.
QString completeAddress(const QString& address, const QString& serviceType = webServiceType);

// A completed address that may go to the browser, or why it may not.
struct CheckedAddress {
    QString address;
    bool mail = false;
    QString refusal;
    bool accepted() const { return refusal.isEmpty(); }
};

// Only http, https and mailto addresses go to the browser: the desktop would open a "file:"
// address or a string that is no address at all with whatever program it finds for it.
CheckedAddress checkAddress(const QString& address, const QString& serviceType = webServiceType);

} // namespace media
