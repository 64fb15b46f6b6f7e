/*
 * Puts QSystemTrayIcon behind TrayIcon. This object owns the Qt icon, which takes the
 * application's window icon and whose activations become the clicked and doubleClicked signals;
 * the other methods pass straight through to Qt.
 */
#include "TrayIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon() : m_icon(std::make_unique<QSystemTrayIcon>()) {
    m_icon->setIcon(QApplication::windowIcon());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a single click or a double click becomes a signal; other activation
                // reasons, such as a context-menu request, are dropped here.
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
                else if (reason == QSystemTrayIcon::DoubleClick)
                    emit doubleClicked();
            });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::setVisible(bool visible) {
    m_icon->setVisible(visible);
}

bool SystemTrayIcon::isVisible() const {
    return m_icon->isVisible();
}

void SystemTrayIcon::setToolTip(const QString& text) {
    m_icon->setToolTip(text);
}

void SystemTrayIcon::setContextMenu(QMenu* menu) {
    m_icon->setContextMenu(menu);
}
