/*
 * Keeps the list of attachment programs and runs the chosen one on the attached file.
 * AttachmentPrograms loads the list from its settings file, falls back to the installed defaults,
 * and keeps the list free of empty and repeated entries. TMultiMediaDlg shows the list in a combo
 * box and changes it through Add and Delete. On Run or Close it moves the shown program to the top
 * and saves the list. The file and program choosers are replaceable functions, so tests can supply
 * paths without opening file dialogs.
 */
#include "_mmedia.h"

#include "SettingsFile.h"
#include "platform/Shell.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace media {

QString AttachmentPrograms::findOnSearchPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QStringList AttachmentPrograms::defaults(const ProgramFinder& find) {
    QStringList found;
    // The order sets the first choice: the desktop opener leads when it is found. Programs that
    // are not found are skipped, so the result can be empty.
    for (const char* name : {"xdg-open", "vlc", "mpv", "totem"}) {
        const QString path = find(QString::fromLatin1(name));
        if (!path.isEmpty())
            found << path;
    }
    return found;
}

AttachmentPrograms AttachmentPrograms::load(const QString& settingsDirectory,
                                            const ProgramFinder& find) {
    AttachmentPrograms list;
    const auto lines = readTextLines(
        settingsFilePath(settingsDirectory, QString::fromLatin1(attachmentListFileName)));
    // With no lines read, the list stays empty here; blank lines are skipped, and add drops
    // repeated paths.
    if (lines)
        for (const QString& line : *lines)
            if (!line.trimmed().isEmpty())
                list.add(line);
    // An empty list, e.g. from a file holding only blank lines, gets the defaults. These reach the
    // file only when save is called.
    if (list.m_programs.isEmpty())
        list.m_programs = defaults(find);
    return list;
}

void AttachmentPrograms::save(const QString& settingsDirectory) const {
    writeTextLines(settingsFilePath(settingsDirectory, QString::fromLatin1(attachmentListFileName)),
                   m_programs);
}

void AttachmentPrograms::add(const QString& program) {
    // Appended at the end; moveToTop is what brings a used program to the front.
    if (!program.isEmpty() && !m_programs.contains(program))
        m_programs << program;
}

void AttachmentPrograms::remove(const QString& program) {
    m_programs.removeAll(program);
}

void AttachmentPrograms::moveToTop(const QString& program) {
    if (program.isEmpty())
        return;
    // Removed and then prepended, so a program not yet listed is added too, e.g. [a,b,c] with c
    // gives [c,a,b].
    m_programs.removeAll(program);
    m_programs.prepend(program);
}

} // namespace media

namespace {

QString chooseAnyFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, TMultiMediaDlg::tr("Select File"), {},
                                        TMultiMediaDlg::tr("All (*)"));
}

// Linux programs carry no extension, so any executable file will do.
QString chooseExecutable(QWidget* parent) {
    QFileDialog dialog(parent, TMultiMediaDlg::tr("Add New Application"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Directories are listed so the user can browse into them; among the files, only executable
    // ones appear.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    dialog.setNameFilter(TMultiMediaDlg::tr("Executable (*)"));
    // Closing the dialog without a selection counts as giving up, just like Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

TMultiMediaDlg::TMultiMediaDlg(const QString& attachedPath, const QString& settingsDirectory,
                               bool mayChangeFile, QWidget* parent)
    : QDialog(parent), m_programs(media::AttachmentPrograms::load(settingsDirectory)),
      m_settingsDirectory(settingsDirectory), m_application(new QComboBox(this)),
      m_attachedFile(new QLineEdit(attachedPath, this)), m_chooseFile(chooseAnyFile),
      m_chooseProgram(chooseExecutable) {
    setWindowTitle(tr("Attachment"));
    m_application->setObjectName("Application");
    // The combo box starts on the first program, the most recently used one.
    m_application->addItems(m_programs.programs());
    m_attachedFile->setObjectName("AttachedFile");
    // The path changes only through Select, which is disabled when the file may not change.
    m_attachedFile->setReadOnly(true);

    auto* select = addButton(tr("&Select"), tr("Select File"));
    select->setEnabled(mayChangeFile);
    auto* add = addButton(tr("&Add"), tr("Add New Application"));
    auto* remove = addButton(tr("&Delete"), tr("Delete Application"));
    auto* run = addButton(tr("&Run"), tr("Run Application and Close This Window"));
    auto* close = addButton(tr("&Close"), tr("Close This Window"));
    auto* cancel = addButton(tr("&Cancel"), tr("Cancel Changes"));
    auto* help = addButton(tr("&Help"), {});
    // addButton turns auto-default off for every button, so Enter presses Run rather than the
    // button that has focus.
    run->setDefault(true);
    connect(select, &QPushButton::clicked, this, &TMultiMediaDlg::selectFile);
    connect(add, &QPushButton::clicked, this, &TMultiMediaDlg::addProgram);
    connect(remove, &QPushButton::clicked, this, &TMultiMediaDlg::deleteProgram);
    connect(run, &QPushButton::clicked, this, [this] { finish(true); });
    connect(close, &QPushButton::clicked, this, [this] { finish(false); });
    // Cancel rejects without saving, so any Add or Delete made in the dialog is lost.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::help().showTopic(helpTopic); });

    auto* applicationRow = new QHBoxLayout;
    applicationRow->addWidget(m_application, 1);
    applicationRow->addWidget(add);
    applicationRow->addWidget(remove);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_attachedFile, 1);
    fileRow->addWidget(select);
    auto* form = new QFormLayout;
    form->addRow(tr("Application:"), applicationRow);
    form->addRow(tr("Attached File:"), fileRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {run, close, cancel, help})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The width is fixed so long paths have room; the height follows the layout.
    resize(520, sizeHint().height());
}

QString TMultiMediaDlg::attachedPath() const {
    return m_attachedFile->text();
}

QString TMultiMediaDlg::shownProgram() const {
    return m_application->currentText();
}

QStringList TMultiMediaDlg::programs() const {
    return m_programs.programs();
}

QPushButton* TMultiMediaDlg::addButton(const QString& text, const QString& hint) {
    auto* button = new QPushButton(text, this);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    // Tests and accessibility tools find the buttons by their plain caption.
    button->setObjectName(QString(text).remove('&'));
    return button;
}

void TMultiMediaDlg::selectFile() {
    const QString path = m_chooseFile(this);
    if (!path.isEmpty())
        m_attachedFile->setText(path);
}

void TMultiMediaDlg::addProgram() {
    const QString program = m_chooseProgram(this);
    if (program.isEmpty())
        return;
    m_programs.add(program);
    // The combo box is checked on its own, so a program already in the list gets no second item.
    if (m_application->findText(program) < 0)
        m_application->addItem(program);
    m_application->setCurrentText(program);
}

void TMultiMediaDlg::deleteProgram() {
    const QString program = shownProgram();
    if (program.isEmpty())
        return;
    m_programs.remove(program);
    // Leaves no program shown, so a Run straight after this saves the list without reordering it
    // and starts nothing.
    m_application->removeItem(m_application->currentIndex());
    m_application->setCurrentIndex(-1);
}

void TMultiMediaDlg::finish(bool run) {
    const QString program = shownProgram();
    // Both Run and Close save, so Add, Delete and the new order persist.
    m_programs.moveToTop(program);
    m_programs.save(m_settingsDirectory);
    const QString path = attachedPath();
    // One argument, never a command line: a path with spaces, quotes or a semicolon is only
    // ever a file name.
    if (run && !program.isEmpty() && !path.isEmpty())
        platform::shell().startProgram(program, {path});
    // Accepted in both cases, so the field stores the attached path even when nothing ran.
    accept();
}
