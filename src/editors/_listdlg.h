#pragma once

#include "ListMaintenance.h"
#include "ListTableEditor.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

class QButtonGroup;
class QListWidget;
class QPushButton;
class TLookup;

// What the "Edit Lists" dialog works on: the lookup fields that have a list table, in field
// order, and the open database.
struct ListDialogSetup {
    std::vector<lookup::LookupField> fields;
    QString databaseDirectory;
    QString recordTable; // the record table's file name, e.g. "data.dbf"
    QString programDirectory;
};

// "Edit Lists": browse, add, change and delete the values of each lookup list, and rebuild
// the lists from the records. Closing it packs every list.
class TListDlg : public QDialog {
    Q_OBJECT
public:
    // `selected`: the position of the list shown first among the setup's fields.
    explicit TListDlg(ListDialogSetup setup, int selected = 0, QWidget* parent = nullptr);
    ~TListDlg() override;

    QButtonGroup* lists() const { return m_lists; }
    QListWidget* elements() const { return m_elements; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* closeButton() const { return m_close; }

    void done(int result) override;

private:
    void showList(int position);
    // Fills the grid afresh, selecting the row of `record` (or the row at `fallbackRow`).
    void refresh(std::uint32_t record, int fallbackRow);
    std::uint32_t selectedRecord() const;
    void editClick();
    void newClick();
    void deleteClick();
    void updateClick();

    ListDialogSetup m_setup;
    lookup::ListTableEditor m_editor;
    QButtonGroup* m_lists;
    QListWidget* m_elements;
    QPushButton* m_edit;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_update;
    QPushButton* m_close;
};

// Opens "Edit Lists" on list `selected` and afterwards reloads the items of every lookup in
// `lookups`: the record card's "&Edit List..." command.
void editLookupLists(const ListDialogSetup& setup, int selected, const QList<TLookup*>& lookups,
                     QWidget* parent);
