/*
 * Builds the read-only "View Template Details" dialog: html::templateDetails turns the set-up into
 * lines, which are joined with newlines into an unwrapped text view above a Close button that
 * rejects the dialog.
 */
#include "_detail.h"

#include "HtmlTemplates.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TDetailsDlg::TDetailsDlg(const THtmlData& setup, QWidget* parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this)) {
    setWindowTitle(tr("View Template Details"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(html::templateDetails(setup).join('\n'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(460, 420);
}
