#pragma once

#include <QMenu>

// The context menu that the card's text, amount and lookup editors share: the editing
// commands, Load and Save for multi-line fields, and for lookup fields their list commands.
class TEditMenu : public QMenu {
    Q_OBJECT
public:
    enum class Kind { Edit, List };
    TEditMenu(Kind kind, QWidget* parent);

    // Shows the menu for `editor` at `globalPosition`.
    void popUpFor(QWidget* editor, const QPoint& globalPosition);

signals:
    void editListRequested(QWidget* editor);
    // The window's field font and field colour commands, for the editor's kind.
    void fontRequested(QWidget* editor);
    void colorRequested(QWidget* editor);

private:
    QAction* add(const QString& text, void (TEditMenu::*slot)());
    // Runs the command that fits the editor the menu was opened for.
    template <typename MemoCommand, typename LineCommand>
    void onEditor(MemoCommand memoCommand, LineCommand lineCommand);
    void undo();
    void cut();
    void copy();
    void paste();
    void remove();
    void selectAll();
    void loadText();
    void saveText();

    Kind m_kind;
    QWidget* m_editor = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_undoSeparator = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_selectAll = nullptr;
    QList<QAction*> m_fileItems;
    QAction* m_autoFill = nullptr;
};
