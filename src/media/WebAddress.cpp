/*
 * Adds the prefix of an address's service type and decides whether the browser may receive the
 * address. completeAddress keeps addresses that hold "://" or begin with "mailto:"; checkAddress
 * trims, completes, rejects control characters, then parses with QUrl. It admits only mailto with
 * a non-blank path, or http and https with a host. Each refusal carries a translated message built
 * by refusal, which shortens the address shown and blanks its control characters.
 */
#include "WebAddress.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

namespace media {
namespace {

const QString mailtoScheme = QStringLiteral("mailto:");

// Long enough to recognise the address in a message, short enough to keep the box small.
constexpr int shownAddressLength = 80;

QString prefixFor(const QString& address, const QString& serviceType) {
    static const std::array<std::pair<const char*, const char*>, 3> prefixes{
        {{"WWW", "http://"}, {"Gopher", "gopher://"}, {"Ftp", "ftp://"}}};
    for (const auto& [type, prefix] : prefixes)
        if (serviceType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(prefix);
    // Any type starting with "News" gets the prefix only when the address lacks it, e.g.
    // "comp.lang" becomes "news:comp.lang" but "news:comp.lang" stays as it is.
    const QString news = QStringLiteral("news:");
    if (serviceType.startsWith(QStringLiteral("News"), Qt::CaseInsensitive) &&
        !address.startsWith(news, Qt::CaseInsensitive))
        return news;
    // Other service types add nothing, which leaves the address to the scheme check in
    // checkAddress.
    return {};
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// Uses the same translation context as the browser link in _browse0.cpp, so both sets of messages
// are translated together.
QString tr(const char* text) {
    return QCoreApplication::translate("TBrowser0", text);
}

QString refusal(const QString& address, const QString& reason) {
    // A 100-character address shows its first 80 characters followed by an ellipsis; one of 80 or
    // fewer is shown whole.
    QString shown = address.left(shownAddressLength);
    // A line break inside the address would break the message apart.
    std::replace_if(shown.begin(), shown.end(), isControl, QChar(' '));
    if (address.size() > shownAddressLength)
        shown += QChar(0x2026);
    return tr("The address \"%1\" was not opened.").arg(shown) + '\n' + reason;
}

} // namespace

QString completeAddress(const QString& address, const QString& serviceType) {
    // "mailto:" holds no "://", so it needs its own test to be kept unprefixed.
    if (address.contains(QStringLiteral("://")) ||
        address.startsWith(mailtoScheme, Qt::CaseInsensitive))
        return address;
    return prefixFor(address, serviceType) + address;
}

CheckedAddress checkAddress(const QString& address, const QString& serviceType) {
    const QString completed = completeAddress(address.trimmed(), serviceType);
    // Escaping them would hide a pasted line break or a stray tab inside the address.
    if (std::any_of(completed.begin(), completed.end(), isControl))
        return {completed, false,
                refusal(completed, tr("It holds a line break or another control character."))};
    const QUrl url(completed);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        // Marked as mail even when refused; only the refusal text decides accepted().
        if (url.path().trimmed().isEmpty())
            return {completed, true, refusal(completed, tr("It names no mail address."))};
        // Fully encoded, so spaces and non-ASCII letters reach the desktop as percent escapes.
        return {url.toString(QUrl::FullyEncoded), true, {}};
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {completed, false,
                refusal(completed, tr("Only web addresses (http:// or https://) and mail "
                                      "addresses (mailto:) are handed to your Web Browser."))};
    if (!url.isValid() || url.host().isEmpty())
        return {completed, false, refusal(completed, tr("It is not a valid web address."))};
    return {url.toString(QUrl::FullyEncoded), false, {}};
}

} // namespace media
