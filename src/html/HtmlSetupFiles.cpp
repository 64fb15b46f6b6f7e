/*
 * Reads and writes the set-up files. Each file begins with a header made of a short signature
 * string and a one-byte version. On loading, readHeader throws ForeignFile when either of these
 * differs. Any StreamReadError ends the load with a warning, a ".bad" copy of the file and either
 * the defaults or the templates read so far. Saving builds the whole file in a StreamWriter, in
 * the order the loaders read it, and writes it in a single call.
 */
#include "HtmlSetupFiles.h"

#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>

namespace html {
namespace {

// Reading accepts only this exact signature and version, as written by writeHeader. Changing
// either makes every existing file read as foreign.
const QString kSignature = QStringLiteral("@x9*3^");
constexpr std::uint8_t kVersion = 1;

void writeHeader(StreamWriter& writer) {
    writer.writeShortString(kSignature);
    writer.writeRawUInt8(kVersion);
}

// A file of another program, or of a later version whose layout we do not know.
class ForeignFile : public StreamReadError {
public:
    using StreamReadError::StreamReadError;
};

// The signature is checked before the version, so a file of another program is described as such.
// Both failures throw ForeignFile, which the loaders catch as a StreamReadError.
void readHeader(StreamReader& reader) {
    if (reader.readShortString() != kSignature)
        throw ForeignFile("it is not an HTML settings file");
    if (const std::uint8_t version = reader.readRawUInt8(); version != kVersion)
        throw ForeignFile("its version " + std::to_string(version) + " is not known");
}

// A copy of a damaged file under the first free name "<file>.bad", "<file>.bad2", ..., so that
// saving over it later loses nothing. Empty when no copy could be made.
QString keepDamagedCopy(const QString& path) {
    for (int n = 1; n < 1000; ++n) {
        const QString copy = path + ".bad" + (n == 1 ? QString() : QString::number(n));
        if (QFileInfo::exists(copy))
            continue;
        return QFile::copy(path, copy) ? copy : QString();
    }
    return {};
}

// An empty copy name makes the message say that the damaged file will be replaced on the next
// save.
QString keptText(const QString& copy) {
    if (copy.isEmpty())
        return QStringLiteral("No copy of it could be kept; it is replaced when the settings are "
                              "saved.");
    return QStringLiteral("The damaged file was kept as %1.").arg(copy);
}

// Only a ForeignFile carries a reason written for the user. Every other read error is described as
// damage.
QString reasonText(const StreamReadError& error) {
    if (dynamic_cast<const ForeignFile*>(&error))
        return QString::fromStdString(error.what());
    return QStringLiteral("it is damaged or cut short");
}

bool saveFile(const QString& path, const QByteArray& bytes) {
    if (writeWholeFile(path, bytes))
        return true;
    platform::error(QStringLiteral("The HTML report settings could not be saved to %1.").arg(path));
    return false;
}

} // namespace

// When readWholeFile gives nothing, the default set-up is returned without a message.
THtmlData LoadCurrentSetup(const QString& settingsDirectory) {
    const QString path = settingsFilePath(settingsDirectory, kCurrentSetupFileName);
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    StreamReader reader(*bytes);
    try {
        // The header comes first in the file, so it must be read before the set-up data.
        readHeader(reader);
        return readHtmlData(reader);
    } catch (const StreamReadError& error) {
        platform::warning(QStringLiteral("The HTML report settings in %1 were not loaded because "
                                         "%2; the default settings are used. %3")
                              .arg(path, reasonText(error), keptText(keepDamagedCopy(path))));
        return {};
    }
}

// Templates are appended one at a time inside the list callback. When a read error is thrown
// partway through, the ones already read stay in the list and are returned, and their count
// appears in the warning.
THtmlList LoadTemplates(const QString& settingsDirectory) {
    const QString path = settingsFilePath(settingsDirectory, kTemplateFileName);
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    StreamReader reader(*bytes);
    THtmlList templates;
    try {
        readHeader(reader);
        reader.readList([&](StreamReader& r) { templates << readHtmlData(r); });
    } catch (const StreamReadError& error) {
        platform::warning(QStringLiteral("The HTML report templates in %1 could not all be loaded "
                                         "because %2; only those before the damage (%3) were "
                                         "loaded. %4")
                              .arg(path, reasonText(error), QString::number(templates.size()),
                                   keptText(keepDamagedCopy(path))));
    }
    return templates;
}

bool SaveCurrentSetup(const QString& settingsDirectory, const THtmlData& setup) {
    StreamWriter writer;
    // The header comes before the data, in the same order that readHeader and readHtmlData use on
    // loading.
    writeHeader(writer);
    writeHtmlData(writer, setup);
    return saveFile(settingsFilePath(settingsDirectory, kCurrentSetupFileName), writer.bytes());
}

bool SaveTemplates(const QString& settingsDirectory, const THtmlList& templates) {
    StreamWriter writer;
    writeHeader(writer);
    // BeginList and EndList frame the templates in the form that readList expects when loading.
    writer.BeginList();
    for (const THtmlData& setup : templates)
        writeHtmlData(writer, setup);
    writer.EndList();
    return saveFile(settingsFilePath(settingsDirectory, kTemplateFileName), writer.bytes());
}

// joinPath adds "html" under the settings directory.
QString defaultReportDirectory(const QString& settingsDirectory) {
    return joinPath(settingsDirectory, "html");
}

} // namespace html
