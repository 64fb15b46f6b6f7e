/*
 * Builds one context menu that serves line edits, editable combo boxes and plain-text editors. The
 * constructor creates every action once. popUpFor records the target editor, shows, hides, enables
 * or checks the actions to fit that editor's current state, and then pops the menu up. Each
 * command slot later acts on that remembered editor through onEditor, which chooses the plain-text
 * or line form of the command when it runs. Load and Save replace or write a plain-text editor's
 * whole text; loaded files are read as UTF-8, or as Windows-1252 when they are not valid UTF-8.
 */
#include "_EMenu.h"

#include "StandardEditors.h"
#include "_Lookup.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringDecoder>
#include <functional>

namespace {

constexpr int kEditorHelpTopic = 36;

// Gives the line edit inside a combo box, the widget itself when it is a line edit, and null for
// any other widget.
QLineEdit* lineOf(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

// A text file from this desktop (UTF-8) or from a Windows program (Windows-1252).
QString decodeText(const QByteArray& bytes) {
    // The whole file is decoded as UTF-8 first; if any byte sequence is invalid, the whole file is
    // decoded again as Windows-1252, so one text never mixes the two. An empty file decodes
    // without error to an empty string.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return platform::cp1252::toUnicode(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

TEditMenu::TEditMenu(Kind kind, QWidget* parent) : QMenu(parent), m_kind(kind) {
    // Undo and its separator are kept so popUpFor can hide both on List menus; Load and Save are
    // collected so they show only for plain-text editors.
    m_undo = add(tr("&Undo"), &TEditMenu::undo);
    m_undoSeparator = addSeparator();
    m_cut = add(tr("Cu&t"), &TEditMenu::cut);
    m_copy = add(tr("&Copy"), &TEditMenu::copy);
    add(tr("&Paste"), &TEditMenu::paste);
    m_delete = add(tr("&Delete"), &TEditMenu::remove);
    addSeparator();
    m_selectAll = add(tr("Select &All"), &TEditMenu::selectAll);
    m_fileItems << addSeparator() << add(tr("&Load"), &TEditMenu::loadText)
                << add(tr("&Save"), &TEditMenu::saveText);
    addSeparator();
    addAction(tr("&Font..."), this, [this] { emit fontRequested(m_editor); });
    addAction(tr("C&olor..."), this, [this] { emit colorRequested(m_editor); });
    if (kind == Kind::List) {
        addAction(tr("&Edit List..."), this, [this] { emit editListRequested(m_editor); });
        // The Auto-Fill setting belongs to TLookup, not to the menu; popUpFor reads it again on
        // each showing, so the check mark follows changes made elsewhere.
        m_autoFill = addAction(tr("Auto-F&ill"), this, [] { TLookup::toggleAutoFill(); });
        m_autoFill->setCheckable(true);
    }
    addSeparator();
    addAction(tr("&Help"), this, [] { platform::help().showTopic(kEditorHelpTopic); });
}

QAction* TEditMenu::add(const QString& text, void (TEditMenu::*slot)()) {
    return addAction(text, this, slot);
}

void TEditMenu::popUpFor(QWidget* editor, const QPoint& globalPosition) {
    m_editor = editor;
    editor->setFocus(Qt::PopupFocusReason);
    auto* memo = qobject_cast<QPlainTextEdit*>(editor);
    QLineEdit* line = lineOf(editor);
    // For a widget that is neither a plain-text editor nor a line: selection and undo are false
    // and the widget counts as empty, so every command but Paste is disabled.
    const bool selection =
        memo ? memo->textCursor().hasSelection() : line && line->hasSelectedText();
    const bool empty = memo ? memo->toPlainText().isEmpty() : !line || line->text().isEmpty();
    const bool canUndo =
        memo ? memo->document()->isUndoAvailable() : line && line->isUndoAvailable();
    const bool list = m_kind == Kind::List;
    m_undo->setVisible(!list);
    m_undoSeparator->setVisible(!list);
    m_undo->setEnabled(canUndo);
    m_cut->setEnabled(selection);
    m_copy->setEnabled(selection);
    m_delete->setEnabled(selection);
    // Select All is offered only when there is text and nothing is selected yet; "abc" with "b"
    // selected disables it.
    m_selectAll->setEnabled(!selection && !empty);
    for (QAction* item : m_fileItems)
        item->setVisible(memo != nullptr);
    if (m_autoFill)
        m_autoFill->setChecked(TLookup::autoFill());
    popup(globalPosition);
}

template <typename MemoCommand, typename LineCommand>
void TEditMenu::onEditor(MemoCommand memoCommand, LineCommand lineCommand) {
    // When the remembered editor is null or of another kind, the command does nothing.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_editor))
        memoCommand(memo);
    else if (QLineEdit* line = lineOf(m_editor))
        lineCommand(line);
}

void TEditMenu::undo() {
    onEditor(std::mem_fn(&QPlainTextEdit::undo), std::mem_fn(&QLineEdit::undo));
}

void TEditMenu::cut() {
    onEditor(std::mem_fn(&QPlainTextEdit::cut), std::mem_fn(&QLineEdit::cut));
}

void TEditMenu::copy() {
    onEditor(std::mem_fn(&QPlainTextEdit::copy), std::mem_fn(&QLineEdit::copy));
}

void TEditMenu::paste() {
    onEditor(std::mem_fn(&QPlainTextEdit::paste), std::mem_fn(&QLineEdit::paste));
}

void TEditMenu::remove() {
    // A text cursor edits the document it belongs to, so removing through the returned copy still
    // deletes the selection.
    onEditor([](QPlainTextEdit* memo) { memo->textCursor().removeSelectedText(); },
             std::mem_fn(&QLineEdit::del));
}

void TEditMenu::selectAll() {
    onEditor(std::mem_fn(&QPlainTextEdit::selectAll), std::mem_fn(&QLineEdit::selectAll));
}

void TEditMenu::loadText() {
    auto* memo = qobject_cast<QPlainTextEdit*>(m_editor);
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load"), {}, tr("Text files (*.txt)"));
    if (!memo || path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened is reported, and the editor keeps its text.
    if (!file.open(QIODevice::ReadOnly)) {
        platform::error(tr("Cannot read the file %1.").arg(path));
        return;
    }
    // Windows line ends are folded to "\n" after decoding, so the editor shows no stray carriage
    // returns.
    memo->setPlainText(decodeText(file.readAll()).replace("\r\n", "\n"));
}

void TEditMenu::saveText() {
    auto* memo = qobject_cast<QPlainTextEdit*>(m_editor);
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save"), {}, tr("Text files (*.txt)"));
    if (!memo || path.isEmpty())
        return;
    QFile file(path);
    // The text is always written as UTF-8 with "\n" line ends, replacing any earlier file content;
    // a failure to open or to write gives the same message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(memo->toPlainText().toUtf8()) < 0)
        platform::error(tr("Cannot write the file %1.").arg(path));
}
