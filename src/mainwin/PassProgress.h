#pragma once

#include "_PercDlg.h"

#include <QElapsedTimer>

class QPushButton;

// The progress window of a pass over every record that the user may stop: the shared progress
// window with a "&Stop" button under its bar. While it is shown the rest of the program takes
// no input; the pass lets events run through it, often enough for Stop to answer at once and
// seldom enough to cost the pass little.
class PassProgress : public TPercentDlg {
    Q_OBJECT
public:
    PassProgress(const QString& caption, QWidget* parent);

    // Shows the progress; false once the user asked to stop.
    bool step(int done, int total);
    QPushButton* stopButton() const { return m_stopButton; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_stopButton;
    QElapsedTimer m_sinceEvents;
    bool m_stop = false;
};
