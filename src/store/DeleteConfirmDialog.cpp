/*
 * Builds the "Confirm Action" dialog and runs it. An upper-casing validator on a three-character
 * entry turns whatever is typed or pasted into capitals, and the overridden accept() lets OK close
 * the dialog as accepted only when the entry reads YES. Confirm shows the dialog modally and
 * answers whether it was accepted.
 */
#include "DeleteConfirmDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Three characters, the length of YES; any longer input is cut off by the line edit.
constexpr int kEntryLength = 3;

// Whatever is typed or pasted reads in upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never rejects input; it only rewrites it, so "yes" or "Yes" becomes YES before accept()
    // compares it.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

TDeleteDlg1::TDeleteDlg1(const QString& caption, const QString& firstLine, const QString& warning,
                         QWidget* parent)
    : QDialog(parent) {
    setObjectName("DeleteDlg1");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(firstLine, this));
    auto* prompt = new QLabel(tr("type in 'YES':"), this);
    layout->addWidget(prompt);
    m_entry = new QLineEdit(this);
    m_entry->setObjectName("Entry");
    m_entry->setMaxLength(kEntryLength);
    m_entry->setValidator(new UpperCaseValidator(m_entry));
    prompt->setBuddy(m_entry);
    layout->addWidget(m_entry);
    auto* warningLabel = new QLabel(warning, this);
    warningLabel->setObjectName("Warning");
    warningLabel->setStyleSheet("color: #c00000; font-weight: bold;");
    layout->addWidget(warningLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDeleteDlg1::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDeleteDlg1::reject);
    layout->addWidget(buttons);
    m_entry->setFocus();
}

// OK with anything but YES, including an empty entry, ends the dialog as cancelled instead of
// leaving it open.
void TDeleteDlg1::accept() {
    if (isConfirmation(m_entry->text()))
        QDialog::accept();
    else
        reject();
}

bool TDeleteDlg1::Confirm(QWidget* parent, const QString& caption, const QString& firstLine,
                          const QString& warning) {
    TDeleteDlg1 dialog(caption, firstLine, warning, parent);
    return dialog.exec() == QDialog::Accepted;
}
