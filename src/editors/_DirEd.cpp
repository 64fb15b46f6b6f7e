#include "_DirEd.h"

#include "Directories.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>

TDirEdit::TDirEdit(QWidget* parent) : TMyBtnEdit(parent) {
    setAutoSelect(false);
    setAlignment(Qt::AlignLeft);
    setButtonHint(tr("Click here to select a directory"));
    resize(200, 24);
}

bool TDirEdit::isExistingDirectory(const QString& path) {
    return isReachableDirectory(path);
}

bool TDirEdit::pickDirectory() {
    // A text that names no directory yet may still lie inside one.
    QString start = text().trimmed();
    while (!start.isEmpty() && !isExistingDirectory(start)) {
        const QString parent = QFileInfo(start).path();
        start = parent == start ? QString() : parent;
    }
    const QString chosen = QFileDialog::getExistingDirectory(
        window(), tr("Select Directory"), start.isEmpty() ? QDir::homePath() : start);
    if (chosen.isEmpty())
        return false;
    if (!isLocked())
        setText(chosen);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void TDirEdit::focusOutEvent(QFocusEvent* event) {
    TMyBtnEdit::focusOutEvent(event);
    // The message and the way back wait until the focus has settled on the next control.
    if (m_checkOnExit && entersOrLeaves(event->reason()) && !isExistingDirectory(text()))
        QMetaObject::invokeMethod(this, &TDirEdit::refuseInvalidDirectory, Qt::QueuedConnection);
}

void TDirEdit::refuseInvalidDirectory() {
    // The field may have been given a directory since it was left.
    if (isExistingDirectory(text()))
        return;
    platform::error(tr("Invalid directory!"));
    setFocus(Qt::OtherFocusReason);
}
