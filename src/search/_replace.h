#pragma once

#include "ReplaceModel.h"

#include <QDialog>
#include <QElapsedTimer>

class QComboBox;
class QCompleter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDateEdit;

// "Replace": the modeless Replace window over ReplaceModel. Like the search window it stays
// above `owner`, the main window, without being its child, so that "&Stop" keeps working while
// the main window is disabled during a pass. Closing it only hides it; the window opens again
// with the choices it had.
class TReplaceDlg : public QDialog {
    Q_OBJECT
public:
    TReplaceDlg(ReplaceHost& host, std::vector<ReplaceField> fields, QWidget* owner);

    ReplaceModel& model() { return m_model; }
    // Beside `owner`, on its screen, as the search window goes.
    void placeBeside(const QWidget* owner);

    QComboBox* fieldList() const { return m_fields; }
    QRadioButton* modeButton(ReplaceMode mode) const;
    QRadioButton* currentRecordButton() const { return m_fromCurrent; }
    QRadioButton* firstRecordButton() const { return m_fromFirst; }
    QLabel* secondLabel() const { return m_secondLabel; }
    QLineEdit* secondText() const { return m_second; }
    QLineEdit* lineValue() const { return m_line; }
    QPlainTextEdit* multiLineValue() const { return m_multiLine; }
    TDateEdit* dateValue() const { return m_date; }
    QWidget* shownValueInput() const;
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* currentRecordLabel() const { return m_currentRecord; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void run();
    // Shows the model's state without feeding it back.
    void showState();
    // The value input of the chosen field, emptied when the field changes.
    void prepareValueInput();
    void valueEdited();
    void pumpEvents(int visited, int total);

    ReplaceModel m_model;
    QComboBox* m_fields;
    QGroupBox* m_modes;
    QList<QRadioButton*> m_modeButtons;
    QRadioButton* m_fromCurrent;
    QRadioButton* m_fromFirst;
    QLabel* m_secondLabel;
    QLineEdit* m_second;
    QLabel* m_valueLabel;
    QStackedWidget* m_valueInputs;
    QLineEdit* m_line;
    QCompleter* m_choices = nullptr;
    QPlainTextEdit* m_multiLine;
    TDateEdit* m_date;
    QPushButton* m_replace;
    QPushButton* m_stop;
    QPushButton* m_close;
    QPushButton* m_help;
    QLabel* m_currentRecord;
    QProgressBar* m_progress;
    QElapsedTimer m_sinceEvents;
    int m_preparedField = -1;
};
