#pragma once

#include "_BtnEd.h"

#include <functional>

class QAction;
class QMenu;

// A button edit holding an address that its button hands to the desktop. Its own menu starts
// with the editor's address commands, then edits the text, asks the window for the field font
// and colour, and shows help. It locks instead of disabling, so that a read-only card can
// still send the address; the menu then keeps only what leaves the text as it is.
class AddressEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    static constexpr int helpTopic = 36;

    QMenu* popupMenu() const { return m_menu; }

signals:
    // The window's single-line font and colour commands.
    void fontRequested();
    void colorRequested();

protected:
    explicit AddressEdit(QWidget* parent);

    // An address command, placed after those added before it and above the editing items.
    QAction* addAddressItem(const QString& text, std::function<void()> command = {});

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateEditingItems();

    QMenu* m_menu;
    QAction* m_editingStart;
    QAction* m_undo;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_delete;
};
