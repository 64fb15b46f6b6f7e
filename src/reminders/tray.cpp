/*
 * Keeps the program in the notification area. TTrayForm owns the icon and its menu and watches the
 * record window for minimising. It tracks whether the front window was hidden into the tray; the
 * menu and icon clicks hide, restore or raise that window, and Terminate really closes the record
 * window. The newest instance is kept in a file-level pointer, so the free functions in namespace
 * tray can answer for the record window, and they answer as without a tray when there is none.
 * m_startHidden is worked out only after applyTrayOption, since it depends on whether the icon
 * ended up visible.
 */
#include "tray.h"

#include "Options.h"
#include "ProductParameters.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

// The notification area shows no more of a tool tip.
constexpr int kToolTipLength = 62;
// Stored in the startHidden option when the menu's check is on; 0 is stored when it is off.
constexpr std::int16_t kStartHidden = 6;

// Set by the newest TTrayForm and cleared only by that same instance when it is destroyed.
TTrayForm* g_current = nullptr;

QString applicationTitle() {
    return productParameters().applicationTitle;
}

} // namespace

TTrayForm::TTrayForm(QWidget* recordWindow, std::unique_ptr<TrayIcon> icon)
    : m_recordWindow(recordWindow), m_icon(std::move(icon)), m_menu(std::make_unique<QMenu>()) {
    g_current = this;
    m_showHide =
        m_menu->addAction(tr("Hide %1").arg(applicationTitle()), this, &TTrayForm::ShowHide1Click);
    m_hideOnStartup =
        m_menu->addAction(tr("Hide On Startup"), this, &TTrayForm::HideOnStartup1Click);
    m_hideOnStartup->setCheckable(true);
    m_menu->addSeparator();
    m_terminate = m_menu->addAction(tr("Terminate %1").arg(applicationTitle()), this,
                                    &TTrayForm::Terminate1Click);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TTrayForm::prepareMenu);
    // A longer title is cut: an 80-character title shows its first 62 characters.
    m_icon->setToolTip(applicationTitle().left(kToolTipLength));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &TrayIcon::clicked, this, &TTrayForm::iconClicked);
    // A click and a double click go to the same handler.
    connect(m_icon.get(), &TrayIcon::doubleClicked, this, &TTrayForm::iconClicked);
    // The filter lets eventFilter see the record window's state changes and catch minimising.
    m_recordWindow->installEventFilter(this);
    applyTrayOption();
    // This is read after applyTrayOption, so with the option off or no notification area the
    // program never starts hidden.
    m_startHidden = inForce() && generalOptions().startsHidden();
}

TTrayForm::~TTrayForm() {
    if (g_current == this)
        g_current = nullptr;
}

TTrayForm* TTrayForm::current() {
    return g_current;
}

QString TTrayForm::unavailableText() {
    return tr("This desktop has no notification area, so there is no tray icon to show.");
}

void TTrayForm::applyTrayOption() {
    // The icon shows only when the option is on and the desktop has a notification area.
    const bool wanted = generalOptions().trayIcon && m_icon->available();
    m_icon->setVisible(wanted);
    // Turning the icon off drops a pending start in the tray, so the window cannot wait hidden
    // with no icon to bring it back.
    if (!wanted)
        m_startHidden = false;
    // In the tray the program lives on while its window is hidden; without it, closing the
    // window ends the program.
    QApplication::setQuitOnLastWindowClosed(!wanted);
}

void TTrayForm::startInTray() {
    m_hiddenToTray = true;
}

bool TTrayForm::closesIntoTray() const {
    // During Terminate or program end, closing must really close, so in those cases the window
    // does not go to the tray.
    return inForce() && !m_terminating && !m_ending;
}

void TTrayForm::closedIntoTray() {
    m_hiddenToTray = true;
}

QWidget* TTrayForm::topLevelWindow() const {
    // The table view or the HTML wizard stands in for the record window while it runs.
    if (m_recordWindow->isVisible() || m_hiddenToTray)
        return m_hiddenTopLevel ? m_hiddenTopLevel.data() : m_recordWindow;
    // Only the plain Qt::Window type counts, so dialogs and tool windows are passed over.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow() && widget->windowType() == Qt::Window)
            return widget;
    return m_recordWindow;
}

void TTrayForm::prepareMenu() {
    QWidget* window = topLevelWindow();
    m_hideOnStartup->setChecked(m_startHidden);
    // The label follows whether the front window is visible at the moment the menu opens.
    m_showHide->setText(
        (window->isVisible() ? tr("Hide %1") : tr("Show %1")).arg(applicationTitle()));
    m_terminate->setEnabled(window == m_recordWindow);
}

void TTrayForm::bringToFront(QWidget* window) {
    // A minimised window is restored first, because raising it alone would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void TTrayForm::ShowHide1Click() {
    QWidget* window = topLevelWindow();
    if (window->isVisible()) {
        // The active window, such as a dialog over the front window, is remembered so that restore
        // can show it again and give it the focus.
        m_rememberedWindow = QApplication::activeWindow();
        if (m_rememberedWindow && m_rememberedWindow != window)
            m_rememberedWindow->hide();
        window->hide();
        m_hiddenTopLevel = window == m_recordWindow ? nullptr : window;
        m_hiddenToTray = true;
    } else if (m_hiddenToTray) {
        restore();
    } else {
        // Not visible and not hidden by the tray: the window is raised rather than restored.
        bringToFront(window);
    }
}

void TTrayForm::restore() {
    QWidget* window = topLevelWindow();
    // The front window is shown before the remembered one, so the remembered window ends on top
    // and active.
    window->show();
    if (m_rememberedWindow && m_rememberedWindow != window)
        m_rememberedWindow->show();
    bringToFront(m_rememberedWindow ? m_rememberedWindow.data() : window);
    // The flags are cleared only after showing, because topLevelWindow above reads them.
    m_hiddenToTray = false;
    m_hiddenTopLevel = nullptr;
    m_rememberedWindow = nullptr;
}

void TTrayForm::iconClicked() {
    QWidget* window = topLevelWindow();
    // A click restores only a window hidden into the tray; otherwise it raises the front window.
    if (window->isVisible() || !m_hiddenToTray)
        bringToFront(window);
    else
        restore();
}

void TTrayForm::HideOnStartup1Click() {
    m_startHidden = !m_startHidden;
    // The choice is written to the general options at once, not at close.
    generalOptions().startHidden = m_startHidden ? kStartHidden : 0;
}

void TTrayForm::Terminate1Click() {
    // A second Terminate while the first close is still running does nothing.
    if (m_terminating)
        return;
    // closesIntoTray answers false while this is set, so the close below really closes instead of
    // hiding.
    m_terminating = true;
    const bool closed = m_recordWindow->close();
    m_terminating = false;
    // If the record window refuses to close, the program keeps running.
    if (closed)
        QApplication::quit();
}

void TTrayForm::programEnding() {
    m_ending = true;
}

void TTrayForm::closeHiddenRecordWindow() {
    // Only a window waiting in the tray is closed here; a visible one is left to the normal close
    // path.
    if (m_hiddenToTray && !m_recordWindow->isVisible())
        m_recordWindow->close();
}

bool TTrayForm::eventFilter(QObject* watched, QEvent* event) {
    // Only while the icon is in force and the program is neither terminating nor ending.
    if (watched == m_recordWindow && event->type() == QEvent::WindowStateChange &&
        m_recordWindow->isMinimized() && closesIntoTray()) {
        // Minimising with the icon in the tray puts the window there.
        QTimer::singleShot(0, m_recordWindow, [window = m_recordWindow] {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->close();
        });
    }
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

namespace tray {

bool closesIntoTray() {
    // With no TTrayForm the answer is false, as on a desktop without a notification area.
    return g_current && g_current->closesIntoTray();
}

void closedIntoTray() {
    if (g_current)
        g_current->closedIntoTray();
}

void applyTrayOption() {
    if (g_current)
        g_current->applyTrayOption();
}

} // namespace tray
