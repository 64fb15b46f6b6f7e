#pragma once

#include <QDialog>

struct THtmlData;
class QPlainTextEdit;

// "View Template Details": what a saved set-up publishes, as read-only text.
class TDetailsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDetailsDlg(const THtmlData& setup, QWidget* parent = nullptr);
    QPlainTextEdit* text() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};
