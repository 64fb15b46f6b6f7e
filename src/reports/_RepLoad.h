#pragma once

#include "_Reps.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Load Report Template": the saved templates by name. Delete removes the selected one after a
// question; OK writes the list (so deletions count only with OK) and answers the selection;
// Cancel forgets the deletions.
class TRepLoadDlg : public QDialog {
    Q_OBJECT
public:
    TRepLoadDlg(const TReportList& templates, const QString& settingsDirectory,
                QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* okButton() const { return m_ok; }
    // After OK: the chosen template, or -1 when none is left.
    int chosenIndex() const { return m_chosen; }
    const TReportList& templates() const { return m_templates; }

    void accept() override;

private:
    void deleteSelected();
    void showList(int selected);

    TReportList m_templates;
    QString m_settingsDirectory;
    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_ok;
    int m_chosen = -1;
};
