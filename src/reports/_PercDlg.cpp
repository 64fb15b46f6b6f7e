/*
 * Runs a small fixed-size progress window around one `TPercent` bar. `setTotal` and `setPosition`
 * each store their value and push the recomputed per cent into the bar, so they can be called in
 * either order. Each time it is shown, the window is re-centred on the primary screen's available
 * area.
 */
#include "_PercDlg.h"

#include "_Percent.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TPercentDlg::TPercentDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      m_bar(new TPercent(this)) {
    setObjectName("PercDlg");
    m_bar->setBarColor(QColor(0, 160, 0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_bar);
    setFixedSize(300, 52);
    setPosition(0);
}

int TPercentDlg::percentOf(qint64 position, qint64 total) {
    if (total == 0)
        return 100;
    // For example, 37 of 120 gives 30.83, which rounds to 31. A position past the total, or a
    // negative one, is clamped to 100 or 0.
    const double percent = std::round(static_cast<double>(position) / total * 100);
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

void TPercentDlg::setTotal(qint64 total) {
    m_total = total;
    m_bar->setPercent(percentOf(m_position, m_total));
}

void TPercentDlg::setPosition(qint64 position) {
    m_position = position;
    m_bar->setPercent(percentOf(m_position, m_total));
}

void TPercentDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
