/*
 * Implements the button editor: a line edit with a tool button inside its right edge, and a right
 * text margin that keeps typed text clear of the button. The constructor, resizeEvent and
 * setButtonVisible keep the button's place and the margin in step. A locked editor is read-only
 * and shows no context menu, but its button still works; subclasses act on clicks by overriding
 * buttonClick.
 */
#include "_BtnEd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

TMyBtnEdit::TMyBtnEdit(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this)) {
    m_button->setText("...");
    // NoFocus keeps the focus and caret in the field when the button is clicked.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, [this] { buttonClick(); });
    setTextMargins(0, 0, kButtonWidth, 0);
    placeButton();
}

void TMyBtnEdit::setButtonVisible(bool visible) {
    m_buttonVisible = visible;
    m_button->setVisible(visible);
    setTextMargins(0, 0, visible ? kButtonWidth : 0, 0);
}

QString TMyBtnEdit::buttonHint() const {
    return m_button->toolTip();
}

void TMyBtnEdit::setButtonHint(const QString& hint) {
    m_button->setToolTip(hint);
}

void TMyBtnEdit::setLocked(bool locked) {
    m_locked = locked;
    setReadOnly(locked);
}

void TMyBtnEdit::keyPressEvent(QKeyEvent* event) {
    // A line break is refused with a beep and accepted here, whether it comes as Enter or as typed
    // text, so the one-line text never takes one.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->text().contains('\r') || event->text().contains('\n');
    if (lineBreak) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMyBtnEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_autoSelect) {
        selectAll();
    } else {
        deselect();
        setCursorPosition(0);
    }
}

void TMyBtnEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TMyBtnEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Disabling becomes enabled-but-locked so the button keeps working. The setEnabled(true)
    // raises another EnabledChange, which the isEnabled() test lets through.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_lockInsteadOfDisable) {
        setEnabled(true);
        setLocked(true);
    }
}

void TMyBtnEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void TMyBtnEdit::placeButton() {
    const QRect area = contentsRect();
    // Example: a contents rectangle whose right edge is 119 puts the 20-wide button at x 100 to
    // 119, over the full height.
    m_button->setGeometry(area.right() - kButtonWidth + 1, area.top(), kButtonWidth, area.height());
}

TClickEdit::TClickEdit(QWidget* parent) : TMyBtnEdit(parent) {
    setAutoSelect(false);
}
