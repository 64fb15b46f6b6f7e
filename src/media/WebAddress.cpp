#include "WebAddress.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <array>
#include <utility>

namespace media {
namespace {

constexpr int browserHelpTopic = 113;

QString prefixFor(const QString& address, const QString& serviceType) {
    static const std::array<std::pair<const char*, const char*>, 3> prefixes{
        {{"WWW", "http://"}, {"Gopher", "gopher://"}, {"Ftp", "ftp://"}}};
    for (const auto& [type, prefix] : prefixes)
        if (serviceType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(prefix);
    const QString news = QStringLiteral("news:");
    if (serviceType.startsWith(QStringLiteral("News"), Qt::CaseInsensitive) &&
        !address.startsWith(news, Qt::CaseInsensitive))
        return news;
    return {};
}

} // namespace

QString completeAddress(const QString& address, const QString& serviceType) {
    if (address.contains(QStringLiteral("://")))
        return address;
    return prefixFor(address, serviceType) + address;
}

bool openAddress(const QString& address, const QString& serviceType) {
    if (platform::shell().openWeb(completeAddress(address, serviceType)))
        return true;
    platform::showMessage(
        {platform::MessageKind::Error,
         platform::withShellFailure(
             QCoreApplication::translate("TBrowser0", "Browser Not Found!") + '\n' +
             QCoreApplication::translate(
                 "TBrowser0", "You have to start your Web Browser before using this function.") +
             '\n' +
             QCoreApplication::translate("TBrowser0",
                                         "See Help for a list of currently supported browsers.")),
         platform::MessageButtons::OkHelp, browserHelpTopic});
    return false;
}

} // namespace media
