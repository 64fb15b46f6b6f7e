/*
 * Implements a table viewer dialog: a TDbGrid over a RecordTableModel, a row of drawn navigator
 * buttons and a status line. The dialog uses the store's browse cursor, opening it when it is
 * closed; if that fails there is no model, the grid stays empty and only Refresh is enabled. The
 * cell delegate pairs each editor it creates with the model's beginEdit and endEdit, and hands
 * values the model refuses back to the grid, whose closeEditor reopens the cell for retyping.
 * Buttons and shortcuts all go through navigate, and the status and button states are recomputed
 * by updateState. Closing first commits the editor and posts a new row, then deletes the model and
 * reopens the browse cursor.
 */
#include "_Dbedit.h"

#include "RecordStore.h"
#include "TemplateLayout.h"
#include "_Fielded.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidestTextColumn = 30; // characters; wider columns can be widened by hand
constexpr int kBlockColumn = 12;      // memos and pictures show a line or a marker
constexpr int kDateColumn = 10;
// Icons are drawn in a 16 by 16 box of device-independent pixels; all coordinates in navigatorIcon
// refer to it.
constexpr int kIconSize = 16;

// A cell editor that holds the record's lock while it is open. A value the model refuses is
// typed again into the editor that opens in its place, so nothing the user typed is lost.
class RecordCellDelegate : public QStyledItemDelegate {
public:
    // Parented to the view, the delegate is deleted with the grid.
    RecordCellDelegate(RecordTableModel& model, TDbGrid& view)
        : QStyledItemDelegate(&view), m_model(model), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // When the model will not begin editing the row, no editor opens and any remembered
        // refused text is dropped, so it cannot land in a later editor.
        if (!m_model.beginEdit(index.row())) {
            m_refused.reset();
            return nullptr;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // A refused value is typed back once, only into a line edit on the same cell; after that
        // the model's value is shown again.
        if (line && m_refused && m_refused->index == index) {
            line->setText(m_refused->text);
            m_refused.reset();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // A stored value ends here; on refusal the cell and text are remembered for the editor
        // that opens in its place, and the grid is told.
        if (model->setData(index, line->text()))
            return;
        m_refused = Refused{index, line->text()};
        m_view.noteRefusal(index);
    }

    // endEdit follows every destroyed editor, so the row taken in createEditor is released however
    // the editing ended.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::destroyEditor(editor, index);
        m_model.endEdit();
    }

private:
    struct Refused {
        QPersistentModelIndex index;
        QString text;
    };
    RecordTableModel& m_model;
    TDbGrid& m_view;
    // Mutable because the delegate's overrides are const.
    mutable std::optional<Refused> m_refused;
};

// The navigator's symbols, drawn in the button text's colour.
QIcon navigatorIcon(TDbEditDlg::NavigatorButton button, const QColor& color) {
    // The pixmap has the application's device pixel ratio, so the icon stays sharp on scaled
    // screens.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(kIconSize, kIconSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    // The tip sits at mid-height (y 8) and the base is a vertical edge at x = back: a tip left of
    // the base points left, as Prior's 4 and 11, and a tip right of it points right.
    const auto triangle = [&](qreal tip, qreal back) {
        painter.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(back, 3.5), QPointF(back, 12.5)}));
    };
    switch (button) {
    case TDbEditDlg::First:
        painter.drawLine(QPointF(3.5, 3), QPointF(3.5, 13));
        triangle(5.5, 12.5);
        break;
    case TDbEditDlg::Prior:
        triangle(4, 11);
        break;
    case TDbEditDlg::Next:
        triangle(12, 5);
        break;
    case TDbEditDlg::Last:
        painter.drawLine(QPointF(12.5, 3), QPointF(12.5, 13));
        triangle(10.5, 3.5);
        break;
    case TDbEditDlg::Insert:
        painter.drawLine(QPointF(8, 3), QPointF(8, 13));
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case TDbEditDlg::Delete:
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case TDbEditDlg::Edit:
        painter.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(3.5, 12), QPointF(12.5, 12)}));
        break;
    case TDbEditDlg::Post:
        // The check mark is an open line, so the fill is switched off for it.
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case TDbEditDlg::Cancel:
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TDbEditDlg::Refresh: {
        painter.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 60° and runs 290°, leaving a gap
        // at the top right where the arrowhead is drawn.
        painter.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 290 * 16);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(14, 3.5), QPointF(9.5, 6.5)}));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

TDbGrid::TDbGrid(QWidget* parent) : QTableView(parent) {
    setObjectName("DBGrid1");
    setToolTip(tr("Double Click to Edit Selected Field"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is not an edit trigger here; mouseDoubleClickEvent turns it into
    // fieldEditorRequested.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Rows keep a fixed height of the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(true);
}

// True when no editor is open, or when its value was stored and the editor is gone; false when the
// model refused the value or an editor is still open. m_refused is cleared first so only a refusal
// during this commit counts, and the QPointer notices an editor destroyed during commitData.
bool TDbGrid::commitEditor() {
    if (!isEditing())
        return true;
    m_refused = false;
    const QPointer<QWidget> editor = indexWidget(currentIndex());
    if (editor) {
        commitData(editor);
        // A stored value may have reset the model, which closed the editor already.
        if (editor && isEditing() && indexWidget(currentIndex()) == editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return !m_refused && !isEditing();
}

// RevertModelCache drops the typed value; while a refused cell waits to be retyped, closeEditor
// below reopens it whatever the hint.
void TDbGrid::cancelEditor() {
    if (!isEditing())
        return;
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TDbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // m_retype is cleared before closing and reopening, so the nested closeEditor and edit calls
    // take the plain path and cannot loop.
    if (!m_retype.isValid()) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The refused cell keeps the focus, whichever key ended its editing.
    const QModelIndex retype = m_retype;
    m_retype = QPersistentModelIndex();
    // NoHint keeps Tab or Enter from moving the current cell away from the refused one.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    setCurrentIndex(retype);
    edit(retype);
    // The refusal's message box had the keyboard; it comes back to the cell.
    activateWindow();
}

// Only a left double click on a cell asks for the field editor; anything else keeps QTableView's
// handling.
void TDbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        setCurrentIndex(index);
        emit fieldEditorRequested(index);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

TDbEditDlg::TDbEditDlg(store::RecordStore& store, QList<TableField> fields, bool readOnly,
                       QWidget* parent)
    : QDialog(parent), m_store(store), m_grid(new TDbGrid(this)),
      m_close(new QPushButton(tr("&Close"), this)), m_status(new QLabel(this)) {
    setObjectName("DbEditDlg");
    setWindowTitle(readOnly ? tr("Table Viewer - Read Only Mode") : tr("Table Viewer"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // The field editor runs modally by default; DBGrid1DblClick always goes through this member.
    m_runFieldEditor = [](TFieldDlg& editor) { editor.exec(); };

    dbase::Cursor& browse = m_store.browse();
    // When the cursor cannot be opened the error is shown and the dialog still opens, without a
    // model.
    if (!browse.isOpen()) {
        try {
            browse.open(dbase::OpenMode::Shared);
        } catch (const dbase::DbError&) {
            platform::error("Database could not be open!");
        }
    }
    if (browse.isOpen()) {
        m_model = new RecordTableModel(m_store, std::move(fields), store::kFirstUserColumn, this);
        m_model->setReadOnly(readOnly);
        m_grid->setModel(m_model);
        m_grid->setItemDelegate(new RecordCellDelegate(*m_model, *m_grid));
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TDbEditDlg::currentRowChanged);
        connect(m_model, &RecordTableModel::recordStored, this, &TDbEditDlg::showRow);
        connect(m_model, &RecordTableModel::modelReset, this, &TDbEditDlg::updateState);
        connect(m_model, &RecordTableModel::rowsInserted, this, &TDbEditDlg::updateState);
        connect(m_model, &RecordTableModel::rowsRemoved, this, &TDbEditDlg::updateState);
        // Queued, so the message box opens after the model has finished its current reading.
        connect(
            m_model, &RecordTableModel::readFailed, this,
            [](const QString& message) {
                platform::error("Some records could not be read!\r" + message);
            },
            Qt::QueuedConnection);
        connect(m_grid, &TDbGrid::fieldEditorRequested, this, &TDbEditDlg::DBGrid1DblClick);
    }
    if (readOnly) {
        // Read-only mode opens no inline editor and greys the grid; double clicks still reach
        // DBGrid1DblClick.
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QPalette silver = m_grid->palette();
        silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        silver.setColor(QPalette::AlternateBase, QColor(0xB8, 0xB8, 0xB8));
        m_grid->setPalette(silver);
    }
    sizeColumns();

    auto* help = new QPushButton(tr("&Help"), this);
    connect(help, &QPushButton::clicked, this, [] { platform::help().showTopic(kHelpTopic); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    m_close->setAutoDefault(false);
    help->setAutoDefault(false);
    m_status->setObjectName("Status");
    // Sized for the longest status text expected, so the bottom row does not jump as the text
    // changes.
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(
        "Record 0,000,000 of 0,000,000  -  Read Only Access - Record In Use"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(createNavigator(readOnly));
    bottom->addSpacing(12);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_close);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), m_grid);
    connect(insert, &QShortcut::activated, this, [this] { navigate(Insert); });
    // Ins and Ctrl+Del call navigate directly, whatever the enabled state of the matching buttons.
    auto* remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), m_grid);
    connect(remove, &QShortcut::activated, this, [this] { navigate(Delete); });

    resize(900, 600);
    // Selecting the first cell gives the status line a record to show from the start.
    if (m_model && m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    updateState();
}

TDbEditDlg::~TDbEditDlg() = default;

// Buttons are stored in m_navigator by their id, which updateState and navigate use to reach them.
QWidget* TDbEditDlg::createNavigator(bool readOnly) {
    struct Button {
        NavigatorButton id;
        const char* name;
        const char* hint;
    };
    const std::array<Button, kNavigatorButtons> buttons{{
        {First, "First", "First record"},
        {Prior, "Prior", "Prior record"},
        {Next, "Next", "Next record"},
        {Last, "Last", "Last record"},
        {Insert, "Insert", "Insert record [Ins]"},
        {Delete, "Delete", "Delete record [Ctrl+Del]"},
        {Edit, "Edit", "Edit record [F2]"},
        {Post, "Post", "Post edit"},
        {Cancel, "Cancel", "Cancel edit"},
        {Refresh, "Refresh", "Refresh data"},
    }};
    auto* navigator = new QWidget(this);
    navigator->setObjectName("DBNavigator1");
    auto* layout = new QHBoxLayout(navigator);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const Button& each : buttons) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(each.name);
        button->setIcon(navigatorIcon(each.id, ink));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolTip(tr(each.hint));
        button->setAutoRaise(false);
        // Without focus, clicking a button leaves the keyboard, and any open cell editor, with the
        // grid.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(30, 26);
        connect(button, &QToolButton::clicked, this, [this, id = each.id] { navigate(id); });
        layout->addWidget(button);
        m_navigator.at(each.id) = button;
        // Read-only mode keeps only the moves and Refresh.
        const bool changes = each.id == Insert || each.id == Delete || each.id == Edit ||
                             each.id == Post || each.id == Cancel;
        button->setVisible(!(readOnly && changes));
    }
    return navigator;
}

// Width = average character width × characters + 12, at least the header text + 20, at most half
// the available screen width (640 without a screen). A text field 50 characters wide counts as 30;
// at 7 pixels that gives 222, above a "Name" header of about 50, so the column is 222 wide.
void TDbEditDlg::sizeColumns() {
    if (!m_model)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = screen ? screen->availableGeometry().width() / 2 : 640;
    const QFontMetrics metrics = m_grid->fontMetrics();
    const QFontMetrics headerMetrics = m_grid->horizontalHeader()->fontMetrics();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const FieldKind kind = m_model->field(column).kind;
        int characters = 0;
        if (kind == FieldKind::MultiLineText || kind == FieldKind::Picture)
            characters = kBlockColumn;
        else if (kind == FieldKind::Date)
            characters = kDateColumn;
        else if (kind == FieldKind::Amount || kind == FieldKind::CalculatedAmount)
            characters = 14;
        else
            characters = std::min(kWidestTextColumn, std::max(4, m_model->textWidth(column)));
        const int text = metrics.averageCharWidth() * characters + 12;
        const int title = headerMetrics.horizontalAdvance(m_model->columnName(column)) + 20;
        m_grid->setColumnWidth(column, std::min(halfScreen, std::max(text, title)));
    }
}

// Queued, so the new row is posted after the current-change handling has returned.
void TDbEditDlg::currentRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Leaving the row being added stores it, as leaving the card's new record does.
    if (m_model && previous.isValid() && previous.row() == m_model->newRow() &&
        current.row() != previous.row())
        QMetaObject::invokeMethod(
            this, [this] { m_model->postNewRow(); }, Qt::QueuedConnection);
    updateState();
}

// The row is cut to the last one and the current column kept (0 when there is none); nothing
// happens on an empty model.
void TDbEditDlg::showRow(int row) {
    if (!m_model || m_model->rowCount() == 0)
        return;
    const int column = std::max(0, m_grid->currentIndex().column());
    const QModelIndex index = m_model->index(std::min(row, m_model->rowCount() - 1), column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TDbEditDlg::updateState() {
    // Without a model only Refresh is enabled, and the status is empty.
    if (!m_model) {
        for (QAbstractButton* button : m_navigator)
            button->setEnabled(button == m_navigator.at(Refresh));
        m_status->clear();
        return;
    }
    const int rows = m_model->rowCount();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    // pending covers both an unposted new row and an open cell editor; Post and Cancel follow it.
    const bool pending = m_model->newRow() >= 0 || m_grid->isEditing();
    const bool onRecord = row >= 0 && row < rows && row != m_model->newRow();
    m_navigator.at(First)->setEnabled(row > 0);
    m_navigator.at(Prior)->setEnabled(row > 0);
    m_navigator.at(Next)->setEnabled(row >= 0 && row < rows - 1);
    // Unlike Next, Last stays enabled with no current row (row −1), as long as there is any row.
    m_navigator.at(Last)->setEnabled(row < rows - 1);
    m_navigator.at(Insert)->setEnabled(!m_model->readOnly() && m_model->newRow() < 0);
    m_navigator.at(Delete)->setEnabled(!m_model->readOnly() && (onRecord || pending));
    m_navigator.at(Edit)->setEnabled(!m_model->readOnly() && row >= 0);
    m_navigator.at(Post)->setEnabled(pending);
    m_navigator.at(Cancel)->setEnabled(pending);

    if (row < 0) {
        m_status->setText(rows == 0 ? tr("No records") : QString());
        return;
    }
    const QLocale locale;
    // The added row is not counted: with 11 rows, the last being new, row 2 shows "Record 3 of
    // 10". On the new row only the access text is shown.
    const QString where = row == m_model->newRow()
                              ? QString()
                              : tr("Record %1 of %2")
                                    .arg(locale.toString(row + 1),
                                         locale.toString(m_model->newRow() < 0 ? rows : rows - 1));
    const QString access = RecordTableModel::accessText(m_model->rowAccess(row));
    m_status->setText(where.isEmpty() ? access : where + "  -  " + access);
}

void TDbEditDlg::navigate(NavigatorButton button) {
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    const QModelIndex current = m_grid->currentIndex();
    // Any target row is clamped into range; with no rows nothing moves.
    const auto go = [&](int row) {
        if (rows > 0)
            showRow(std::clamp(row, 0, rows - 1));
    };
    switch (button) {
    case First:
        go(0);
        break;
    case Prior:
        go(current.row() - 1);
        break;
    case Next:
        go(current.row() + 1);
        break;
    case Last:
        go(rows - 1);
        break;
    case Insert:
        // An open editor is committed first; a refused value keeps the user in its cell and no row
        // is added.
        if (!m_grid->commitEditor())
            return;
        // A new record starts at its first field.
        if (m_model->insertNewRow()) {
            const QModelIndex start = m_model->index(m_model->newRow(), 0);
            m_grid->setCurrentIndex(start);
            m_grid->scrollTo(start);
            m_grid->edit(start);
        }
        break;
    case Delete:
        // A new row is dropped without asking; a stored record needs confirmation.
        if (current.row() == m_model->newRow()) {
            m_grid->cancelEditor();
            m_model->cancelNewRow();
        } else if (current.isValid() && platform::confirm(tr("Delete record?"))) {
            m_grid->cancelEditor();
            const int row = current.row();
            // After a delete, going to the same index lands on the record that moved into its
            // place, or on the last one.
            if (m_model->deleteRecord(row))
                go(row);
        }
        break;
    case Edit:
        if (current.isValid())
            m_grid->edit(current);
        break;
    case Post:
        if (m_grid->commitEditor())
            m_model->postNewRow();
        break;
    case Cancel:
        m_grid->cancelEditor();
        m_model->cancelNewRow();
        break;
    case Refresh: {
        // Editing and any new row are dropped, then the same row index is shown again after the
        // model reloads.
        const platform::WaitCursor wait;
        m_grid->cancelEditor();
        m_model->cancelNewRow();
        const int row = std::max(0, current.row());
        m_model->refresh();
        go(row);
        break;
    }
    }
    updateState();
}

void TDbEditDlg::DBGrid1DblClick(const QModelIndex& index) {
    // An open cell editor is committed first; a refusal keeps the user in that cell instead of
    // opening the field editor.
    if (!m_model || !index.isValid() || !m_grid->commitEditor())
        return;
    // A picture gets the screen to itself while it is being edited.
    const bool picture = m_model->field(index.column()).kind == FieldKind::Picture;
    // Changes are stored by the field editor through the model; afterwards updateState refreshes
    // the buttons and status.
    TFieldDlg editor(*m_model, index.row(), index.column(), this);
    if (picture)
        hide();
    m_runFieldEditor(editor);
    if (picture)
        show();
    updateState();
}

bool TDbEditDlg::leaveEditing() {
    if (!m_model)
        return true;
    // Both steps must succeed: a refused value or a new row that cannot be posted keeps the dialog
    // where it is.
    return m_grid->commitEditor() && m_model->postNewRow();
}

void TDbEditDlg::done(int result) {
    // Closing stores what is being typed, as leaving the row would.
    if (!leaveEditing())
        return;
    if (m_model) {
        // The grid lets go of the model before it is deleted, so the view never refers to a
        // deleted model.
        m_grid->setModel(nullptr);
        delete m_model;
        m_model = nullptr;
    }
    // The window takes the browse cursor back in a fresh state; it sets its own range.
    try {
        m_store.browse().close();
        m_store.browse().open(dbase::OpenMode::Shared);
    } catch (const dbase::DbError&) {
        // The window opens it again when it returns, and reports when that fails.
    }
    QDialog::done(result);
}
