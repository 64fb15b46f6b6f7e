#include "ExchangeProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <cmath>

namespace exchange {
namespace {

// Often enough to look alive, seldom enough to cost nothing next to the records.
constexpr qint64 kEventInterval = 40;

} // namespace

int percentDone(std::uint64_t position, std::uint64_t total) {
    if (total == 0)
        return 100;
    const double percent =
        std::round(static_cast<double>(position) / static_cast<double>(total) * 100.0);
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

ProgressWindow::ProgressWindow(QWidget* parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::start(const QString& caption, std::uint64_t total, Mode mode) {
    m_mode = mode;
    m_dialog = std::make_unique<QProgressDialog>(m_parent, Qt::Dialog | Qt::CustomizeWindowHint |
                                                               Qt::WindowTitleHint |
                                                               Qt::WindowStaysOnTopHint);
    m_dialog->setObjectName("PercentDlg");
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(320);
    m_dialog->setRange(0, 100);
    if (mode == Mode::Counter) {
        // The bar stays out of sight: the number of records read is all there is to show.
        if (auto* bar = m_dialog->findChild<QProgressBar*>())
            bar->setMaximumHeight(0);
    }
    setCaption(caption);
    setTotal(total);
    show();
}

void ProgressWindow::setCaption(const QString& caption) {
    if (!m_dialog)
        return;
    m_dialog->setWindowTitle(caption);
    if (m_mode == Mode::Bar)
        m_dialog->setLabelText(caption);
}

void ProgressWindow::setTotal(std::uint64_t total) {
    m_total = total;
    m_position = 0;
    if (!m_dialog)
        return;
    if (m_mode == Mode::Counter) {
        showCounter();
        return;
    }
    m_percent = percentDone(0, total);
    m_dialog->setValue(m_percent);
}

void ProgressWindow::step() {
    if (!m_dialog)
        return;
    ++m_position;
    if (m_mode == Mode::Counter) {
        if (m_sinceEvents.elapsed() >= kEventInterval)
            showCounter();
        return;
    }
    const int percent = percentDone(m_position, m_total);
    if (percent != m_percent) {
        m_percent = percent;
        m_dialog->setValue(percent);
    }
    if (m_sinceEvents.elapsed() >= kEventInterval)
        show();
}

void ProgressWindow::showCounter() {
    m_dialog->setLabelText(m_dialog->windowTitle() +
                           "\n\nRecord #: " + QString::number(m_position));
    show();
}

void ProgressWindow::show() {
    if (!m_dialog->isVisible())
        m_dialog->show();
    QApplication::processEvents();
    m_sinceEvents.start();
}

void ProgressWindow::finish() {
    m_dialog.reset();
}

} // namespace exchange
