/*
 * Maps each display settings choice to one option field and the value that means it, so isCurrent
 * and store can read and write that field through a member pointer. HintSwitch swallows tool-tip
 * events across the application while hints are off. DisplayModes reads the general options and
 * applies them to the window. choose does nothing for a choice already in force, and passes letter
 * tab switching to the target. For any other choice it stores the setting, applies only the part
 * that changed and, where the layout can move, asks the target to lay itself out.
 */
#include "DisplaySettings.h"

#include "CommandTarget.h"
#include "Options.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

namespace DisplaySettings {

namespace {

// The option a choice sets, and the value it sets it to.
struct Setting {
    // Points at the 16-bit option field the choice belongs to.
    std::int16_t GeneralOptions::*option;
    std::int16_t value;
};

// Each group of choices shares one field, told apart by value. For example, ShowOnlySpeedBars
// means menusAndSpeedBars holds 2, and HideHints means hintMessages holds 1.
Setting settingOf(DisplayChoice choice) {
    using G = GeneralOptions;
    switch (choice) {
    case DisplayChoice::ShowBoth:
        return {&G::menusAndSpeedBars, 0};
    case DisplayChoice::ShowOnlyMenus:
        return {&G::menusAndSpeedBars, 1};
    case DisplayChoice::ShowOnlySpeedBars:
        return {&G::menusAndSpeedBars, 2};
    case DisplayChoice::SpeedBarAtTop:
        return {&G::speedBarLocation, 0};
    case DisplayChoice::SpeedBarAtBottom:
        return {&G::speedBarLocation, 1};
    case DisplayChoice::LetterTabsEnabled:
        return {&G::letterTabs, 0};
    case DisplayChoice::LetterTabsDisabled:
        return {&G::letterTabs, 1};
    case DisplayChoice::LetterTabsInCenter:
        return {&G::letterTabsLocation, 0};
    case DisplayChoice::LetterTabsOnRight:
        return {&G::letterTabsLocation, 1};
    case DisplayChoice::ShowHints:
        return {&G::hintMessages, 0};
    case DisplayChoice::HideHints:
        return {&G::hintMessages, 1};
    case DisplayChoice::AskBeforeDelete:
        return {&G::recordDeleteMode, 0};
    case DisplayChoice::DeleteImmediately:
        return {&G::recordDeleteMode, 1};
    }
    Q_UNREACHABLE();
}

bool isLetterTabsSetting(DisplayChoice choice) {
    return choice == DisplayChoice::LetterTabsEnabled ||
           choice == DisplayChoice::LetterTabsDisabled;
}

} // namespace

bool isCurrent(const GeneralOptions& options, DisplayChoice choice) {
    const Setting setting = settingOf(choice);
    // For example, with letterTabs at 0, LetterTabsEnabled is current and LetterTabsDisabled is
    // not.
    return options.*setting.option == setting.value;
}

void store(GeneralOptions& options, DisplayChoice choice) {
    if (isLetterTabsSetting(choice))
        return;
    const Setting setting = settingOf(choice);
    options.*setting.option = setting.value;
}

} // namespace DisplaySettings

HintSwitch::HintSwitch(QObject* parent) : QObject(parent) {
    // Installed on the application object so that the tool-tip event of every widget passes
    // through this filter; the destructor removes it.
    qApp->installEventFilter(this);
}

HintSwitch::~HintSwitch() {
    qApp->removeEventFilter(this);
}

bool HintSwitch::eventFilter(QObject*, QEvent* event) {
    // Returns true, swallowing the event, only for a tool-tip event while hints are off; every
    // other event goes on.
    return !m_shown && event->type() == QEvent::ToolTip;
}

DisplayModes::DisplayModes(QMainWindow* window, QToolBar* speedBarHost, QTabWidget* speedBar,
                           CommandTarget& target)
    : QObject(window), m_window(window), m_speedBarHost(speedBarHost), m_speedBar(speedBar),
      m_target(target) {}

void DisplayModes::applyAll() {
    applySpeedBarLocation();
    // Passing false leaves the window's size alone; only a menu choice resizes to keep the pages'
    // size.
    applyMenusAndSpeedBars(false);
    // hintMessages 0 means the hints are shown.
    m_hints.setHintsShown(generalOptions().hintMessages == 0);
    applyStayOnTop();
    m_target.displayModesChanged();
}

bool DisplayModes::choose(DisplayChoice choice) {
    GeneralOptions& options = generalOptions();
    if (DisplaySettings::isCurrent(options, choice))
        return false;
    switch (choice) {
    case DisplayChoice::LetterTabsEnabled:
    case DisplayChoice::LetterTabsDisabled:
        // Letter tab switching is handed to the target and returns at once, storing nothing here
        // and not calling displayModesChanged.
        m_target.letterTabsSettingChosen(choice == DisplayChoice::LetterTabsEnabled);
        return true;
    default:
        break;
    }
    DisplaySettings::store(options, choice);
    switch (choice) {
    case DisplayChoice::ShowBoth:
    case DisplayChoice::ShowOnlyMenus:
    case DisplayChoice::ShowOnlySpeedBars:
        applyMenusAndSpeedBars(true);
        break;
    case DisplayChoice::SpeedBarAtTop:
    case DisplayChoice::SpeedBarAtBottom:
        applySpeedBarLocation();
        break;
    case DisplayChoice::ShowHints:
    case DisplayChoice::HideHints:
        // Hints change no layout, so this returns without telling the target.
        m_hints.setHintsShown(options.hintMessages == 0);
        return true;
    case DisplayChoice::LetterTabsInCenter:
    case DisplayChoice::LetterTabsOnRight:
        // The window moves the letter bar when it lays itself out again.
        break;
    // The delete mode choices are only stored; nothing on screen changes.
    default:
        return true;
    }
    // Reached only for the menu and speed bar modes, the speed bar location and the letter tab
    // location, since each can move the pages.
    m_target.displayModesChanged();
    return true;
}

void DisplayModes::applyMenusAndSpeedBars(bool keepClientArea) {
    const int mode = generalOptions().menusAndSpeedBars;
    // Mode 0 shows both, 1 only the menus and 2 only the speed bars, so the speed bar hides only
    // at 1 and the menu bar only at 2.
    const bool showSpeedBar = mode != 1;
    // Read before the visibility changes. A speed bar that comes back opens on its first page.
    const bool speedBarAppears = showSpeedBar && m_speedBarHost->isHidden();
    QWidget* client = m_window->centralWidget();
    // The pages' height is taken before any bar changes, to compare with afterwards.
    const int clientHeight = client ? client->height() : 0;
    m_window->menuBar()->setVisible(mode != 2);
    m_speedBarHost->setVisible(showSpeedBar);
    if (speedBarAppears)
        m_speedBar->setCurrentIndex(0);
    // Resizing happens only when asked for, and only for a shown window of normal size, since a
    // maximised or full-screen window cannot change its height.
    if (!keepClientArea || !client || !m_window->isVisible() || m_window->isMaximized() ||
        m_window->isFullScreen())
        return;
    // The pages keep their size: the window gives or takes exactly what the menu and the
    // speed bar took or gave.
    m_window->layout()->activate();
    const int change = clientHeight - client->height();
    if (change != 0)
        m_window->resize(m_window->width(), m_window->height() + change);
}

void DisplayModes::applySpeedBarLocation() {
    const Qt::ToolBarArea area =
        generalOptions().speedBarLocation == 0 ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
    // Moving the bar re-adds it to the new area. Its hidden state is saved first and put back
    // after, so a move never changes whether it shows.
    if (m_window->toolBarArea(m_speedBarHost) != area) {
        const bool hidden = m_speedBarHost->isHidden();
        m_window->addToolBar(area, m_speedBarHost);
        m_speedBarHost->setHidden(hidden);
    }
}

void DisplayModes::applyStayOnTop() {
    const bool onTop = generalOptions().stayOnTop;
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = m_window->isVisible();
    // Changing window flags hides a shown top-level window in Qt, so a window that was visible is
    // shown again.
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        m_window->show();
}
