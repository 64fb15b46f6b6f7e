#pragma once

#include "ReportEngine.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The "Report Status Screen": runs pages through the engine when it first shows, tells which
// page is being printed, and offers Cancel. A completed run closes the window by itself after
// half a second; after a cancelled one it waits for OK.
class TReportForm : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { NotRun, Completed, Cancelled, Failed };

    TReportForm(reportengine::ReportEngine& engine, reportengine::PageEvents& events,
                reportengine::PageTarget& target, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    QPushButton* button() const { return m_button; }
    QString statusText() const;

    // While the report runs, closing the window cancels it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runReport();
    void showStatus();

    reportengine::ReportEngine& m_engine;
    reportengine::PageEvents& m_events;
    reportengine::PageTarget& m_target;
    QLabel* m_status;
    QPushButton* m_button;
    bool m_started = false;
    bool m_running = false;
    Outcome m_outcome = Outcome::NotRun;
};
