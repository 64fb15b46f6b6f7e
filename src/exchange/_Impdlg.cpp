/*
 * Builds the dialog that asks whether to exchange records with a text file or a DBF file; the
 * direction only sets the titles. OK and Cancel close it through accept and reject, and choice
 * reads the radio buttons afterwards.
 */
#include "_Impdlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TImportSourceDlg::TImportSourceDlg(exchange::Direction direction, QWidget* parent)
    : QDialog(parent) {
    const bool exporting = direction == exchange::Direction::Export;
    setObjectName("ImportSourceDlg");
    setWindowTitle(exporting ? tr("Export Target") : tr("Import Source"));
    auto* group = new QGroupBox(exporting ? tr("Export To:") : tr("Import From:"), this);
    m_textFile = new QRadioButton(tr("&Text File"), group);
    m_dbfFile = new QRadioButton(tr("&DBF File"), group);
    // The text file starts checked, so choice answers TextFile unless the user picks DBF.
    m_textFile->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(m_textFile);
    choices->addWidget(m_dbfFile);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}

TImportSourceDlg::Choice TImportSourceDlg::choice() const {
    // The two buttons share a parent and so exclude each other; an unchecked DBF button means a
    // text file.
    return m_dbfFile->isChecked() ? Choice::DbfFile : Choice::TextFile;
}
