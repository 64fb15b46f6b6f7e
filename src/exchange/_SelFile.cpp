/*
 * Builds a dialog for naming a DBF table. Its list shows the directory's .dbf files, and picking
 * one copies its name into the name field. OK, and a double-click on the list, stay disabled until
 * exchangeTableName accepts the trimmed name. The Help button and the help key open a topic chosen
 * from the window title.
 */
#include "_SelFile.h"

#include "DbfExchange.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Help topic numbers handed to platform::help.
constexpr int kExportHelpTopic = 26;
constexpr int kImportHelpTopic = 25;

} // namespace

TSelectFileDlg::TSelectFileDlg(const QString& directory, QWidget* parent) : QDialog(parent) {
    setObjectName("SelectFileDlg");
    setWindowTitle(tr("Select File"));
    m_files = new QListWidget(this);
    m_files->setObjectName("FileList");
    QDir tables(directory);
    // Only files are listed, sorted by name regardless of case, and only those whose names end in
    // .dbf in any case.
    for (const QString& name : tables.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(".dbf", Qt::CaseInsensitive))
            m_files->addItem(name);
    m_name = new QLineEdit("*.*", this);
    m_name->setObjectName("FileName");
    auto* nameLabel = new QLabel(tr("File &Name:"), this);
    nameLabel->setBuddy(m_name);
    auto* filesLabel = new QLabel(tr("&Files:"), this);
    filesLabel->setBuddy(m_files);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    m_help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto showHelp = [this] { platform::help().showTopic(helpTopic()); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    connect(m_files, &QListWidget::currentTextChanged, m_name, &QLineEdit::setText);
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click accepts only under the rule that enables OK.
        if (m_ok->isEnabled())
            accept();
    });
    connect(m_name, &QLineEdit::textChanged, this, &TSelectFileDlg::updateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(filesLabel);
    layout->addWidget(m_files, 1);
    layout->addWidget(buttons);
    resize(340, 320);
    // The starting "*.*" was set before the textChanged connection existed, so OK is set here
    // once.
    updateOk();
    // The name is what the user comes for: typing replaces the "*.*".
    m_name->selectAll();
    m_name->setFocus();
}

QString TSelectFileDlg::fileName() const {
    return m_name->text().trimmed();
}

void TSelectFileDlg::updateOk() {
    m_ok->setEnabled(exchange::exchangeTableName(fileName()).has_value());
}

int TSelectFileDlg::helpTopic() const {
    // The title set here is "Select File", so the export topic comes up only when the title is
    // changed to one holding "Export".
    return windowTitle().contains("Export") ? kExportHelpTopic : kImportHelpTopic;
}
