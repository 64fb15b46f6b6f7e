/*
 * Builds a menu of saved web sites from QuickAccessSites, with items to add and remove sites; each
 * site item calls OpenAddress on a new TBrowser0 with its address. Each change edits the list,
 * sets m_changed and rebuilds the whole menu, and the destructor writes the list back only if
 * something changed. Adding asks through a replaceable function, by default askForSite.
 */
#include "QuickAccessMenu.h"

#include "_browse0.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

QuickAccessMenu::QuickAccessMenu(QString settingsDirectory, QWidget* parent)
    : QMenu(parent), m_settingsDirectory(std::move(settingsDirectory)), m_askSite(askForSite) {
    setObjectName("QuickAccessMenu");
    setToolTipsVisible(true);
    m_sites.load(m_settingsDirectory);
    rebuild();
}

QuickAccessMenu::~QuickAccessMenu() {
    // An unchanged list is not written, so merely opening the menu leaves the settings files
    // alone.
    if (m_changed)
        m_sites.save(m_settingsDirectory);
}

void QuickAccessMenu::rebuild() {
    // Every item is recreated from the list, so the removal indices captured below always match
    // the current positions.
    clear();
    const QList<QuickAccessSites::Site>& sites = m_sites.sites();
    for (const QuickAccessSites::Site& site : sites) {
        QAction* item = addAction(site.title, this,
                                  [address = site.address] { TBrowser0().OpenAddress(address); });
        item->setToolTip(site.address);
    }
    if (!sites.isEmpty())
        addSeparator();
    addAction(tr("&Add Site..."), this, &QuickAccessMenu::addSite);
    QMenu* remove = addMenu(tr("&Remove Site"));
    // Disabled rather than hidden when there is nothing to remove.
    remove->setEnabled(!sites.isEmpty());
    for (qsizetype i = 0; i < sites.size(); ++i)
        remove->addAction(sites[i].title, this, [this, i] {
            // Removing shifts the later sites down by one, and the rebuild that follows renumbers
            // the items.
            m_sites.remove(i);
            m_changed = true;
            rebuild();
        });
}

void QuickAccessMenu::addSite() {
    // An empty answer means the user cancelled.
    const std::optional<QuickAccessSites::Site> site = m_askSite(parentWidget());
    if (!site)
        return;
    const QString refusal = m_sites.add(site->title, site->address);
    // A refused address is reported and leaves both the list and m_changed untouched.
    if (!refusal.isEmpty()) {
        platform::error(refusal);
        return;
    }
    m_changed = true;
    rebuild();
}

std::optional<QuickAccessSites::Site> askForSite(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QuickAccessMenu::tr("Add Web Site"));
    auto* layout = new QFormLayout(&dialog);
    auto* title = new QLineEdit(&dialog);
    auto* address = new QLineEdit(&dialog);
    address->setPlaceholderText(QStringLiteral("https://www.example.org/"));
    auto* note = new QLabel(
        QuickAccessMenu::tr("Type or paste the address of the page; the title is what this "
                            "menu shows."),
        &dialog);
    note->setWordWrap(true);
    layout->addRow(note);
    layout->addRow(QuickAccessMenu::tr("&Title:"), title);
    layout->addRow(QuickAccessMenu::tr("A&ddress:"), address);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays disabled until the address holds something other than whitespace; the title may
    // stay empty, and the address is then shown in its place.
    ok->setEnabled(false);
    QObject::connect(address, &QLineEdit::textChanged, ok,
                     [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    dialog.setMinimumWidth(420);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The line edits are children of the dialog, so their text is read here, before the dialog
    // goes out of scope.
    return QuickAccessSites::Site{title->text(), address->text()};
}
