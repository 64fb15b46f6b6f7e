#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;
class QPushButton;

// The progress window of a pass over every record: the per cent done and a "&Stop" button.
// While it is shown the rest of the program takes no input; the pass lets events run through
// it, often enough for Stop to answer at once and seldom enough to cost the pass little.
class PassProgress : public QDialog {
    Q_OBJECT
public:
    PassProgress(const QString& caption, QWidget* parent);

    // Per cent done: round(done × 100 ÷ total), 100 for a total of 0.
    static int percent(int done, int total);

    // Shows the progress; false once the user asked to stop.
    bool step(int done, int total);
    QPushButton* stopButton() const { return m_stopButton; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* m_bar;
    QPushButton* m_stopButton;
    QElapsedTimer m_sinceEvents;
    bool m_stop = false;
};
