/*
 * Edits one account in a dialog seeded from an AccountForm, and gives the edited form back through
 * form. form copies the seed and overwrites only the fields the widgets hold, so every other seed
 * field passes through unchanged. passwordTyped tells the caller whether an empty password box
 * means "unchanged" or "cleared". accept runs the caller's check on that same form and closes only
 * when the check has nothing to say.
 */
#include "_UserDlg.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 111;

// A titled box of radio items whose ids are their codes, in order.
QGroupBox* choiceBox(const QString& title, const QStringList& items, int chosen,
                     QButtonGroup*& group, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int code = 0; code < items.size(); ++code) {
        auto* item = new QRadioButton(items[code], box);
        group->addButton(item, code);
        layout->addWidget(item);
    }
    if (QAbstractButton* item = group->button(chosen))
        item->setChecked(true);
    layout->addStretch();
    return box;
}

} // namespace

TUserDlg::TUserDlg(const security::AccountForm& form, Check check, QWidget* parent)
    : QDialog(parent), m_form(form), m_check(std::move(check)), m_name(new QLineEdit(this)),
      m_userId(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_directory(new QLineEdit(this)) {
    using security::UserAccounts;
    setObjectName("UserDlg");
    setWindowTitle(tr("User Account"));

    m_name->setMaxLength(UserAccounts::kNameLength);
    m_name->setText(form.name);
    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    m_userId->setMaxLength(UserAccounts::kUserIdLength);
    m_userId->setText(form.userId);
    m_password->setMaxLength(UserAccounts::kPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    // The placeholder tells the user whether leaving the box untouched keeps an existing password.
    m_password->setPlaceholderText(form.hasPassword ? tr("(unchanged)") : tr("(none)"));
    // Once typed into, the box holds the new password, an empty one included.
    connect(m_password, &QLineEdit::textEdited, this, [this] {
        // textEdited is emitted only for user edits, never for setText. Once set, the flag stays
        // set even if the box is emptied again, so an emptied box means no password.
        m_form.passwordTyped = true;
        m_password->setPlaceholderText(tr("(none)"));
    });
    m_directory->setReadOnly(true);
    m_directory->setText(form.directoryName);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Name:"), m_name);
    fields->addRow(tr("&User ID:"), m_userId);
    fields->addRow(tr("&Password:"), m_password);
    fields->addRow(tr("Data Directory:"), m_directory);
    // Hidden whenever the seed carries no directory name.
    fields->setRowVisible(m_directory, !form.directoryName.isEmpty());

    auto* choices = new QHBoxLayout;
    choices->addWidget(choiceBox(tr("Current Status"), {tr("Active"), tr("Not Active")},
                                 form.status, m_status, this));
    choices->addWidget(choiceBox(tr("Public Files Access Rights"),
                                 {tr("Read and Write"), tr("Read Only"), tr("None")},
                                 form.accessRights, m_rights, this));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::help().showTopic(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* edit : {m_name, m_userId})
        connect(edit, &QLineEdit::textChanged, this, &TUserDlg::updateOk);
    // Run once so OK starts in the right state for the seed values, before any text changes.
    updateOk();
    m_name->setFocus();
}

void TUserDlg::updateOk() {
    // A name or user ID made only of spaces counts as empty.
    m_ok->setEnabled(!m_name->text().trimmed().isEmpty() && !m_userId->text().trimmed().isEmpty());
}

security::AccountForm TUserDlg::form() const {
    security::AccountForm form = m_form;
    form.name = m_name->text();
    form.userId = m_userId->text();
    form.password = m_password->text();
    // checkedId gives -1 when no radio is checked. It is clamped to 0, so the form then gets code
    // 0 (Active, or Read and Write).
    form.status = static_cast<std::uint8_t>(std::max(0, m_status->checkedId()));
    form.accessRights = static_cast<std::uint8_t>(std::max(0, m_rights->checkedId()));
    return form;
}

void TUserDlg::accept() {
    // accept can be reached without clicking OK, so the enabled rule is checked here as well.
    if (!m_ok->isEnabled())
        return;
    // With no check, any form passes. A non-empty answer is shown as an error and keeps the dialog
    // open with the user's input intact.
    if (const QString problem = m_check ? m_check(form()) : QString(); !problem.isEmpty()) {
        platform::error(problem);
        return;
    }
    QDialog::accept();
}
