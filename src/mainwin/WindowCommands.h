#pragma once

#include "CommandTarget.h"
#include "Commands.h"

#include <QObject>

class DisplayModes;
class KeyPreview;
class QMainWindow;
class RecordSpeedBar;
class SpeedBar;
class WindowMenus;

// Everything that reaches the main window's commands, built onto the window: the main menu,
// the speed bar, the context menus, the display settings and the keyboard.
class WindowCommands : public QObject {
    Q_OBJECT
public:
    WindowCommands(QMainWindow* window, CommandTarget& target);

    CommandActions& actions() const { return *m_actions; }
    SpeedBar* speedBar() const { return m_speedBar; }
    DisplayModes& displayModes() const { return *m_displayModes; }
    WindowMenus& menus() const { return *m_menus; }
    KeyPreview& keys() const { return *m_keys; }

    // A record speed bar for the card, its buttons bound to the commands.
    RecordSpeedBar* createRecordSpeedBar(QWidget* parent = nullptr) const;

    // Right clicks: on `widget` the display settings menu, the record card menu, or the
    // record list menu for the row `row`.
    void attachDisplayMenu(QWidget* widget) const;
    void attachCardMenu(QWidget* widget) const;
    void attachRecordListMenu(QWidget* rowWidget, int row) const;

private:
    CommandActions* m_actions;
    SpeedBar* m_speedBar;
    DisplayModes* m_displayModes;
    WindowMenus* m_menus;
    KeyPreview* m_keys;
};
