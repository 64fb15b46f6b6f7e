#pragma once

#include "FindModel.h"

#include <QDialog>
#include <QElapsedTimer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// Where the search window goes beside the main window: to its right when the main window's
// centre lies in the left half of the screen and the search window fits there, otherwise to its
// left; never off the screen's left or top edge.
QPoint findWindowPlace(const QRect& mainWindow, const QSize& size, const QRect& screen);

// "Search": the modeless search window over FindModel. It stays above `owner`, the main window,
// without being its child, so that it keeps working while the main window is disabled during a
// search. It destroys itself when closed.
class TFindDlg : public QDialog {
    Q_OBJECT
public:
    TFindDlg(FindHost& host, const QList<FindField>& fields, QWidget* owner);
    ~TFindDlg() override;

    FindModel& model() { return m_model; }
    // The main window switched its record set to another index.
    void disableFindNextPrevious();
    // Beside `owner`, on its screen.
    void placeBeside(const QWidget* owner);

    QComboBox* textBox() const { return m_text; }
    QComboBox* fieldList() const { return m_fields; }
    QCheckBox* skipMultiLineBox() const { return m_skipMultiLine; }
    QCheckBox* nonStopBox() const { return m_nonStop; }
    QRadioButton* beginningButton() const { return m_beginning; }
    QRadioButton* endButton() const { return m_end; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* findPreviousButton() const { return m_findPrevious; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* currentRecordLabel() const { return m_currentRecord; }
    QProgressBar* progressBar() const { return m_progress; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run(void (FindModel::*search)());
    // Shows the model's state without feeding it back.
    void showState();
    void showHistory();
    // Lets the desktop's events run now and then while a search walks the records, so that a
    // long pass costs little and "&Stop" still answers at once.
    void pumpEvents(int position, int total);

    FindModel m_model;
    QComboBox* m_text;
    QComboBox* m_fields;
    QCheckBox* m_skipMultiLine;
    QCheckBox* m_nonStop;
    QRadioButton* m_beginning;
    QRadioButton* m_end;
    QPushButton* m_find;
    QPushButton* m_findNext;
    QPushButton* m_findPrevious;
    QPushButton* m_stop;
    QPushButton* m_close;
    QPushButton* m_help;
    QLabel* m_currentRecord;
    QProgressBar* m_progress;
    QElapsedTimer m_sinceEvents;
};
