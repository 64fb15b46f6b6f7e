/*
 * Builds the Summary dialog. Two field lists choose the grouping field and the numeric field, a
 * grid shows the groups through SummaryTableModel, and SummaryTotalsBar keeps the totals lined up
 * under the grid's count and sum columns. Each user action first changes SummaryDialogModel (a
 * field choice or a sort), then showGroups redraws the grid, totals, sort indicator and radio
 * buttons from the model's state, so the widgets hold no sort of their own. Print and Graph refuse
 * an empty list, and each can be replaced by a function set from outside in place of the real
 * print dialog or chart window.
 */
#include "_summar1.h"

#include "PrintOutput.h"
#include "SummaryTableModel.h"
#include "_chart.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace summary {

// The totals under the grid, each under its column.
class SummaryTotalsBar : public QWidget {
public:
    // Labels are bold and right-aligned. The bar re-places them whenever a header section is
    // resized, the header's geometry changes or the grid scrolls sideways, so each label stays
    // under its column.
    SummaryTotalsBar(QTableView* grid, QWidget* parent)
        : QWidget(parent), m_grid(grid), m_caption(new QLabel(tr("Total :"), this)),
          m_count(new QLabel(this)), m_sum(new QLabel(this)) {
        for (QLabel* label : {m_caption, m_count, m_sum}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        m_count->setObjectName("TotalCount");
        m_sum->setObjectName("TotalSum");
        // Eight pixels more than one text line, so the bold labels are not clipped.
        setMinimumHeight(fontMetrics().height() + 8);
        QHeaderView* header = grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &SummaryTotalsBar::place);
        connect(header, &QHeaderView::geometriesChanged, this, &SummaryTotalsBar::place);
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &SummaryTotalsBar::place);
    }

    QLabel* countLabel() const { return m_count; }
    QLabel* sumLabel() const { return m_sum; }

    // An empty count hides the "Total :" caption, so with no group chosen the bar shows nothing.
    void show(const QString& count, const QString& sum) {
        m_count->setText(count);
        m_sum->setText(sum);
        m_caption->setVisible(!count.isEmpty());
        place();
    }

    // The caption goes under column 0, the count under 1 and the sum under 2; column 3 has no
    // total. sectionViewportPosition already accounts for horizontal scrolling. Example: grid and
    // bar both at x 10, frame width 1, column 1 at viewport position 200 with width 90 gives a
    // count label at x 201, 86 wide.
    void place() {
        const QHeaderView* header = m_grid->horizontalHeader();
        // The grid's cells start inside its frame.
        const int origin = m_grid->x() - x() + m_grid->frameWidth();
        const auto cell = [&](QLabel* label, int column) {
            label->setGeometry(origin + header->sectionViewportPosition(column), 0,
                               header->sectionSize(column) - kPadding, height());
        };
        cell(m_caption, 0);
        cell(m_count, 1);
        cell(m_sum, 2);
    }

protected:
    // The labels take the bar's height, so they are placed again after each resize.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // Keeps right-aligned text clear of the next column's start.
    static constexpr int kPadding = 4;
    QTableView* m_grid;
    QLabel* m_caption;
    QLabel* m_count;
    QLabel* m_sum;
};

namespace {

// Maps a radio-button index or a header section to its column. The buttons are made in this same
// order, and sortButton and showGroups index the buttons by the column's integer value, so the two
// orders must agree.
constexpr SummaryColumn kColumns[] = {SummaryColumn::Name, SummaryColumn::Count, SummaryColumn::Sum,
                                      SummaryColumn::Share};

// The order a column gets on its first click: names A to Z, counts, sums and shares largest first.
Qt::SortOrder firstOrderOf(SummaryColumn column) {
    return column == SummaryColumn::Name ? Qt::AscendingOrder : Qt::DescendingOrder;
}

// Items are added in the order of the fields, so a combo index is the field index passed to the
// model.
QComboBox* fieldList(const QList<SummaryField>& fields, QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (const SummaryField& field : fields)
        list->addItem(field.caption);
    list->setMaxVisibleItems(12);
    // Without this, styles that pop the list up as a menu show every row at once.
    list->setStyleSheet("combobox-popup: 0;");
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(16);
    return list;
}

// Qt messages here use "\r" as the line break; the error text is decoded from the local 8-bit
// encoding.
void showDbError(const dbase::DbError& error) {
    platform::error(QCoreApplication::translate("summary", "The records could not be read:\r%1")
                        .arg(QString::fromLocal8Bit(error.what())));
}

} // namespace

// Members are initialised in declaration order. That order puts m_model, which takes the database,
// before the table model and field lists that read it, and m_grid before the totals bar that
// connects to the grid's header.
TSummaryDlg::TSummaryDlg(SummaryDatabase database, reportengine::OutputChooser& chooser,
                         QWidget* parent)
    : QDialog(parent), m_model(std::move(database)), m_chooser(chooser), m_printRun(this, chooser),
      m_table(new SummaryTableModel(m_model, this)),
      m_groupFields(fieldList(m_model.groupFields(), this)),
      m_numericLabel(new QLabel(tr("N&umeric Field:"), this)),
      m_numericFields(fieldList(m_model.numericFields(), this)), m_grid(new QTableView(this)),
      m_totals(new SummaryTotalsBar(m_grid, this)), m_print(new QPushButton(tr("&Print"), this)),
      m_graph(new QPushButton(tr("&Graph"), this)), m_close(new QPushButton(tr("&Close"), this)) {
    setObjectName("SummaryDlg");
    setWindowTitle(tr("Summary"));
    // Drops the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // No field is selected at first, so the placeholder shows until the user chooses a grouping.
    m_groupFields->setCurrentIndex(-1);
    m_groupFields->setPlaceholderText(tr("(choose a field)"));
    auto* groupLabel = new QLabel(tr("Summary &By:"), this);
    groupLabel->setBuddy(m_groupFields);
    m_numericLabel->setBuddy(m_numericFields);

    auto* sortBox = new QGroupBox(tr("Sort By"), this);
    auto* sortLayout = new QHBoxLayout(sortBox);
    for (const QString& text : {tr("&Name"), tr("C&ount"), tr("&Value"), tr("S&hare")}) {
        auto* button = new QRadioButton(text, sortBox);
        sortLayout->addWidget(button);
        m_sortButtons << button;
    }
    m_sortButtons.first()->setChecked(true);

    m_grid->setModel(m_table);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_grid->setWordWrap(false);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // A starting state only; showGroups sets the indicator and the button from the model.
    header->setSortIndicator(0, Qt::AscendingOrder);
    // The Name column takes the spare width; the others are sized to sample texts as wide as their
    // widest expected values.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics = fontMetrics();
    header->resizeSection(1, metrics.horizontalAdvance("  Count 9999999 "));
    header->resizeSection(2, metrics.horizontalAdvance("  -99999999999.99 "));
    header->resizeSection(3, metrics.horizontalAdvance("  -100.0 "));

    auto* fields = new QGridLayout;
    fields->addWidget(groupLabel, 0, 0);
    fields->addWidget(m_groupFields, 0, 1);
    fields->addWidget(m_numericLabel, 1, 0);
    fields->addWidget(m_numericFields, 1, 1);
    // The empty third column takes the stretch, so the field lists keep their own width.
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_graph);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(sortBox);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_totals);
    layout->addLayout(buttons);
    resize(640, 520);

    // activated fires only on a user choice, not on setCurrentIndex, so showNumericChoice does not
    // call back into these handlers.
    connect(m_groupFields, &QComboBox::activated, this, &TSummaryDlg::groupFieldChosen);
    connect(m_numericFields, &QComboBox::activated, this, &TSummaryDlg::numericFieldChosen);
    // A radio button always sorts its column in that column's first order; only a header click
    // turns the order round.
    for (int i = 0; i < m_sortButtons.size(); ++i)
        connect(m_sortButtons[i], &QRadioButton::clicked, this,
                [this, i] { sortTo(kColumns[i], firstOrderOf(kColumns[i])); });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { sortByColumn(kColumns[section]); });
    connect(m_print, &QPushButton::clicked, this, &TSummaryDlg::print);
    connect(m_graph, &QPushButton::clicked, this, &TSummaryDlg::graph);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Shows the model's starting state before the dialog opens.
    showNumericChoice();
    showGroups();
}

TSummaryDlg::~TSummaryDlg() = default;

QRadioButton* TSummaryDlg::sortButton(SummaryColumn column) const {
    return m_sortButtons.at(static_cast<int>(column));
}

QLabel* TSummaryDlg::totalCountLabel() const {
    return m_totals->countLabel();
}

QLabel* TSummaryDlg::totalSumLabel() const {
    return m_totals->sumLabel();
}

void TSummaryDlg::showNumericChoice() {
    m_numericLabel->setVisible(m_model.numericChoiceShown());
    m_numericFields->setVisible(m_model.numericChoiceShown());
    m_numericFields->setCurrentIndex(m_model.numericChoice());
}

// Refreshes the table first. Totals appear only once a grouping field is chosen, that is, once
// groupChoice is 0 or more.
void TSummaryDlg::showGroups() {
    m_table->refresh();
    const SummaryGroups& groups = m_model.groups();
    const bool chosen = m_model.groupChoice() >= 0;
    m_totals->show(chosen ? countText(groups.totalCount()) : QString(),
                   chosen ? sumText(groups.totalSum()) : QString());
    const int section = static_cast<int>(m_model.sortColumn());
    // Header signals are blocked while the indicator is set from the model, so the header's
    // listeners do not take this update as a user action.
    const QSignalBlocker block(m_grid->horizontalHeader());
    m_grid->horizontalHeader()->setSortIndicator(section, m_model.sortOrder());
    // The radio buttons share one group box, so checking one unchecks the button checked before.
    m_sortButtons.at(section)->setChecked(true);
}

// The wait cursor ends with the try block, before any error message. showGroups still runs after a
// failure, so the grid shows whatever the model holds.
void TSummaryDlg::groupFieldChosen(int choice) {
    try {
        const platform::WaitCursor wait;
        m_model.chooseGroupField(choice);
    } catch (const dbase::DbError& error) {
        showDbError(error);
    }
    showGroups();
}

void TSummaryDlg::numericFieldChosen(int choice) {
    try {
        const platform::WaitCursor wait;
        m_model.chooseNumericField(choice);
    } catch (const dbase::DbError& error) {
        showDbError(error);
    }
    // A new numeric field can change whether the choice is shown and which item is current.
    showNumericChoice();
    showGroups();
}

void TSummaryDlg::sortTo(SummaryColumn column, Qt::SortOrder order) {
    m_model.sortBy(column, order);
    showGroups();
}

// Example: sorted by Count descending, a Count click sorts it ascending; a Name click then sorts
// by Name ascending.
void TSummaryDlg::sortByColumn(SummaryColumn column) {
    if (column == m_model.sortColumn())
        sortTo(column, m_model.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                 : Qt::AscendingOrder);
    else
        sortTo(column, firstOrderOf(column));
}

bool TSummaryDlg::listReady() const {
    if (!m_model.listEmpty())
        return true;
    platform::information(
        tr("List Empty!\rYou have to select the field from Summary By list first."));
    return false;
}

// A set asker replaces the print dialog. An empty result, from a cancel or from the asker, prints
// nothing.
void TSummaryDlg::print() {
    if (!listReady())
        return;
    std::optional<SummaryDestination> destination;
    if (m_askDestination) {
        destination = m_askDestination();
    } else {
        // The printer-setup button is shown only when the chooser is a DialogOutputChooser, which
        // can select a printer for the summary page setup.
        auto* dialogChooser = dynamic_cast<reportengine::DialogOutputChooser*>(&m_chooser);
        SummaryPrintDialog dialog(
            [this, dialogChooser] {
                if (dialogChooser)
                    dialogChooser->selectPrinter(summaryPageSetup());
            },
            this);
        dialog.printerSetupButton()->setVisible(dialogChooser != nullptr);
        if (dialog.exec() == QDialog::Accepted)
            destination = dialog.destination();
    }
    if (destination)
        m_printRun.run(*destination, m_model.printout());
}

// The title is built from the grouping field's caption. A set opener replaces the modal chart
// window.
void TSummaryDlg::graph() {
    if (!listReady())
        return;
    const QString title = summaryTitle(m_model.groupCaption());
    if (m_openGraph) {
        m_openGraph(title, m_model.groups());
        return;
    }
    TChartForm form(title, m_model.groups(), m_chooser, this);
    form.exec();
}

// The chooser is declared before the dialog, so it outlives the dialog that keeps a reference to
// it.
void openSummary(SummaryDatabase database, QWidget* parent) {
    reportengine::DialogOutputChooser chooser(parent);
    TSummaryDlg dialog(std::move(database), chooser, parent);
    dialog.exec();
}

} // namespace summary
