#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class QSystemTrayIcon;

// The program's icon in the desktop's notification area. Tests put a fake in its place to
// play a desktop with or without one.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Offered at a right click; not owned.
    virtual void setContextMenu(QMenu* menu) = 0;

signals:
    void clicked();
    void doubleClicked();
};

// The notification area of the desktop, through Qt.
class SystemTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;

    bool available() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setToolTip(const QString& text) override;
    void setContextMenu(QMenu* menu) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
