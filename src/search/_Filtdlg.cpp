/*
 * Builds the Set Filter dialog around a FilterDialogModel. The All Fields list sits on the left,
 * the fields used in the filter with their check marks sit on the right, the action buttons sit
 * between them, and the scope choice and closing buttons sit below. Each button handler changes
 * the model or the filter and then calls showUsed, which rebuilds the used list and the buttons'
 * enabled states from the model. m_outcome records whether the dialog closed through Apply or OK;
 * Cancel leaves it as it was.
 */
#include "_Filtdlg.h"

#include "FilterTemplates.h"
#include "_Flt1Dlg.h"
#include "_fldfdlg.h"
#include "platform/Shell.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kMarkSize = 14;

// The check mark before a defined condition: red, yellow on the selected row.
QIcon checkMark(bool checked) {
    // Each icon holds one pixmap for the normal row and one for the selected row. The unchecked
    // icon is a transparent pixmap of the same size, so names without a condition stay aligned
    // with the others.
    QIcon icon;
    for (const auto& [mode, colour] : {std::pair{QIcon::Normal, QColor(Qt::red)},
                                       std::pair{QIcon::Selected, QColor(Qt::yellow)}}) {
        QPixmap mark(kMarkSize, kMarkSize);
        mark.fill(Qt::transparent);
        if (checked) {
            QPainter painter(&mark);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            // The tick is drawn in the coordinates of the kMarkSize square, 14 by 14.
            tick.moveTo(2.5, 7.5);
            tick.lineTo(5.5, 11);
            tick.lineTo(11.5, 3);
            painter.drawPath(tick);
        }
        icon.addPixmap(mark, mode);
    }
    return icon;
}

QPushButton* button(const QString& text, const QString& hint, QWidget* parent) {
    auto* each = new QPushButton(text, parent);
    each->setToolTip(hint);
    return each;
}

} // namespace

// Both icons are built once here, and showUsed reuses them on every rebuild.
TFilterDlg::TFilterDlg(TFilterList& filter, TFilterTemplateList& templates,
                       QList<FilterField> fields, int scope, int dateFormat, QWidget* parent)
    : QDialog(parent), m_model(filter, std::move(fields), scope), m_templates(templates),
      m_dateFormat(dateFormat), m_checked(checkMark(true)), m_unchecked(checkMark(false)),
      m_allFields(new QListWidget(this)), m_usedFields(new QListWidget(this)),
      m_add(button(tr("&Add"), tr("Add Field To Filter"), this)),
      m_edit(button(tr("&Edit"), tr("Edit Filter For Selected Field"), this)),
      m_remove(button(tr("&Remove"), tr("Remove Field From Filter"), this)),
      m_removeAll(button(tr("Re&move All"), tr("Remove All Fields From Filter"), this)),
      m_load(button(tr("&Load"), tr("Load From Filter Template"), this)),
      m_save(button(tr("&Save"), tr("Save As Filter Template"), this)),
      m_apply(button(tr("A&pply"),
                     tr("Close and Apply Filter - Use ONLY After You Have Modified The Filter"),
                     this)),
      m_ok(button(tr("&OK"), tr("Close and Update Filter Scope"), this)),
      m_scope(new QButtonGroup(this)) {
    setWindowTitle(tr("Set Filter"));

    auto* allLabel = new QLabel(tr("All Fields:"), this);
    allLabel->setBuddy(m_allFields);
    m_allFields->setToolTip(tr("All Fields That Can Be Used In Filters"));
    m_allFields->addItems(m_model.allFieldNames());
    // Selecting the first row lets Add work before the user clicks a field.
    m_allFields->setCurrentRow(0);
    auto* usedLabel = new QLabel(tr("Fields Used In Filter:"), this);
    usedLabel->setBuddy(m_usedFields);
    m_usedFields->setToolTip(tr("Fields Used In Filter"));
    m_usedFields->setIconSize(QSize(kMarkSize, kMarkSize));

    auto* middle = new QVBoxLayout;
    for (QPushButton* each : {m_add, m_edit, m_remove, m_removeAll})
        middle->addWidget(each);
    middle->addStretch();
    middle->addWidget(m_load);
    middle->addWidget(m_save);

    auto* lists = new QGridLayout;
    lists->addWidget(allLabel, 0, 0);
    lists->addWidget(m_allFields, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(usedLabel, 0, 2);
    lists->addWidget(m_usedFields, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    auto* scopeBox = new QGroupBox(tr("Filter Scope"), this);
    auto* scopeLayout = new QHBoxLayout(scopeBox);
    const QStringList scopes{tr("All Records"), tr("Normal Filter"), tr("Reversed Filter")};
    for (int i = 0; i < scopes.size(); ++i) {
        auto* choice = new QRadioButton(scopes.at(i), scopeBox);
        // The button ids 0, 1 and 2 are the scope values, so button(scope) below finds the current
        // scope; a scope outside that range leaves no choice checked.
        m_scope->addButton(choice, i);
        scopeLayout->addWidget(choice);
    }
    if (QAbstractButton* current = m_scope->button(scope))
        current->setChecked(true);

    auto* note = new QLabel(tr("Use it ONLY after you have modified the Filter and want the new "
                               "filter to take effect or after Non-Stop Search."),
                            this);
    note->setWordWrap(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* help = new QPushButton(tr("&Help"), this);
    m_ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_apply);
    bottom->addWidget(note, 1);
    for (QPushButton* each : {m_ok, cancel, help})
        bottom->addWidget(each);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(scopeBox);
    layout->addLayout(bottom);

    connect(m_add, &QPushButton::clicked, this, &TFilterDlg::AddClick);
    connect(m_allFields, &QListWidget::itemDoubleClicked, this, &TFilterDlg::AddClick);
    connect(m_edit, &QPushButton::clicked, this, &TFilterDlg::EditClick);
    connect(m_usedFields, &QListWidget::itemDoubleClicked, this, &TFilterDlg::EditClick);
    connect(m_remove, &QPushButton::clicked, this, &TFilterDlg::RemoveClick);
    connect(m_removeAll, &QPushButton::clicked, this, &TFilterDlg::RemoveAllClick);
    connect(m_load, &QPushButton::clicked, this, &TFilterDlg::LoadClick);
    connect(m_save, &QPushButton::clicked, this, &TFilterDlg::SaveClick);
    connect(m_apply, &QPushButton::clicked, this, &TFilterDlg::ApplyClick);
    // OK goes through the overridden accept, which records Outcome::Ok.
    connect(m_ok, &QPushButton::clicked, this, &TFilterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &TFilterDlg::reject);
    // A scope click goes straight to the model; the used list does not depend on the scope, so it
    // is not rebuilt.
    connect(m_scope, &QButtonGroup::idClicked, this, [this](int id) { m_model.setScope(id); });
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    showUsed(0);
    resize(560, 380);
}

QRadioButton* TFilterDlg::scopeButton(int scope) const {
    return static_cast<QRadioButton*>(m_scope->button(scope));
}

// Clears and refills the used list, then selects the row nearest to `select`: asking for row 3 of
// a two-row list selects row 1. When the list is empty, nothing is selected.
void TFilterDlg::showUsed(int select) {
    m_usedFields->clear();
    for (const FilterDialogModel::UsedField& used : m_model.usedFields())
        new QListWidgetItem(used.defined ? m_checked : m_unchecked, used.name, m_usedFields);
    if (m_usedFields->count() > 0)
        m_usedFields->setCurrentRow(std::clamp(select, 0, m_usedFields->count() - 1));
    m_edit->setEnabled(m_model.editEnabled());
    m_remove->setEnabled(m_model.editEnabled());
    m_removeAll->setEnabled(m_model.editEnabled());
    m_apply->setEnabled(m_model.applyEnabled());
}

void TFilterDlg::AddClick() {
    // A negative row means the model added nothing, so the list is left as it is.
    const int row = m_model.Add(m_allFields->currentRow());
    if (row >= 0)
        showUsed(row);
}

void TFilterDlg::EditClick() {
    const int row = m_usedFields->currentRow();
    // A row with no used field, such as -1 when nothing is selected, gives null, and the edit does
    // nothing.
    const FilterField* field = m_model.fieldOfUsed(row);
    if (!field)
        return;
    TFilterList& filter = m_model.filter();
    // The field dialog works on the condition stored at this row of the filter.
    TFieldFilterDlg dialog(*field, *filter.Condition(row), m_dateFormat, this);
    dialog.exec();
    // A date format chosen in the field dialog is kept even when no condition is set, and the
    // filter's reading switches to it.
    if (dialog.dateFormat() != m_dateFormat) {
        m_dateFormat = dialog.dateFormat();
        filter.setReading(FilterReading::current(m_dateFormat));
    }
    // The condition is replaced only when the field dialog reports one as set.
    if (dialog.conditionSet())
        filter.SetCondition(row, dialog.model().condition());
    showUsed(row);
}

void TFilterDlg::RemoveClick() {
    // The model's Remove returns the row to select next, and showUsed clamps it to the rows that
    // remain.
    showUsed(m_model.Remove(m_usedFields->currentRow()));
}

void TFilterDlg::RemoveAllClick() {
    m_model.RemoveAll();
    showUsed(0);
}

void TFilterDlg::LoadClick() {
    TFilterLoadDlg chooser(m_templates, this);
    // A template is loaded only when the chooser is accepted with a name. The list is rebuilt in
    // every case.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedName().isEmpty())
        loadFilterTemplate(m_templates, m_model.filter(), chooser.selectedName());
    showUsed(0);
}

void TFilterDlg::SaveClick() {
    // Saving a template leaves the filter unchanged, so the used list is not rebuilt.
    saveFilterTemplate(m_templates);
}

void TFilterDlg::ApplyClick() {
    // Apply is refused whenever the model does not allow it, and the outcome and the dialog stay
    // as they were.
    if (!m_model.applyEnabled())
        return;
    m_outcome = Outcome::Apply;
    // The base accept is called directly so that the override does not overwrite Outcome::Apply
    // with Outcome::Ok.
    QDialog::accept();
}

void TFilterDlg::accept() {
    m_outcome = Outcome::Ok;
    QDialog::accept();
}
