#pragma once

#include "HintsFile.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "Tips": one tip of "hints.txt" at a time, with buttons to step through them and a check box
// that stops the window from showing at start-up.
class THintsDlg : public QDialog {
    Q_OBJECT
public:
    // `random(n)` answers 0..n-1; it picks the first tip.
    THintsDlg(const QString& hintsPath, const std::function<int(int)>& random,
              QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QCheckBox* doNotDisplay() const { return m_doNotDisplay; }
    QPushButton* closeButton() const { return m_close; }

    // Closing, however it happens, sets whether tips show at start-up.
    void done(int result) override;

private:
    void showTip();

    std::optional<HintsFile> m_file;
    TipChoice m_choice;
    QPlainTextEdit* m_text;
    QPushButton* m_previous;
    QPushButton* m_next;
    QCheckBox* m_doNotDisplay;
    QPushButton* m_close;
};

// The tips window over "hints.txt" in the program directory, at a random tip. A file that
// cannot be read is reported, and the window shows empty.
void runTipsDialog(QWidget* parent);
