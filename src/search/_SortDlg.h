#pragma once

#include "SortDialogModel.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "Sort Options": the primary and secondary sort field and their directions. OK writes the
// choice into the sort order; the window applies it.
class TSortDlg : public QDialog {
    Q_OBJECT
public:
    TSortDlg(store::TIndex& sortOrder, const QList<SortField>& fields, QWidget* parent = nullptr);

    QComboBox* primaryField() const { return m_primaryField; }
    QComboBox* secondaryField() const { return m_secondaryField; }
    QRadioButton* primaryAscending() const { return m_primaryAscending; }
    QRadioButton* primaryDescending() const { return m_primaryDescending; }
    QRadioButton* secondaryAscending() const { return m_secondaryAscending; }
    QRadioButton* secondaryDescending() const { return m_secondaryDescending; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

    void accept() override;

private:
    // Shows the model's choices without feeding them back.
    void showChoices();

    store::TIndex& m_sortOrder;
    SortDialogModel m_model;
    QComboBox* m_primaryField;
    QComboBox* m_secondaryField;
    QRadioButton* m_primaryAscending;
    QRadioButton* m_primaryDescending;
    QRadioButton* m_secondaryAscending;
    QRadioButton* m_secondaryDescending;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

// Runs "Sort Options" on `sortOrder`; true when it ended with OK. Whether the order changed is
// the sort order's own question (SortOrderChanged after SaveSortOrder).
bool runSortDialog(store::TIndex& sortOrder, const QList<SortField>& fields, QWidget* parent);
