/*
 * Builds the dialog for a database's name and description: two editable lines, a read-only file
 * name line, and OK, Cancel and Help buttons. OK stays enabled only while the name holds more than
 * blanks, and it is rechecked on every edit. name() and description() return the texts trimmed.
 */
#include "_DbEdDlg.h"

#include "TextHelpers.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 81;

} // namespace

TEditDbDlg::TEditDbDlg(const QString& name, const QString& description, const QString& fileName,
                       QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit(name, this)),
      m_description(new QLineEdit(description, this)), m_fileName(new QLineEdit(fileName, this)) {
    setObjectName("EditDbDlg");
    setWindowTitle(fileName.isEmpty() ? tr("Create New Database")
                                      : tr("Edit Database Information"));

    m_name->setObjectName("DbName");
    // The limits 60 and 250 equal the widths of DBNAME and DESCRIPT in masterTableColumns, so
    // anything typed fits its column.
    m_name->setMaxLength(kNameLength);
    m_name->setToolTip(tr("Enter Database Name Here"));
    m_description->setObjectName("DbDescription");
    m_description->setMaxLength(kDescriptionLength);
    m_description->setToolTip(tr("Enter Database Description Here"));
    m_description->setMinimumWidth(360);
    m_fileName->setObjectName("DiskFileName");
    m_fileName->setReadOnly(true);
    // The file name is shown but never typed. It is read-only and takes no focus, so Tab moves
    // from the description straight to the buttons.
    m_fileName->setFocusPolicy(Qt::NoFocus);
    m_fileName->setToolTip(tr("File Name As Created On Hard Disk (*.DBF, *.DBT, *.MDX)"));
    if (fileName.isEmpty())
        m_fileName->setPlaceholderText(tr("given when the database is created"));

    auto* form = new QFormLayout;
    form->addRow(tr("Database &Name:"), m_name);
    form->addRow(tr("Database &Description:"), m_description);
    form->addRow(tr("Disk File Name:"), m_fileName);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(buttons, &QDialogButtonBox::helpRequested, this, showHelp);
    // The platform's help key opens the same topic as the Help button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    // A database without a name would be a blank line in the list.
    const auto updateOk = [this] { m_ok->setEnabled(!IsBlank(m_name->text())); };
    connect(m_name, &QLineEdit::textChanged, this, updateOk);
    // Called once here so the button starts in the right state, which is disabled for a new
    // database with an empty name.
    updateOk();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_name->setFocus();
}

QString TEditDbDlg::name() const {
    // Surrounding blanks are dropped, so " Tools " is stored as "Tools".
    return m_name->text().trimmed();
}

QString TEditDbDlg::description() const {
    return m_description->text().trimmed();
}
