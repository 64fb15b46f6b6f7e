/*
 * A modal progress window for a pass over the records. step updates the bar and lets events run,
 * on the last step or at most about every 20 ms, and answers whether Stop was asked. The Stop
 * button, Escape (through reject) and the close box only set m_stop; the window stays open for its
 * owner to close.
 */
#include "PassProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kEventIntervalMs = 20;

} // namespace

PassProgress::PassProgress(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_bar(new QProgressBar(this)), m_stopButton(new QPushButton(tr("&Stop"), this)) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFormat("%p%");
    m_bar->setMinimumWidth(300);
    m_stopButton->setToolTip(tr("Stop Applying"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stopButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop = true; });
}

// For example, 1 of 3 gives 33; a total of 0 or less gives 100.
int PassProgress::percent(int done, int total) {
    if (total <= 0)
        return 100;
    return std::clamp(static_cast<int>(std::lround(done * 100.0 / total)), 0, 100);
}

bool PassProgress::step(int done, int total) {
    const bool last = done >= total;
    // The first call finds the timer not yet started and always updates.
    if (last || !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventIntervalMs) {
        m_bar->setValue(percent(done, total));
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return !m_stop;
}

void PassProgress::reject() {
    m_stop = true;
}

void PassProgress::closeEvent(QCloseEvent* event) {
    m_stop = true;
    // Ignoring the event keeps the window open while the pass winds down.
    event->ignore();
}
