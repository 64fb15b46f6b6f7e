#pragma once

#include <QList>
#include <QString>

// The user's own list of web sites, kept as two files of lines in the settings directory: the
// titles in "qa1.lst" and the addresses in "qa2.lst".
class QuickAccessSites {
public:
    struct Site {
        QString title;
        QString address;
        bool operator==(const Site&) const = default;
    };

    // Lists whose line counts differ, or that cannot be read, leave the list empty.
    void load(const QString& settingsDirectory);
    // Write failures are ignored: the list is only a convenience.
    void save(const QString& settingsDirectory) const;

    const QList<Site>& sites() const { return m_sites; }
    // Adds the site when the browser may be given its address, and answers an empty text;
    // otherwise answers why not and leaves the list as it is. A blank title becomes the address.
    QString add(const QString& title, const QString& address);
    void remove(qsizetype index);

private:
    QList<Site> m_sites;
};
