#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace store {
class RecordTemplates;
}

// A date field of the record, offered to be set to the system date when the template is used.
struct TemplateDateField {
    QString caption;
    int column = 0; // record table column
};

// "Save Record As Template": the template's name, new or existing, and which date fields it
// fills with the system date. Deleting a template happens here at once; after OK the caller
// writes the card into the chosen template's record.
class TRecordTemplateForm : public QDialog {
    Q_OBJECT
public:
    TRecordTemplateForm(store::RecordTemplates& templates, QList<TemplateDateField> dateFields,
                        QWidget* parent = nullptr);

    // After OK: the template to write and the date columns to mark.
    int templateIndex() const { return m_templateIndex; }
    QList<int> todayColumns() const { return m_todayColumns; }

    // The double click on an entry: its name and date choices come into the form.
    void chooseEntry(int row);
    // "&Delete", after the question.
    void deleteSelected();
    void accept() override;

    QLineEdit* nameEdit() const { return m_name; }
    QListWidget* templateList() const { return m_list; }
    QPushButton* deleteButton() const { return m_delete; }
    const QList<QCheckBox*>& dateBoxes() const { return m_dateBoxes; }

private:
    void fillList();
    void updateDeleteButton();

    store::RecordTemplates& m_templates;
    QList<TemplateDateField> m_dateFields;
    QList<QCheckBox*> m_dateBoxes;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_delete = nullptr;
    int m_templateIndex = -1;
    QList<int> m_todayColumns;
};
