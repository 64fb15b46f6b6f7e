/*
 * Builds the options dialog's Security and Users pages over a SecuritySettings copy of the
 * options. Each radio click or edit goes straight into the settings, and showState mirrors the
 * settings back into the widgets. runSecurityOptions admits only the supervisor, hosts both pages
 * in tabs and hands the settings to confirm only when the dialog is accepted, so Cancel leaves
 * this run's options untouched.
 */
#include "SecurityPages.h"

#include "Directories.h"
#include "Options.h"
#include "_UserLst.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The accounts page until the options dialog has a help page of its own.
constexpr int kOptionsHelpTopic = 110;

// Button IDs are the positions in items, so an ID is the code the options store: in the password
// box, 0 is Password Required and 1 is Password Not Required. The group is a child of the box,
// which owns it.
QGroupBox* choiceBox(const QString& title, const QStringList& items, QButtonGroup*& group,
                     QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int code = 0; code < items.size(); ++code) {
        auto* item = new QRadioButton(items[code], box);
        group->addButton(item, code);
        layout->addWidget(item);
    }
    return box;
}

// A code with no button, such as one out of range, checks nothing and leaves the group as it was.
void check(QButtonGroup* group, int code) {
    if (QAbstractButton* item = group->button(code))
        item->setChecked(true);
}

} // namespace

// The settings are a copy, so nothing reaches the options before confirm.
SecurityPages::SecurityPages(const SecurityOptions& options, QObject* parent)
    : QObject(parent), m_settings(options) {}

bool SecurityPages::mayOpen() {
    if (loginState().supervisor)
        return true;
    QApplication::beep();
    platform::warning(tr("You have to be logged in as Supervisor to access this options page!"));
    return false;
}

QWidget* SecurityPages::createSecurityPage() {
    auto* page = new QWidget;
    page->setObjectName("Security");
    QGroupBox* password = choiceBox(
        tr("Password"), {tr("Password Required"), tr("Password Not Required")}, m_password, page);
    m_rightsBox = choiceBox(
        tr("Public Files Access Rights (All Users)"),
        {tr("As Specified In Accounts"), tr("Read and Write"), tr("Read Only"), tr("None")},
        m_rights, page);
    connect(m_password, &QButtonGroup::idClicked, this,
            [this](int code) { m_settings.choosePasswordMode(code); });
    connect(m_rights, &QButtonGroup::idClicked, this,
            [this](int code) { m_settings.choosePublicAccessRights(code); });

    // textEdited fires only on typing, not on setText, so the browse button below has to pass its
    // choice to the settings itself.
    m_dataRoot = new QLineEdit(QDir::toNativeSeparators(m_settings.dataRootDirectory()), page);
    connect(m_dataRoot, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.chooseDataRootDirectory(text); });
    auto* browse = new QToolButton(page);
    browse->setText("...");
    browse->setToolTip(tr("Choose the Data Root Directory"));
    connect(browse, &QToolButton::clicked, page, [this, page] {
        const QString chosen =
            QFileDialog::getExistingDirectory(page, tr("Data Root Directory"), m_dataRoot->text());
        // An empty result means the chooser was cancelled, and both the box and the settings keep
        // their value.
        if (chosen.isEmpty())
            return;
        m_dataRoot->setText(QDir::toNativeSeparators(chosen));
        m_settings.chooseDataRootDirectory(chosen);
    });
    auto* rootLabel = new QLabel(tr("&Data Root Directory:"), page);
    rootLabel->setBuddy(m_dataRoot);
    auto* rootLine = new QHBoxLayout;
    rootLine->addWidget(m_dataRoot, 1);
    rootLine->addWidget(browse);

    auto* groups = new QHBoxLayout;
    groups->addWidget(password);
    groups->addWidget(m_rightsBox);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addWidget(rootLabel);
    layout->addLayout(rootLine);
    layout->addStretch();
    // Mirrors the settings taken in the constructor; on a one-user system the rights box starts
    // disabled.
    showState();
    return page;
}

QWidget* SecurityPages::createUsersPage() {
    auto* page = new QWidget;
    page->setObjectName("Users");
    QGroupBox* users =
        choiceBox(tr("Users Count"), {tr("1-User System"), tr("Multi-User System")}, m_users, page);
    // Changing the users count can reset the public rights and toggles the accounts button and the
    // rights box, so the widgets are refreshed after each click.
    connect(m_users, &QButtonGroup::idClicked, this, [this](int code) {
        m_settings.chooseUsersCount(code);
        showState();
    });
    m_accounts = new QPushButton(tr("&User Accounts"), page);
    connect(m_accounts, &QPushButton::clicked, page, [page] { showUserAccounts(page); });
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addWidget(m_accounts);
    buttonLine->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(users);
    layout->addLayout(buttonLine);
    layout->addStretch();
    showState();
    return page;
}

void SecurityPages::showState() {
    // Each pointer stays null until its page is made, so either page can be made alone or first.
    if (m_password)
        check(m_password, m_settings.passwordMode());
    if (m_rights) {
        check(m_rights, m_settings.publicAccessRights());
        m_rightsBox->setEnabled(m_settings.publicRightsEnabled());
    }
    if (m_users)
        check(m_users, m_settings.usersCount());
    if (m_accounts)
        m_accounts->setEnabled(m_settings.accountsEnabled());
}

void runSecurityOptions(QWidget* parent) {
    if (!SecurityPages::mayOpen())
        return;
    QDialog dialog(parent);
    dialog.setObjectName("OptionsDlg");
    dialog.setWindowTitle(QObject::tr("Options"));
    // The pages are made without a parent and are reparented into the tab widget when added, and
    // through it belong to the dialog.
    SecurityPages pages(securityOptions());
    auto* tabs = new QTabWidget(&dialog);
    tabs->addTab(pages.createSecurityPage(), QObject::tr("Security"));
    tabs->addTab(pages.createUsersPage(), QObject::tr("Users"));
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* close = buttons->addButton(QObject::tr("&Close"), QDialogButtonBox::AcceptRole);
    close->setToolTip(QObject::tr("Close and Save Options"));
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [] { platform::help().showTopic(kOptionsHelpTopic); });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Only the Close button accepts; Cancel, Escape or closing the window drops every choice.
    if (dialog.exec() == QDialog::Accepted)
        pages.settings().confirm(securityOptions(), generalOptions());
}
