#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace security {
class MaintenanceLog;
}

// "Maintenance Log": the log's entries as a table; selected rows or all of them can be removed.
class TLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogForm(security::MaintenanceLog& log, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearButton() const { return m_clear; }

private:
    void fill();
    void deleteSelected();
    void clearAll();

    security::MaintenanceLog& m_log;
    QTableWidget* m_table;
    QPushButton* m_ok;
    QPushButton* m_delete;
    QPushButton* m_clear;
};
