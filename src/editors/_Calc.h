#pragma once

#include "CalculatorEngine.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The pop-up pocket calculator of the amount fields. It has no display of its own: while it
// is open, the field it serves shows the calculator's display.
class TCalcDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCalcDlg(QLineEdit* field);

    // The number on the display when the dialog closed with OK; none for "Error".
    std::optional<long double> result() const { return m_engine.result(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addKey(const QString& caption, QChar key, const QString& hint, int row, int column);
    void press(QChar key);
    void placeAtField();

    QLineEdit* m_field;
    CalculatorEngine m_engine;
    QPushButton* m_ok = nullptr;
    QGridLayout* m_keys = nullptr;
};
