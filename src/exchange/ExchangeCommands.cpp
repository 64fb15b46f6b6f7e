/*
 * Runs the Export and Import commands. StandardExchangeDialogs asks which kind of file, which
 * table or text file and which text options. ExchangeCommands strings these answers together and
 * then calls the dBASE or the text exchange. Any question can be cancelled, which ends the command
 * with false before anything is written. Text options start from the saved character set, and a
 * changed choice is saved back.
 */
#include "ExchangeCommands.h"

#include "Charsets.h"
#include "DbfExchange.h"
#include "RecordStore.h"
#include "RecordWriter.h"
#include "TextExchange.h"
#include "_Impdlg.h"
#include "_SelFile.h"
#include "_expimp.h"

#include <QDir>
#include <QFileDialog>

namespace exchange {
namespace {

QString fileTitle(Direction direction) {
    return direction == Direction::Export ? "Enter/Select Export File Name"
                                          : "Enter/Select Import File Name";
}

// Where the next text file dialog starts: where the user went last in this run.
QString& lastTextDirectory() {
    // Starts at the home directory; export and import share it.
    static QString directory = QDir::homePath();
    return directory;
}

} // namespace

std::optional<ExchangeDialogs::FileKind>
StandardExchangeDialogs::chooseFileKind(Direction direction) {
    TImportSourceDlg dialog(direction, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the dBASE choice maps to Dbf; any other choice is treated as text.
    return dialog.choice() == TImportSourceDlg::Choice::DbfFile ? FileKind::Dbf : FileKind::Text;
}

std::optional<QString> StandardExchangeDialogs::chooseTable(Direction direction,
                                                            const QString& directory) {
    TSelectFileDlg dialog(directory, m_parent);
    dialog.setWindowTitle(fileTitle(direction));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fileName();
}

std::optional<TextOptions> StandardExchangeDialogs::chooseTextOptions(
    Direction direction, const std::vector<ExchangeField>& fields, Charset charset) {
    TExpImpDlg dialog(direction, fields, charset, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

std::optional<QString> StandardExchangeDialogs::chooseTextFile(Direction direction) {
    // Qt's own dialog is used rather than the platform's. Export asks for a file to save, adding
    // TXT when no suffix is typed; import asks for an existing file.
    QFileDialog dialog(m_parent, fileTitle(direction), lastTextDirectory());
    dialog.setNameFilters({QFileDialog::tr("Text files (*.TXT *.txt)"),
                           QFileDialog::tr("Comma-separated files (*.CSV *.csv)"),
                           QFileDialog::tr("All files (*)")});
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (direction == Direction::Export) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("TXT");
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An accepted dialog with no file selected counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    // The chosen file's folder becomes the start of the next text dialog.
    lastTextDirectory() = QFileInfo(path).absolutePath();
    return path;
}

ExchangeCommands::ExchangeCommands(store::RecordStore& store, std::vector<ExchangeField> fields,
                                   QString settingsDirectory, ExchangeDialogs& dialogs)
    : m_store(store), m_fields(std::move(fields)),
      m_settingsDirectory(std::move(settingsDirectory)), m_dialogs(dialogs) {}

std::optional<TextOptions> ExchangeCommands::textOptions(Direction direction) {
    const Charset charset = LoadExchangeCharset(m_settingsDirectory);
    const auto options = m_dialogs.chooseTextOptions(direction, m_fields, charset);
    // The settings file is written only when the user changed the character set, so a cancelled or
    // unchanged dialog leaves it alone.
    if (options && options->charset != charset)
        SaveExchangeCharset(m_settingsDirectory, options->charset);
    return options;
}

bool ExchangeCommands::Export() {
    const auto kind = m_dialogs.chooseFileKind(Direction::Export);
    if (!kind)
        return false;
    // A dBASE export asks only for a table name in the exchange directory; a text export asks for
    // options before the file.
    if (*kind == ExchangeDialogs::FileKind::Dbf) {
        const auto name =
            m_dialogs.chooseTable(Direction::Export, exchangeDirectory(m_settingsDirectory));
        return name && ExportToDbf(m_store, m_settingsDirectory, *name, m_dialogs.progress());
    }
    const auto options = textOptions(Direction::Export);
    if (!options)
        return false;
    const auto path = m_dialogs.chooseTextFile(Direction::Export);
    return path && ExportToText(m_store, m_fields, *options, *path, m_dialogs.progress());
}

bool ExchangeCommands::Import(const std::function<void()>& beforeWriting) {
    const auto kind = m_dialogs.chooseFileKind(Direction::Import);
    if (!kind)
        return false;
    // `name` holds a table name or a text file path. `options` stays empty for a dBASE import, and
    // that alone picks the import path at the end.
    std::optional<QString> name;
    std::optional<TextOptions> options;
    if (*kind == ExchangeDialogs::FileKind::Dbf) {
        name = m_dialogs.chooseTable(Direction::Import, exchangeDirectory(m_settingsDirectory));
    } else {
        options = textOptions(Direction::Import);
        if (options)
            name = m_dialogs.chooseTextFile(Direction::Import);
    }
    if (!name)
        return false;
    // beforeWriting runs only after every question has been answered, so a cancelled import never
    // triggers it, and it runs before the writer is built.
    if (beforeWriting)
        beforeWriting();
    RecordWriter writer(m_store.browse(), m_fields, m_store.databaseDirectory());
    if (options)
        return ImportFromText(m_fields, *options, *name, writer, m_dialogs.progress());
    return ImportFromDbf(m_store, m_settingsDirectory, *name, writer, m_dialogs.progress());
}

} // namespace exchange
