#pragma once

#include "DatabaseMaintenance.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// What the maintenance dialog borrows from the main window.
struct MaintenanceDialogActions {
    std::function<bool()> securityCheck; // the password prompt
    std::function<void()> editLists;     // "Edit Lists"
    std::function<void()> showLog;       // the maintenance log, modal
};

// "Database Maintenance": one button per operation on the open database. The work is
// DatabaseMaintenance's; the dialog asks its questions and keeps the user out while it runs.
class TMntnDlg : public QDialog, private store::MaintenanceChecks {
    Q_OBJECT
public:
    enum class Command {
        Reindex,
        DeleteIndexes,
        Pack,
        DeleteAll,
        DeleteSelected,
        Repair,
        Backup,
        Restore,
        EditLists,
        DisplayLog,
    };

    // `reminderMarks`: opened from the maintenance reminder, ">>" marks the advised commands.
    TMntnDlg(store::RecordStore& store, store::MaintenanceHooks hooks,
             MaintenanceDialogActions actions, bool reminderMarks, QWidget* parent = nullptr);

    const store::MaintenanceResults& results() const { return m_maintenance.results(); }
    QPushButton* button(Command command) const { return m_buttons.at(static_cast<int>(command)); }
    QPushButton* closeButton() const { return m_close; }
    bool markShown(Command command) const;

private:
    bool typedYes(const QString& firstLine) override;
    bool passedSecurityCheck() override;
    void run(Command command);

    store::DatabaseMaintenance m_maintenance;
    MaintenanceDialogActions m_actions;
    QList<QPushButton*> m_buttons;
    QList<QLabel*> m_marks;
    QPushButton* m_close = nullptr;
};
