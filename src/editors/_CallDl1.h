#pragma once

#include "DialSession.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Dial": dials a number through the modem and shows how the call goes. The number may be
// changed before dialing.
class TCallDlg : public QDialog {
    Q_OBJECT
public:
    TCallDlg(const QString& number, DialSetup setup, QWidget* parent = nullptr);

    QLineEdit* numberEdit() const { return m_number; }
    QPushButton* dialButton() const { return m_dial; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusLine() const { return m_status; }
    const DialSession& session() const { return m_session; }

    // Closing ends a call under way first.
    void reject() override;

private:
    void showState();

    DialSession m_session;
    QLineEdit* m_number;
    QPushButton* m_dial;
    QPushButton* m_cancel;
    QPushButton* m_close;
    QLabel* m_status;
};

// Runs "Dial" on the number with this run's modem settings.
void runDialDialog(const QString& number, QWidget* parent);
