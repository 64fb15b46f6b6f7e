#pragma once

#include "TrayIcon.h"

#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// The program's life in the notification area: while the tray icon option is on and the
// desktop has a notification area, closing or minimising the record window hides it into the
// tray, and the icon's menu shows it again or ends the program. Without a notification area
// the option has no effect and the program is an ordinary window program.
class TTrayForm : public QObject {
    Q_OBJECT
public:
    TTrayForm(QWidget* recordWindow, std::unique_ptr<TrayIcon> icon);
    ~TTrayForm() override;

    // The one of this run, or null.
    static TTrayForm* current();
    // Why the tray icon option cannot be chosen, for its greyed check box.
    static QString unavailableText();

    bool available() const { return m_icon->available(); }
    // The icon is in the notification area.
    bool inForce() const { return m_icon->isVisible(); }
    // Shows or hides the icon as the option says, at start and after the options changed.
    void applyTrayOption();
    // The record window is not shown at start: it waits in the tray.
    bool startsHidden() const { return m_startHidden; }
    void startInTray();
    bool hiddenToTray() const { return m_hiddenToTray; }

    // Whether closing the record window now hides it into the tray instead of ending.
    bool closesIntoTray() const;
    // The record window closed into the tray.
    void closedIntoTray();

    // The icon's menu and its commands.
    QMenu* menu() const { return m_menu.get(); }
    QAction* showHideAction() const { return m_showHide; }
    QAction* hideOnStartupAction() const { return m_hideOnStartup; }
    QAction* terminateAction() const { return m_terminate; }
    void prepareMenu();
    void ShowHide1Click();
    void HideOnStartup1Click();
    // Closes the record window as the user does and, when it closes, ends the program.
    void Terminate1Click();
    void iconClicked();

    // The session or the process is ending: nothing goes into the tray any more.
    void programEnding();
    // At the very end, the record window is closed even while it waits in the tray, so that
    // its card is stored.
    void closeHiddenRecordWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* topLevelWindow() const;
    void restore();
    void bringToFront(QWidget* window);

    QWidget* m_recordWindow;
    std::unique_ptr<TrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_showHide;
    QAction* m_hideOnStartup;
    QAction* m_terminate;
    bool m_startHidden = false;
    bool m_hiddenToTray = false;
    bool m_terminating = false;
    bool m_ending = false;
    QPointer<QWidget> m_rememberedWindow;
    QPointer<QWidget> m_hiddenTopLevel;
};

// For the record window, which knows no tray: answers as when there is none.
namespace tray {
bool closesIntoTray();
void closedIntoTray();
void applyTrayOption();
} // namespace tray
