#pragma once

#include <QString>

// Web addresses handed to the user's browser.
namespace media {

// The service type of addresses that come without one.
inline const QString webServiceType = QStringLiteral("WWW");

// An address as the browser needs it: one holding "://" as it is, any other with the prefix of
// its service type ("WWW", "Gopher", "Ftp", "News...", in any letter case); other service
// types leave it unchanged.
QString completeAddress(const QString& address, const QString& serviceType = webServiceType);

// Opens the completed address in the user's browser; when no browser takes it, says so and
// answers false.
bool openAddress(const QString& address, const QString& serviceType = webServiceType);

} // namespace media
