/*
 * Drives a TPercentDlg through a pass over records. start opens a fresh window-modal dialog,
 * setTotal restarts the count, step advances it, and finish destroys the dialog. Any call before
 * start or after finish does nothing, because the dialog pointer is then empty. The event loop
 * runs at most about once every 40 ms, timed from the last time it ran.
 */
#include "ExchangeProgress.h"

#include "_PercDlg.h"
#include "_Percent.h"

#include <QApplication>

namespace exchange {
namespace {

// Often enough to look alive, seldom enough to cost nothing next to the records.
constexpr qint64 kEventInterval = 40;

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::start(const QString& caption, std::uint64_t total, Mode mode) {
    m_mode = mode;
    // Assigning a new dialog destroys any earlier one, so a second start without finish closes the
    // first window.
    m_window = std::make_unique<TPercentDlg>(m_parent);
    m_window->setWindowModality(Qt::WindowModal);
    // Without a total the bar stays empty and only holds the count.
    m_window->bar()->setShowPercent(mode == Mode::Bar);
    if (mode == Mode::Counter)
        m_window->bar()->setPercent(0);
    setCaption(caption);
    setTotal(total);
    m_window->show();
    letEventsRun();
}

void ProgressWindow::setCaption(const QString& caption) {
    if (m_window)
        m_window->setCaption(caption);
}

void ProgressWindow::setTotal(std::uint64_t total) {
    if (!m_window)
        return;
    m_counter = 0;
    if (m_mode == Mode::Counter) {
        showCounter();
        return;
    }
    m_window->setPosition(0);
    m_window->setTotal(static_cast<qint64>(total));
}

void ProgressWindow::step() {
    if (!m_window)
        return;
    ++m_counter;
    if (m_mode == Mode::Bar)
        m_window->step();
    // The bar moves on every record, but the counter text and the event loop wait until 40 ms have
    // passed since events last ran.
    if (m_sinceEvents.elapsed() < kEventInterval)
        return;
    if (m_mode == Mode::Counter)
        showCounter();
    letEventsRun();
}

void ProgressWindow::showCounter() {
    m_window->bar()->setCaption("Record #: " + QString::number(m_counter));
}

void ProgressWindow::letEventsRun() {
    QApplication::processEvents();
    m_sinceEvents.start();
}

void ProgressWindow::finish() {
    m_window.reset();
}

} // namespace exchange
