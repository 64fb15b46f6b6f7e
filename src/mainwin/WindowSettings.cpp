/*
 * Stores the window's placement as five little-endian 32-bit integers in the field order top,
 * left, width, height, right page width, fits a stored placement onto the current screens, and
 * keeps the card's tab page order as one character per page on the first line of a text file. read
 * and write use the same offsets, and onScreen does its overlap and clamping in 64-bit arithmetic.
 */
#include "WindowSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QtEndian>
#include <algorithm>

std::optional<WindowPlacement> WindowPlacement::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first 20 bytes are read; extra bytes are ignored and fewer give nothing.
    const QByteArray bytes = file.read(20);
    if (bytes.size() < 20)
        return std::nullopt;
    auto at = [&](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    return WindowPlacement{at(0), at(4), at(8), at(12), at(16)};
}

bool WindowPlacement::write(const QString& path) const {
    QByteArray bytes(20, '\0');
    // This order must match the offsets that read uses.
    const qint32 values[] = {top, left, width, height, rightPageWidth};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(values[i], bytes.data() + 4 * i);
    QFile file(path);
    // True only when the file opened and all 20 bytes were written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == 20;
}

QRect WindowPlacement::onScreen(const QList<QRect>& screens) const {
    // The file may hold any values: the arithmetic is wide enough for all of them.
    const qint64 windowLeft = left;
    const qint64 windowTop = top;
    const qint64 windowRight = windowLeft + width;
    const qint64 windowBottom = windowTop + height;
    // The overlap's width times its height, 0 when they miss on either axis: a window at (0,0)
    // sized 800×600 against a screen at (600,0) sized 1920×1080 gives across = 800 − 600 = 200,
    // down = 600, area 120000.
    auto sharedArea = [&](const QRect& screen) -> qint64 {
        const qint64 across = std::min<qint64>(windowRight, screen.x() + qint64{screen.width()}) -
                              std::max<qint64>(windowLeft, screen.x());
        const qint64 down = std::min<qint64>(windowBottom, screen.y() + qint64{screen.height()}) -
                            std::max<qint64>(windowTop, screen.y());
        return across > 0 && down > 0 ? across * down : 0;
    };
    // Without screens the placement is returned as stored, with no fitting.
    if (screens.isEmpty())
        return {left, top, width, height};
    // The first screen wins when no screen overlaps, because largest stays 0 and only a strictly
    // larger area replaces it.
    QRect screen = screens.first();
    qint64 largest = 0;
    for (const QRect& candidate : screens) {
        if (const qint64 area = sharedArea(candidate); area > largest) {
            largest = area;
            screen = candidate;
        }
    }
    // The size is cut to the screen first, so the clamp bounds below never cross. Example: screen
    // (0,0) 1920 wide, window left 1800 width 800: fittedLeft = clamp(1800, 0, 1120) = 1120.
    const int fittedWidth = static_cast<int>(std::min<qint64>(width, screen.width()));
    const int fittedHeight = static_cast<int>(std::min<qint64>(height, screen.height()));
    const qint64 fittedLeft = std::clamp<qint64>(windowLeft, screen.x(),
                                                 screen.x() + qint64{screen.width()} - fittedWidth);
    const qint64 fittedTop = std::clamp<qint64>(
        windowTop, screen.y(), screen.y() + qint64{screen.height()} - fittedHeight);
    return {static_cast<int>(fittedLeft), static_cast<int>(fittedTop), fittedWidth, fittedHeight};
}

namespace PageOrder {

// Only the last suffix is replaced and the directory is dropped, so the result is a bare file
// name.
QString fileNameFor(const QString& tableFileName) {
    const QFileInfo info(tableFileName);
    return info.completeBaseName() + ".tab";
}

QString current(const QTabWidget& pages) {
    QString order;
    for (int i = 0; i < pages.count(); ++i)
        order += pages.tabText(i).right(1);
    return order;
}

// For each position, the first page whose caption ends with that character is moved there. With
// captions ending in 1, 2, 3, 4 and order "3142": '3' moves to 0 giving 3124, '1' is already at 1,
// '4' moves to 2 giving 3142, '2' is already last.
void apply(QTabWidget& pages, const QString& order) {
    for (int target = 0; target < order.size() && target < pages.count(); ++target) {
        for (int from = 0; from < pages.count(); ++from) {
            if (pages.tabText(from).endsWith(order.at(target))) {
                pages.tabBar()->moveTab(from, target);
                break;
            }
        }
    }
    if (pages.count() > 0)
        pages.setCurrentIndex(0);
}

void load(QTabWidget& pages, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Only the first line counts; trimmed drops its line break and surrounding spaces.
    apply(pages, QString::fromLatin1(file.readLine()).trimmed());
}

bool save(const QTabWidget& pages, const QString& path) {
    QFile file(path);
    // The order is written as Latin-1 text; true when the file opened and anything was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) &&
           file.write((current(pages) + "\r\n").toLatin1()) > 0;
}

} // namespace PageOrder
