/*
 * Edits one cell of a RecordTableModel in a dialog of its own: a multi-line, picture or
 * single-line editor, chosen by the field's kind. The record is locked through beginEdit only when
 * its row can be changed and the field is not a calculated amount; the dialog is editable exactly
 * when that lock was taken. OK stores through the model; a refusal keeps the dialog open and asks
 * for the lock again. done saves the size and the wrap choice into one shared static for later
 * dialogs and releases any lock still held; the destructor releases it if done never ran.
 */
#include "_Fielded.h"

#include "PictureField.h"
#include "RecordTableModel.h"
#include "_imgdb.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FieldEditorState& fieldEditorState() {
    // A function-local static: created on the first call and shared by every dialog for the rest
    // of the run.
    static FieldEditorState state;
    return state;
}

TFieldDlg::TFieldDlg(RecordTableModel& model, int row, int column, QWidget* parent)
    : QDialog(parent), m_model(model), m_row(row), m_column(column) {
    setObjectName("FieldDlg");
    setWindowTitle(tr("Edit Field - ") + model.columnName(column));
    const FieldKind kind = model.field(column).kind;

    // The record stays locked while its value is being edited, as on the card.
    const RecordTableModel::RowAccess access = model.rowAccess(row);
    const bool changeable = access == RecordTableModel::RowAccess::ReadWrite ||
                            access == RecordTableModel::RowAccess::NewRecord;
    const bool total = kind == FieldKind::CalculatedAmount;
    // beginEdit is only reached when both earlier tests pass, so a read-only row or a total never
    // takes a lock; a failed beginEdit leaves the dialog read-only.
    m_locked = changeable && !total && model.beginEdit(row);
    m_editable = m_locked;

    auto* layout = new QVBoxLayout(this);
    // Used by the single-line editor; the memo and picture cases replace it, and a size saved by
    // an earlier dialog overrides all three.
    QSize size(440, 120);
    if (kind == FieldKind::MultiLineText) {
        m_memo = new QPlainTextEdit(this);
        m_memo->setObjectName("Memo");
        m_memo->setPlainText(model.editText(row, column));
        m_memo->setReadOnly(!m_editable);
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        layout->addWidget(m_memo, 1);
        m_autoWrap = new QCheckBox(tr("Auto-Wrap"), this);
        m_autoWrap->setChecked(fieldEditorState().autoWrap);
        connect(m_autoWrap, &QCheckBox::toggled, this, &TFieldDlg::applyWrap);
        applyWrap(m_autoWrap->isChecked());
        m_memo->setFocus();
        size = QSize(560, 380);
    } else if (kind == FieldKind::Picture) {
        m_picture = new TDbMultiImgControl(this);
        m_picture->setObjectName("Picture");
        // An unreadable picture is reported, and the dialog still opens.
        try {
            m_picture->loadFromField(model.pictureBytes(row, column));
        } catch (const PictureFieldError& error) {
            platform::error(tr("The picture of this record cannot be read: ") + error.what());
        }
        m_picture->setLocked(!m_editable);
        layout->addWidget(m_picture, 1);
        size = QSize(520, 440);
    } else {
        m_line = new QLineEdit(this);
        m_line->setObjectName("Line");
        m_line->setText(model.editText(row, column));
        m_line->setReadOnly(!m_editable);
        m_line->selectAll();
        layout->addWidget(m_line);
        layout->addStretch();
        m_line->setFocus();
    }

    m_status = new QLabel(this);
    m_status->setObjectName("Status");
    // The status line gives the reason the value cannot be changed: a fixed text for totals,
    // otherwise the model's text for the row's access.
    if (!m_editable)
        m_status->setText(total ? tr("A total follows the amounts it is made of.")
                                : RecordTableModel::accessText(access));

    m_ok = new QPushButton(tr("&OK"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    // In a memo Enter must insert a line break, so OK is the default button only for the line and
    // picture editors.
    m_ok->setDefault(!m_memo);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_ok->setEnabled(m_editable);
    connect(m_ok, &QPushButton::clicked, this, &TFieldDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TFieldDlg::reject);
    auto* buttons = new QHBoxLayout;
    if (m_autoWrap)
        buttons->addWidget(m_autoWrap);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    const FieldEditorState& state = fieldEditorState();
    resize(state.width > 0 && state.height > 0 ? QSize(state.width, state.height) : size);
}

TFieldDlg::~TFieldDlg() {
    // Covers a dialog destroyed without done running, so the record is not left locked.
    if (m_locked)
        m_model.endEdit();
}

void TFieldDlg::applyWrap(bool wrap) {
    // Wrapped lines need no horizontal scroll bar; unwrapped ones always show it.
    m_memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

bool TFieldDlg::storeValue() {
    if (m_picture) {
        // An empty optional means the picture was not changed: nothing is written, and OK closes
        // the dialog.
        const std::optional<QByteArray> picture = m_picture->valueToStore();
        if (!picture)
            return true; // unchanged
        return m_model.storePicture(m_row, m_column, *picture);
    }
    return m_model.storeText(m_row, m_column, m_memo ? m_memo->toPlainText() : m_line->text());
}

void TFieldDlg::accept() {
    if (!m_editable) {
        QDialog::reject();
        return;
    }
    if (!storeValue()) {
        // What was typed stays for the user to mend; the record keeps its lock again.
        m_locked = m_model.beginEdit(m_row);
        if (QWidget* editor = m_memo ? static_cast<QWidget*>(m_memo) : m_line)
            editor->setFocus();
        return;
    }
    // Cleared before QDialog::accept, which runs done, so done does not call endEdit for a record
    // whose value was just stored.
    m_locked = false;
    QDialog::accept();
}

void TFieldDlg::done(int result) {
    FieldEditorState& state = fieldEditorState();
    // The size is kept on every close, by OK or Cancel alike.
    state.width = width();
    state.height = height();
    if (m_autoWrap)
        state.autoWrap = m_autoWrap->isChecked();
    if (m_locked) {
        m_model.endEdit();
        m_locked = false;
    }
    QDialog::done(result);
}
