/*
 * Builds the main window's command parts and attaches right-click menus. The members are declared
 * and initialised in dependency order: the actions first, then the speed bar that binds its
 * buttons to them, the display modes that need the speed bar's host, the menus that need the
 * display modes, and the key preview that needs the menus.
 */
#include "WindowCommands.h"

#include "DisplaySettings.h"
#include "KeyPreview.h"
#include "RecordSpeedBar.h"
#include "SpeedBar.h"
#include "WindowMenus.h"

#include <QMainWindow>
#include <QMenuBar>

WindowCommands::WindowCommands(QMainWindow* window, CommandTarget& target)
    : QObject(window), m_actions(new CommandActions(target, this)),
      m_speedBar(SpeedBar::addTo(window, *m_actions)),
      m_displayModes(new DisplayModes(window, m_speedBar->host(), m_speedBar, target)),
      m_menus(new WindowMenus(target, *m_actions, *m_displayModes, window)),
      m_keys(new KeyPreview(window, target, *m_actions, *m_menus)) {
    buildMainMenu(window->menuBar(), *m_actions);
}

RecordSpeedBar* WindowCommands::createRecordSpeedBar(QWidget* parent) const {
    return new RecordSpeedBar(*m_actions, parent);
}

namespace {

// The click point arrives in widget coordinates and is mapped to global coordinates before popUp
// runs. Because the widget is the connection's context, the connection ends with the widget.
template <typename PopUp> void onRightClick(QWidget* widget, PopUp popUp) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, popUp](const QPoint& at) { popUp(widget->mapToGlobal(at)); });
}

} // namespace

void WindowCommands::attachDisplayMenu(QWidget* widget) const {
    onRightClick(widget, [menus = m_menus](const QPoint& at) { menus->popUpDisplayMenu(at); });
}

void WindowCommands::attachCardMenu(QWidget* widget) const {
    onRightClick(widget, [menus = m_menus](const QPoint& at) { menus->popUpCardMenu(at); });
}

void WindowCommands::attachRecordListMenu(QWidget* rowWidget, int row) const {
    onRightClick(rowWidget,
                 [menus = m_menus, row](const QPoint& at) { menus->popUpRecordListMenu(row, at); });
}
