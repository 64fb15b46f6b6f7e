#pragma once

#include "DatabaseManager.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Load Database": the public or private databases, and the commands that load, create, edit
// and delete them. The rules are the database manager's; this dialog only shows them.
class TLoadDbDlg : public QDialog {
    Q_OBJECT
public:
    // `securityCheck` asks for the password before a deletion.
    TLoadDbDlg(store::DatabaseManager& manager, std::function<bool()> securityCheck,
               QWidget* parent = nullptr);

    // The database chosen with Load.
    const std::optional<store::ChosenDatabase>& chosen() const { return m_chosen; }

    QRadioButton* privateButton() const { return m_private; }
    QRadioButton* publicButton() const { return m_public; }
    QListWidget* databaseList() const { return m_list; }
    QLineEdit* realFileName() const { return m_realFileName; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }

    void B_LoadClick();
    void B_NewClick();
    void B_EditClick();
    void B_DeleteClick();

private:
    void chooseType(store::DatabaseType type);
    // Fills the list from the manager and shows its selection and commands.
    void showDatabases();
    void showSelection();

    store::DatabaseManager& m_manager;
    std::function<bool()> m_securityCheck;
    std::optional<store::ChosenDatabase> m_chosen;
    QRadioButton* m_private;
    QRadioButton* m_public;
    QListWidget* m_list;
    QLineEdit* m_realFileName;
    QPushButton* m_load;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

// Runs "Load Database" over `manager`; the database the user chose to load, if any.
std::optional<store::ChosenDatabase> runLoadDatabaseDialog(store::DatabaseManager& manager,
                                                           std::function<bool()> securityCheck,
                                                           QWidget* parent);
