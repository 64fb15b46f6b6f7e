#pragma once

#include "UserAccounts.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "User Accounts": the account names in alphabetical order with New, Edit (also a double
// click), Delete and Close. The list is read when the dialog opens and written when it
// closes.
class TUserLstDlg : public QDialog {
    Q_OBJECT
public:
    TUserLstDlg(const QString& dataRootDirectory, const QString& programDirectory,
                QWidget* parent = nullptr);

    QListWidget* userList() const { return m_list; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* closeButton() const { return m_close; }
    const security::UserAccounts& accounts() const { return m_accounts; }

    void NewClick();
    void EditClick();
    void DeleteClick();
    // Closing writes the list; when it cannot be written the user chooses whether to stay.
    void done(int result) override;

private:
    void showNames(const QString& selected);
    QString selectedName() const;
    void updateButtons();

    security::UserAccounts m_accounts;
    QListWidget* m_list;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_close;
};

// Shows "User Accounts" for this run's data root directory.
void showUserAccounts(QWidget* parent);
