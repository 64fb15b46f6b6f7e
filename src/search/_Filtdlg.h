#pragma once

#include "FilterDialogModel.h"

#include <QDialog>
#include <QIcon>

class QButtonGroup;
class QListWidget;
class QPushButton;
class QRadioButton;
class TFilterTemplateList;

// "Set Filter": the fields the filter uses and their conditions, filter templates, and the
// filter scope the window shows afterwards. It works on the filter itself.
class TFilterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 23;
    enum class Outcome { Cancelled, Ok, Apply };

    // `scope` is the window's filter state; `dateFormat` the filter date format.
    TFilterDlg(TFilterList& filter, TFilterTemplateList& templates, QList<FilterField> fields,
               int scope, int dateFormat, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    int scope() const { return m_model.scope(); }
    int dateFormat() const { return m_dateFormat; }
    const FilterDialogModel& model() const { return m_model; }

    QListWidget* allFields() const { return m_allFields; }
    QListWidget* usedFields() const { return m_usedFields; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* removeAllButton() const { return m_removeAll; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* okButton() const { return m_ok; }
    QRadioButton* scopeButton(int scope) const;

    void AddClick();
    // Opens the field filter dialog for the selected used field.
    void EditClick();
    void RemoveClick();
    void RemoveAllClick();
    void LoadClick();
    void SaveClick();
    void ApplyClick();
    void accept() override;

private:
    void showUsed(int select);

    FilterDialogModel m_model;
    TFilterTemplateList& m_templates;
    int m_dateFormat;
    Outcome m_outcome = Outcome::Cancelled;
    QIcon m_checked;
    QIcon m_unchecked;
    QListWidget* m_allFields;
    QListWidget* m_usedFields;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QPushButton* m_removeAll;
    QPushButton* m_load;
    QPushButton* m_save;
    QPushButton* m_apply;
    QPushButton* m_ok;
    QButtonGroup* m_scope;
};
