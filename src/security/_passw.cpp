/*
 * Asks for one password under a prompt the caller supplies. A Help button is added only for a
 * non-zero help topic. password returns the typed text whether or not the dialog was accepted, so
 * the caller must check the exec result first.
 */
#include "_passw.h"

#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPasswordLength = 20;

} // namespace

TPasswDlg::TPasswDlg(const QString& prompt, int helpTopic, QWidget* parent)
    : QDialog(parent), m_password(new QLineEdit(this)) {
    setObjectName("PasswDlg");
    setWindowTitle(tr("Password"));
    auto* label = new QLabel(prompt, this);
    label->setBuddy(m_password);
    m_password->setMaxLength(kPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(fontMetrics().averageCharWidth() * 28);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Zero means the dialog has no Help button.
    if (helpTopic != 0) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        connect(help, &QPushButton::clicked, this,
                [helpTopic] { platform::help().showTopic(helpTopic); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Focus starts in the password box so the user can type at once.
    m_password->setFocus();
}

QString TPasswDlg::password() const {
    return m_password->text();
}
