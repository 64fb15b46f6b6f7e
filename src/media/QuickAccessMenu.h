#pragma once

#include "QuickAccessSites.h"

#include <QMenu>
#include <functional>
#include <optional>

// The site button's own menu: the user's sites, each opened in the browser, and the commands
// that add a site by its typed or pasted address and remove one. The list is read when the
// menu is made and written back when it goes, if it changed.
class QuickAccessMenu : public QMenu {
    Q_OBJECT
public:
    using SiteAsker = std::function<std::optional<QuickAccessSites::Site>(QWidget* parent)>;

    QuickAccessMenu(QString settingsDirectory, QWidget* parent = nullptr);
    ~QuickAccessMenu() override;

    const QuickAccessSites& sites() const { return m_sites; }
    // Tests answer in place of the dialog that asks for a new site.
    void setSiteAsker(SiteAsker asker) { m_askSite = std::move(asker); }

private:
    void rebuild();
    void addSite();

    QString m_settingsDirectory;
    QuickAccessSites m_sites;
    bool m_changed = false;
    SiteAsker m_askSite;
};

// Asks for the title and the address of a new site; nothing when the user cancels.
std::optional<QuickAccessSites::Site> askForSite(QWidget* parent);
