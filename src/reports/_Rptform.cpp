/*
 * Runs a report inside a modal status window: the first show posts the run to the event loop, and
 * the run installs a per-page callback that refreshes the status and pumps events so a Cancel can
 * reach the engine. When the run ends it records an outcome, writes a last status line and turns
 * Cancel into OK. Both the button and closing the window cancel while the report runs and close
 * the window otherwise.
 */
#include "_Rptform.h"

#include "dbase/DbError.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCloseDelayMs = 500;

} // namespace

TReportForm::TReportForm(reportengine::ReportEngine& engine, reportengine::PageEvents& events,
                         reportengine::PageTarget& target, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_events(events), m_target(target),
      m_status(new QLabel(this)), m_button(new QPushButton(tr("Cancel"), this)) {
    setObjectName("ReportForm");
    setWindowTitle(tr("Report Status Screen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_status->setObjectName("Status");
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumSize(260, 64);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status, 1);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_engine.cancel();
        else
            accept();
    });
}

QString TReportForm::statusText() const {
    return m_status->text();
}

void TReportForm::showStatus() {
    // The engine separates status lines with carriage returns; the label needs newlines.
    m_status->setText(m_engine.statusText().split('\r').join('\n'));
}

void TReportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        // A zero timer lets the window paint before the run blocks, and m_started keeps a second
        // show from starting another run.
        QTimer::singleShot(0, this, &TReportForm::runReport);
    }
}

void TReportForm::reject() {
    if (m_running)
        m_engine.cancel();
    else
        QDialog::reject();
}

void TReportForm::runReport() {
    m_running = true;
    m_engine.setPageStarted([this] {
        showStatus();
        // The user's Cancel reaches the run between pages.
        QApplication::processEvents();
    });
    bool written = false;
    QString failure;
    try {
        written = m_engine.run(m_events, m_target);
        // A run that returns false without throwing takes its message from the target.
        if (!written)
            failure = m_target.errorText();
    } catch (const dbase::DbError& error) {
        failure =
            tr("The report could not be completed:\r%1").arg(QString::fromLocal8Bit(error.what()));
    }
    // Drops the callback so the engine keeps no hold on this window after the run.
    m_engine.setPageStarted({});
    m_running = false;
    if (!failure.isEmpty()) {
        m_outcome = Outcome::Failed;
        platform::error(failure);
    } else {
        // Failure is checked first, so a run that fails after Cancel still counts as Failed.
        m_outcome = m_engine.cancelled() ? Outcome::Cancelled : Outcome::Completed;
    }
    m_engine.setStatusLine(0, m_outcome == Outcome::Completed ? tr("\rReport Completed!")
                                                              : tr("\rReport Canceled!"));
    showStatus();
    m_button->setText(tr("OK"));
    // Failed runs, like cancelled ones, keep the window open until OK.
    if (m_outcome == Outcome::Completed)
        QTimer::singleShot(kCloseDelayMs, this, &QDialog::accept);
}
