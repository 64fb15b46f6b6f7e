/*
 * Stands in for a tray icon: it reports the availability fixed at construction and keeps the
 * visibility, tool tip and context menu it is handed in members a test can read.
 */
#pragma once

#include "TrayIcon.h"

// A desktop with or without a notification area.
class FakeTrayIcon : public TrayIcon {
public:
    explicit FakeTrayIcon(bool available) : m_available(available) {}
    bool available() const override { return m_available; }
    // Visibility starts false and only changes through setVisible, whether or not the fake was
    // made available.
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }

    QString toolTip;
    QMenu* contextMenu = nullptr;

private:
    bool m_available;
    bool m_visible = false;
};
