/*
 * Builds the login dialog from a layout that says which of the user ID and password rows to show,
 * and which user ID to prefill. credentials returns whatever the two boxes hold when it is called,
 * including the prefilled ID when its row is hidden.
 */
#include "_Login.h"

#include "ProductParameters.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These caps limit what the boxes accept; typing stops at 10 and 20 characters.
constexpr int kUserIdLength = 10;
constexpr int kPasswordLength = 20;

} // namespace

TLoginDlg::TLoginDlg(const security::LoginLayout& layout, QWidget* parent)
    : QDialog(parent), m_userId(new QLineEdit(this)), m_password(new QLineEdit(this)) {
    setObjectName("LoginDlg");
    setWindowTitle(layout.caption);

    auto* title = new QLabel(productParameters().productTitle, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);

    m_userId->setObjectName("UserID");
    m_userId->setMaxLength(kUserIdLength);
    m_userId->setText(layout.userId);
    m_password->setObjectName("Password");
    m_password->setMaxLength(kPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {m_userId, m_password})
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 24);

    auto* form = new QFormLayout;
    form->addRow(title);
    form->addRow(tr("&User ID:"), m_userId);
    form->addRow(tr("&Password:"), m_password);
    // A hidden row keeps its box, so credentials still reads it.
    form->setRowVisible(m_userId, layout.askUserId);
    form->setRowVisible(m_password, layout.askPassword);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(form);
    layoutBox->addWidget(buttons);
    layoutBox->setSizeConstraint(QLayout::SetFixedSize);

    // The user ID box gets focus only when it is shown and either empty or alone. For example, a
    // prefilled ID with both rows shown puts the cursor on the password, while an empty ID puts it
    // on the user ID.
    const bool userIdFirst = layout.askUserId && (layout.userId.isEmpty() || !layout.askPassword);
    (userIdFirst ? m_userId : m_password)->setFocus();
}

security::Credentials TLoginDlg::credentials() const {
    return {m_userId->text(), m_password->text()};
}
