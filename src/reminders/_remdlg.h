#pragma once

#include "Reminders.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Reminder": asks the user to back up, reindex and pack, with a way to the maintenance
// dialog and a way to never be asked again.
class TRemDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRemDlg(QWidget* parent = nullptr);

    QCheckBox* doNotDisplay() const { return m_doNotDisplay; }
    QPushButton* goToMaintenanceButton() const { return m_goTo; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* helpButton() const { return m_help; }

    // What the user answered; valid once the window closed.
    ReminderChoice choice() const { return m_choice; }
    void done(int result) override;

private:
    QCheckBox* m_doNotDisplay;
    QPushButton* m_goTo;
    QPushButton* m_close;
    QPushButton* m_help;
    ReminderChoice m_choice;
};

namespace reminders {

// The window that asks when a reminder is due. Until one is installed, and once the program is
// ending, reminders are not shown.
void installReminderWindow();
void programEnding();

// At the close of the record window: the reminder, when one is due, on this run's dates.
ReminderOutcome checkAtClose();

} // namespace reminders
