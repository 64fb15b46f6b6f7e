/*
 * Keeps the quick-access sites as a list of title and address pairs, stored in two settings files
 * where line i of one matches line i of the other.
 */
#include "QuickAccessSites.h"

#include "SettingsFile.h"
#include "WebAddress.h"

namespace {

const QString titlesFile = QStringLiteral("qa1.lst");
const QString addressesFile = QStringLiteral("qa2.lst");

// One line of its file: a pasted line break must not shift the titles against the addresses.
QString oneLine(const QString& text) {
    QString line = text.trimmed();
    // Trims first, then replaces each control character, such as a tab or line break, with a
    // space, so "a\nb" becomes "a b".
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = ' ';
    return line;
}

} // namespace

void QuickAccessSites::load(const QString& settingsDirectory) {
    m_sites.clear();
    const auto titles = readTextLines(settingsFilePath(settingsDirectory, titlesFile));
    const auto addresses = readTextLines(settingsFilePath(settingsDirectory, addressesFile));
    // If either file cannot be read or their line counts differ, the list stays empty instead of
    // pairing titles with the wrong addresses.
    if (!titles || !addresses || titles->size() != addresses->size())
        return;
    for (qsizetype i = 0; i < titles->size(); ++i)
        m_sites.append({titles->at(i), addresses->at(i)});
}

void QuickAccessSites::save(const QString& settingsDirectory) const {
    QStringList titles;
    QStringList addresses;
    for (const Site& site : m_sites) {
        titles << site.title;
        addresses << site.address;
    }
    writeTextLines(settingsFilePath(settingsDirectory, titlesFile), titles);
    writeTextLines(settingsFilePath(settingsDirectory, addressesFile), addresses);
}

QString QuickAccessSites::add(const QString& title, const QString& address) {
    const media::CheckedAddress checked = media::checkAddress(address);
    if (!checked.accepted())
        return checked.refusal;
    // The address is stored as typed, reduced to one line; the check only decides whether it is
    // accepted.
    const QString typed = oneLine(address);
    const QString shownTitle = oneLine(title);
    // A blank title falls back to the address.
    m_sites.append({shownTitle.isEmpty() ? typed : shownTitle, typed});
    return {};
}

void QuickAccessSites::remove(qsizetype index) {
    // An index out of range is ignored.
    if (index >= 0 && index < m_sites.size())
        m_sites.removeAt(index);
}
