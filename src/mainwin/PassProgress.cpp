/*
 * Adds a Stop button to the shared progress dialog. Stop, Escape (reject) and the close box only
 * set m_stop and leave the window open. step() reports that flag to the pass each time it is
 * called.
 */
#include "PassProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kEventIntervalMs = 20;

} // namespace

PassProgress::PassProgress(const QString& caption, QWidget* parent)
    : TPercentDlg(parent), m_stopButton(new QPushButton(tr("&Stop"), this)) {
    setCaption(caption);
    setWindowModality(Qt::ApplicationModal);
    m_stopButton->setToolTip(tr("Stop Applying"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_stopButton, 0, Qt::AlignRight);
    // The fixed size grows by the button's height plus the layout spacing, so the bar keeps its
    // room.
    setFixedSize(width(), height() + m_stopButton->sizeHint().height() + layout()->spacing());
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop = true; });
}

bool PassProgress::step(int done, int total) {
    const bool last = done >= total;
    // The display is refreshed and events are run on the first call (timer not yet started), on
    // the final step, and otherwise at most once per 20 ms.
    if (last || !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventIntervalMs) {
        setTotal(total);
        setPosition(done);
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
    // The event is ignored so the window stays up until the pass itself ends. Closing only asks it
    // to stop.
    event->ignore();
}
