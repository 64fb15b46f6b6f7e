#pragma once

#include "CommandTarget.h"
#include "Commands.h"
#include "DisplaySettings.h"

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

// Fills the main menu `MainMenu1` with the window's commands.
void buildMainMenu(QMenuBar* menuBar, const CommandActions& commands);

// The window's context menus: the record list menu `PopupMenu1`, the display settings menu
// `PopupMenu2` and the record card menu `PopupMenu3`. Each one takes its checks and enabled
// states from the window as it opens.
class WindowMenus : public QObject {
    Q_OBJECT
public:
    WindowMenus(CommandTarget& target, const CommandActions& commands, DisplayModes& displayModes,
                QWidget* parent);

    QMenu* recordListMenu() const { return m_recordList; }
    QMenu* displayMenu() const { return m_display; }
    QMenu* cardMenu() const { return m_card; }

    // Prepares the record list menu for `row` and shows it at `at` (global).
    void popUpRecordListMenu(int row, const QPoint& at);
    void popUpDisplayMenu(const QPoint& at);
    void popUpCardMenu(const QPoint& at);

    // Sets checks, enabled states and listings as they are when the menu opens.
    void prepareRecordListMenu(int row);
    void prepareDisplayMenu();
    void prepareCardMenu();

private:
    void buildRecordListMenu(QWidget* parent);
    void buildDisplayMenu(QWidget* parent);
    void buildCardMenu(QWidget* parent);
    QAction* addRowCommand(const QString& text, void (CommandTarget::*command)(int));
    static void fillListing(QMenu* listing, const QStringList& captions);

    CommandTarget& m_target;
    const CommandActions& m_commands;
    DisplayModes& m_displayModes;
    int m_row = 0;

    QMenu* m_recordList = nullptr;
    QList<QAction*> m_rowWebItems;
    QMenu* m_quickView = nullptr;
    QMenu* m_rowCopyBuffer = nullptr;
    QAction* m_rowCopy = nullptr;
    QAction* m_rowPaste = nullptr;
    QAction* m_rowDelete = nullptr;

    QMenu* m_display = nullptr;
    QList<std::pair<QAction*, DisplayChoice>> m_choices;

    QMenu* m_card = nullptr;
    QAction* m_replaceWithTemplate = nullptr;
    QAction* m_saveToTemplate = nullptr;
    QMenu* m_cardCopyBuffer = nullptr;
};
