/*
 * Builds the "Save Record As Template" dialog: a name field, one check box per date field, the
 * list of existing templates headed by the Blank entry, and a delete button. List rows are one
 * higher than template indexes because row 0 is Blank, so chooseEntry, deleteSelected and accept
 * all subtract one. The list is read again from the shared file when the dialog opens and after
 * each delete. OK finds or adds the named template after a fresh load and keeps its index and the
 * checked date columns for the caller.
 */
#include "RecordTemplateForm.h"

#include "RecordTemplates.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 100;

} // namespace

TRecordTemplateForm::TRecordTemplateForm(store::RecordTemplates& templates,
                                         QList<TemplateDateField> dateFields, QWidget* parent)
    : QDialog(parent), m_templates(templates), m_dateFields(std::move(dateFields)) {
    setObjectName("RecordTemplateForm");
    setWindowTitle(tr("Save Record As Template"));
    auto* layout = new QGridLayout(this);

    auto* nameLabel = new QLabel(tr("Template Name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName("TemplateName");
    m_name->setToolTip(tr("Enter New Or Existing Template Name"));
    nameLabel->setBuddy(m_name);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 1, 0);

    auto* dates = new QGroupBox(tr("Set Date To System Date:"), this);
    auto* datesLayout = new QVBoxLayout(dates);
    // Box i belongs to m_dateFields[i]; chooseEntry and accept rely on this shared order.
    for (const TemplateDateField& field : m_dateFields) {
        auto* box = new QCheckBox(field.caption, dates);
        datesLayout->addWidget(box);
        m_dateBoxes << box;
    }
    datesLayout->addStretch(1);
    layout->addWidget(dates, 2, 0);

    auto* listLabel = new QLabel(tr("Existing Templates:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName("ExistingTemplates");
    m_list->setToolTip(tr("Double Click To Change"));
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel, 0, 1);
    layout->addWidget(m_list, 1, 1, 2, 1);
    m_delete = new QPushButton(tr("&Delete"), this);
    m_delete->setObjectName("DeleteTemplate");
    m_delete->setToolTip(tr("Delete Selected Template"));
    // Not auto-default, so focusing Delete does not make Enter delete instead of pressing OK.
    m_delete->setAutoDefault(false);
    layout->addWidget(m_delete, 3, 1);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    layout->addWidget(buttons, 4, 0, 1, 2);

    connect(m_list, &QListWidget::currentRowChanged, this,
            &TRecordTemplateForm::updateDeleteButton);
    // Double-clicking Blank (row 0) changes nothing, because chooseEntry ignores it.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { chooseEntry(m_list->row(item)); });
    connect(m_delete, &QPushButton::clicked, this, &TRecordTemplateForm::deleteSelected);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRecordTemplateForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRecordTemplateForm::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::help().showTopic(kHelpTopic); });
    fillList();
}

void TRecordTemplateForm::fillList() {
    // The list as the file holds it now: another station may have changed it.
    m_templates.Load();
    m_list->clear();
    // Blank takes row 0, so template i sits at row i + 1; for example, the first template is at
    // row 1.
    m_list->addItem(store::RecordTemplates::Blank);
    m_list->addItems(m_templates.names());
    m_list->setCurrentRow(0);
    updateDeleteButton();
}

void TRecordTemplateForm::updateDeleteButton() {
    // Neither Blank (row 0) nor the no-selection state (-1) can be deleted.
    m_delete->setEnabled(m_list->currentRow() > 0);
}

void TRecordTemplateForm::chooseEntry(int row) {
    // Only rows 1 to count() name templates.
    if (row <= 0 || row > m_templates.count())
        return;
    const int index = row - 1;
    m_name->setText(m_templates.names().at(index));
    QList<int> columns;
    for (const TemplateDateField& field : m_dateFields)
        columns << field.column;
    // The boxes come from the template's record: a column holding the marker day is checked, and a
    // missing record leaves every box unchecked.
    const QList<int> marked = m_templates.TodayColumns(index, columns);
    for (int i = 0; i < m_dateBoxes.size(); ++i)
        m_dateBoxes[i]->setChecked(marked.contains(m_dateFields.at(i).column));
}

void TRecordTemplateForm::deleteSelected() {
    const int row = m_list->currentRow();
    if (row <= 0 || !platform::confirm(tr("Are you sure you want to Delete selected Template?")))
        return;
    // A failed delete, such as a record in use, leaves the list as shown. A successful one reloads
    // the list and selects Blank again.
    if (m_templates.Delete(row - 1))
        fillList();
}

void TRecordTemplateForm::accept() {
    const QString name = m_name->text();
    // An empty name or "Blank" keeps the dialog open.
    if (!store::RecordTemplates::isAllowedName(name)) {
        platform::warning(tr("You must enter Template Name (\"Blank\" is not allowed)!"));
        return;
    }
    m_templates.Load(); // another station may have made a template of that name meanwhile
    int index = m_templates.Find(name);
    if (index < 0) {
        // Add reloads and checks again, so -1 here means the file could not be written or the name
        // appeared between the two reads. For example, with "A" and "B" listed, a new name "C"
        // gets index 2.
        index = m_templates.Add(name);
        if (index < 0) {
            platform::warning(tr("Could not create New Template!"));
            return;
        }
    }
    m_templateIndex = index;
    m_todayColumns.clear();
    // Collected in date-field order.
    for (int i = 0; i < m_dateBoxes.size(); ++i)
        if (m_dateBoxes[i]->isChecked())
            m_todayColumns << m_dateFields.at(i).column;
    QDialog::accept();
}
