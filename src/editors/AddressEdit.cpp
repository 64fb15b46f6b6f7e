/*
 * Builds the address editor's own context menu and keeps its editing items in step with the lock
 * state. The constructor lays the menu out once and remembers its first separator as the anchor
 * that subclasses insert their address commands above. Each time the menu is about to show,
 * updateEditingItems enables only the items that the current lock and selection allow.
 */
#include "AddressEdit.h"

#include "platform/Shell.h"

#include <QContextMenuEvent>
#include <QMenu>

AddressEdit::AddressEdit(QWidget* parent) : TMyBtnEdit(parent), m_menu(new QMenu(this)) {
    setLockInsteadOfDisable(true);
    // addAddressItem inserts before this separator, so address commands appear above the editing
    // items in the order they were added.
    m_editingStart = m_menu->addSeparator();
    m_undo = m_menu->addAction(tr("&Undo"), this, &QLineEdit::undo);
    m_cut = m_menu->addAction(tr("Cu&t"), this, &QLineEdit::cut);
    m_copy = m_menu->addAction(tr("&Copy"), this, &QLineEdit::copy);
    m_paste = m_menu->addAction(tr("&Paste"), this, &QLineEdit::paste);
    m_delete = m_menu->addAction(tr("Delete"), this, &QLineEdit::del);
    m_menu->addSeparator();
    m_menu->addAction(tr("Set Font..."), this, &AddressEdit::fontRequested);
    m_menu->addAction(tr("Set Color..."), this, &AddressEdit::colorRequested);
    m_menu->addSeparator();
    m_menu->addAction(tr("&Help"), this, [] { platform::help().showTopic(helpTopic); });
    connect(m_menu, &QMenu::aboutToShow, this, &AddressEdit::updateEditingItems);
}

QAction* AddressEdit::addAddressItem(const QString& text, std::function<void()> command) {
    auto* item = new QAction(text, m_menu);
    // A null command leaves the action unconnected; the caller gets the action back and can
    // connect or disable it itself.
    if (command)
        connect(item, &QAction::triggered, this, std::move(command));
    m_menu->insertAction(m_editingStart, item);
    return item;
}

void AddressEdit::updateEditingItems() {
    const bool changeable = !isLocked();
    const bool selection = hasSelectedText();
    m_undo->setEnabled(changeable && isUndoAvailable());
    m_cut->setEnabled(changeable && selection);
    // Copy depends only on a selection, because it leaves the text unchanged even in a locked
    // field.
    m_copy->setEnabled(selection);
    m_paste->setEnabled(changeable);
    m_delete->setEnabled(changeable && selection);
}

void AddressEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    m_menu->exec(event->globalPos());
}
