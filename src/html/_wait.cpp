/*
 * A small application-modal window with an information icon and a wait message, kept on screen
 * during a long synchronous job. showNow and finish bracket the job. m_waitCursor records whether
 * this window pushed the override cursor, so a repeated showNow pushes it only once and finish
 * pops it only when it was pushed.
 */
#include "_wait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

TWaitDlg::TWaitDlg(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint) {
    setWindowTitle(tr("HTML Report"));
    setWindowModality(Qt::ApplicationModal);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* text = new QLabel(tr("Generating HTML Report - please wait..."), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 24, 16);
    layout->setSpacing(14);
    layout->addWidget(icon);
    layout->addWidget(text);
}

void TWaitDlg::showNow() {
    show();
    raise();
    repaint();
    if (!m_waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    // Twice: the first pass maps the window, the second paints it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWaitDlg::finish() {
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    m_waitCursor = false;
    hide();
}
