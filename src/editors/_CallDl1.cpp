/*
 * Lays out the Dial dialog and keeps it in step with its DialSession. Dial hands the edited number
 * to the session, Cancel cancels the call, and closing stops the session. Each changed signal from
 * the session reruns showState, which shows Dial or Cancel in the same grid cell, enables Dial
 * only when the session can dial and copies the session's status into the status line.
 */
#include "_CallDl1.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCallDlg::TCallDlg(const QString& number, DialSetup setup, QWidget* parent)
    : QDialog(parent), m_session(std::move(setup)), m_number(new QLineEdit(number, this)),
      m_dial(new QPushButton(tr("&Dial"), this)), m_cancel(new QPushButton(tr("&Cancel"), this)),
      m_close(new QPushButton(tr("C&lose"), this)), m_status(new QLabel(this)) {
    setWindowTitle(tr("Dial"));

    auto* numberLabel = new QLabel(tr("Number To Dial:"), this);
    numberLabel->setBuddy(m_number);
    m_number->setToolTip(tr("Phone Number to Dial - can be modified"));
    m_number->setMinimumWidth(220);
    m_dial->setToolTip(tr("Click Here To Dial The Selected Number"));
    m_dial->setDefault(true);
    m_cancel->setToolTip(tr("Click Here To Cancel Dialing"));
    m_close->setToolTip(tr("Click here to Close the Dial dialog box"));
    m_status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 8);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(m_number, 1, 0);
    // "&Cancel" takes the place of "&Dial" while a call is under way.
    grid->addWidget(m_dial, 1, 1);
    grid->addWidget(m_cancel, 1, 1);
    grid->addWidget(m_close, 2, 1);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_dial, &QPushButton::clicked, this, [this] { m_session.dial(m_number->text()); });
    connect(m_cancel, &QPushButton::clicked, &m_session, &DialSession::cancel);
    connect(m_close, &QPushButton::clicked, this, &TCallDlg::reject);
    connect(&m_session, &DialSession::changed, this, &TCallDlg::showState);
    // Called once so the buttons and status match the session's starting state before any changed
    // signal.
    showState();
}

void TCallDlg::reject() {
    // Close, Esc and the window's close box all come here, so the session is stopped before the
    // dialog goes.
    m_session.stop();
    QDialog::reject();
}

void TCallDlg::showState() {
    const DialSession::State state = m_session.state();
    m_dial->setVisible(state == DialSession::State::Ready);
    // Dial can be shown yet disabled, when the session says it cannot dial.
    m_dial->setEnabled(m_session.canDial());
    m_cancel->setVisible(state == DialSession::State::Calling);
    m_status->setText(m_session.status());
    // The buttons changed places: Enter dials or cancels as they show.
    (state == DialSession::State::Calling ? m_cancel : m_dial)->setDefault(true);
}

void runDialDialog(const QString& number, QWidget* parent) {
    // Modal: the dialog and its session live only for this call.
    TCallDlg dialog(number, DialSetup::current(), parent);
    dialog.exec();
}
