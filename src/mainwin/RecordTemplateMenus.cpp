/*
 * Builds the status-line template button and the template menus over one RecordOperations object.
 * The button shows the name of the template New starts from. A left click pops up a chooser that
 * is built afresh each time and deleted when it closes; picking an entry sets that template on the
 * operations and on the button text. A right click pops up the template menu, which holds a
 * replace submenu, the save action and help. Every replace submenu is remembered, so rebuild and
 * setReplaceEnabled can reach each one that still exists.
 */
#include "RecordTemplateMenus.h"

#include "RecordOperations.h"
#include "platform/Shell.h"

#include <QMenu>
#include <QPushButton>

namespace {

constexpr int kHelpTopic = 99;
const QPoint kChooserOffset(10, 10);

// Every template menu offers "Blank" first, then the templates in order.
QStringList menuNames(RecordOperations& operations) {
    // "Blank" always leads, so a store with no templates still gives every menu one entry.
    return QStringList{store::RecordTemplates::Blank} + operations.templates().names();
}

} // namespace

RecordTemplateMenus::RecordTemplateMenus(RecordOperations& operations, QWidget* parent)
    : QObject(parent), m_operations(operations) {
    // The button starts with the current new-record template, and chooseNewRecordTemplate keeps
    // the two in step after that.
    m_button = new QPushButton(operations.newRecordTemplate(), parent);
    m_button->setObjectName("TemplateBtn");
    m_button->setToolTip(tr("Left Click - Select New Record Template; Right Click - Popup Menu"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFlat(true);
    // With a custom context menu policy, a right click emits customContextMenuRequested, and the
    // menu pops up at the click point mapped to global coordinates.
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_button, &QPushButton::clicked, this, &RecordTemplateMenus::showChooser);

    m_templateMenu = new QMenu(parent);
    m_templateMenu->setObjectName("TemplateRMenu");
    addReplaceMenu(m_templateMenu, tr("&Replace Record With Template"));
    m_templateMenu->addAction(tr("&Save Record To Template"), this,
                              [this] { m_operations.SaveToTemplate1Click(); });
    m_templateMenu->addSeparator();
    m_templateMenu->addAction(tr("&Help"), this, [] { platform::help().showTopic(kHelpTopic); });
    connect(m_button, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint& at) { m_templateMenu->popup(m_button->mapToGlobal(at)); });
}

QMenu* RecordTemplateMenus::addReplaceMenu(QMenu* menu, const QString& title) {
    QMenu* replace = menu->addMenu(title);
    // Held as a QPointer, which turns null when the submenu is deleted, so rebuild and
    // setReplaceEnabled skip submenus that are gone.
    m_replaceMenus << replace;
    fillReplaceMenu(replace);
    return replace;
}

void RecordTemplateMenus::fillReplaceMenu(QMenu* menu) {
    // Clearing first keeps a rebuild from appending a second copy of every name.
    menu->clear();
    for (const QString& name : menuNames(m_operations))
        menu->addAction(name, this, [this, name] { m_operations.ReplaceWithTemplate(name); });
}

void RecordTemplateMenus::rebuild() {
    for (const QPointer<QMenu>& menu : m_replaceMenus)
        if (menu)
            fillReplaceMenu(menu);
}

void RecordTemplateMenus::setReplaceEnabled(bool enabled) {
    for (const QPointer<QMenu>& menu : m_replaceMenus)
        if (menu)
            menu->menuAction()->setEnabled(enabled);
}

QMenu* RecordTemplateMenus::createChooserMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("TemplateChooser");
    // A disabled title row above the names.
    menu->addAction(tr("Templates For Adding New Records:"))->setEnabled(false);
    for (const QString& name : menuNames(m_operations))
        menu->addAction(name, this, [this, name] { chooseNewRecordTemplate(name); });
    return menu;
}

void RecordTemplateMenus::chooseNewRecordTemplate(const QString& name) {
    m_operations.setNewRecordTemplate(name);
    m_button->setText(name);
}

void RecordTemplateMenus::showChooser() {
    QMenu* menu = createChooserMenu(m_button);
    // The menu frees itself on close, so repeated clicks leave no menus behind and each click
    // shows the current template list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_button->mapToGlobal(kChooserOffset));
}
