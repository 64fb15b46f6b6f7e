#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QTabWidget;

// "wnd.dat": where the window was and how wide its right page was, 20 bytes.
struct WindowPlacement {
    qint32 top = 0;
    qint32 left = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 rightPageWidth = 0;

    // All zeros stand for a maximised window.
    static WindowPlacement maximized() { return {}; }
    bool isMaximized() const { return width == 0 && height == 0 && rightPageWidth == 0; }
    // Only a placement with a real size, or the maximised one, is applied.
    bool isUsable() const {
        return isMaximized() || (width > 0 && height > 0 && rightPageWidth > 0);
    }

    // Where the window goes on the screens there are now (their available areas): wholly on
    // the screen that shows the largest part of it, or on the first screen when none shows
    // any, and made smaller when it is larger than that screen. A placement saved on another
    // monitor, at another resolution or without a display is never lost off the screen.
    QRect onScreen(const QList<QRect>& screens) const;

    // A missing or short file gives nothing.
    static std::optional<WindowPlacement> read(const QString& path);
    bool write(const QString& path) const;
};

// The page order file: one character per card page, the last character of its caption, in
// the order the user dragged the pages into ("1234" by default).
namespace PageOrder {

QString fileNameFor(const QString& tableFileName); // "data.dbf" gives "data.tab"
QString current(const QTabWidget& pages);
// Moves each named page to its position; characters naming no page are skipped. The first
// page becomes the active one.
void apply(QTabWidget& pages, const QString& order);
// A missing file changes nothing.
void load(QTabWidget& pages, const QString& path);
bool save(const QTabWidget& pages, const QString& path);

} // namespace PageOrder
