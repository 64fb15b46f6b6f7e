/*
 * Implements the attachment field, which stores a full path but shows only its last part. Typing
 * is blocked, so the path changes only through the attachment dialog or the Clear menu item. The
 * dialog receives the settings directory for its program list and the editor's lock state. A
 * locked editor still opens the dialog but discards any path the dialog ends with.
 */
#include "_MMEd.h"

#include "Directories.h"
#include "_mmedia.h"
#include "platform/Shell.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

QString attachmentFileName(const QString& path) {
    // Takes whichever separator comes last, e.g. "C:\a/b.txt" gives "b.txt". With no separator
    // both searches give -1, so mid(0) returns the whole path.
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(separator + 1);
}

TMultiMediaEdit::TMultiMediaEdit(QWidget* parent) : TMyBtnEdit(parent) {
    setToolTip(tr("Attachment Field - see help for more information"));
    setButtonHint(tr("Click Here To Set/Run the Attachment"));
    setLockInsteadOfDisable(true);
    // Dropped text would change the shown name without going through the dialog.
    setAcceptDrops(false);
}

void TMultiMediaEdit::setPath(const QString& path) {
    m_path = path;
    setText(attachmentFileName(path));
}

void TMultiMediaEdit::openAttachmentDialog() {
    // Read once, so the dialog and the handling of its result use the same lock state.
    const bool mayChange = !isLocked();
    TMultiMediaDlg dialog(m_path, directories().settingsDirectory, mayChange, this);
    // A rejected dialog, or a locked editor, leaves the stored path untouched.
    if (dialog.exec() == QDialog::Accepted && mayChange)
        setPath(dialog.attachedPath());
}

// Only keys that move the caret, select or copy get through.
void TMultiMediaEdit::keyPressEvent(QKeyEvent* event) {
    const bool moving = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                        event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (moving || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        TMyBtnEdit::keyPressEvent(event);
        return;
    }
    // Ignored keys go on to the parent widget, so the window's shortcuts still work.
    event->ignore();
}

void TMultiMediaEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Input-method composition would otherwise insert text past the key filter.
    event->ignore();
}

void TMultiMediaEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* clear = menu.addAction(tr("Clear"), this, [this] { setPath({}); });
    // Clear is disabled on a locked editor, while Set/Run stays available so the attachment can
    // still be run.
    clear->setEnabled(!isLocked());
    menu.addAction(tr("Set/Run"), this, &TMultiMediaEdit::openAttachmentDialog);
    menu.addSeparator();
    menu.addAction(tr("Set Font..."), this, &TMultiMediaEdit::setFontRequested);
    menu.addAction(tr("Set Color..."), this, &TMultiMediaEdit::setColorRequested);
    menu.addSeparator();
    menu.addAction(tr("&Help"), this, [] { platform::help().showTopic(helpTopic); });
    menu.exec(event->globalPos());
}
