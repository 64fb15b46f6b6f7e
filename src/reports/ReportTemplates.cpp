/*
 * Loads and saves the user's report templates in the settings directory. Loading keeps a copy of a
 * damaged templates file and warns once per file. Saving reloads the list and asks for a name
 * until one is free or the user cancels. It then appends the definition under that name and writes
 * the list back.
 */
#include "ReportTemplates.h"

#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace reports {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("reports", text);
}

constexpr const char* kDamagedCopyName = "report.bad";

} // namespace

TReportList::LoadResult loadReportTemplates(TReportList& list, const QString& settingsDirectory) {
    const TReportList::LoadResult result = list.LoadReports(settingsDirectory);
    // On damage the list still holds the templates read before it, and their count chooses the
    // plural form of the message.
    if (result == TReportList::LoadResult::Damaged)
        keepDamagedFile(
            settingsDirectory, TReportList::FileName, kDamagedCopyName,
            QCoreApplication::translate(
                "reports",
                "The file of saved report templates (report.dat) is damaged.\rThe %n template(s) "
                "before the damage can be used; a copy of the damaged file was kept as "
                "report.bad.",
                nullptr, list.count()));
    return result;
}

std::optional<QString> saveReportTemplate(const TReportRec& definition,
                                          const QString& settingsDirectory,
                                          const std::function<std::optional<QString>()>& askName) {
    TReportList list;
    loadReportTemplates(list, settingsDirectory);
    const std::optional<QString> name = askUnusedName(list.names(), askName);
    if (!name)
        return std::nullopt;
    TReportRec saved = definition;
    saved.name = *name;
    list.append(saved);
    if (!list.SaveReports(settingsDirectory)) {
        platform::error(tr("The report templates could not be saved in %1.")
                            .arg(settingsFilePath(settingsDirectory, TReportList::FileName)));
        return std::nullopt;
    }
    return name;
}

std::optional<QString> askUnusedName(const QStringList& used,
                                     const std::function<std::optional<QString>()>& askName) {
    std::optional<QString> name;
    // Each answer that is empty or already in the list shows the message and asks again. A
    // cancelled ask (no value) ends the loop and is returned as it is. Names are compared
    // case-sensitively, so "Sales" and "sales" can both exist.
    while ((name = askName())) {
        if (!name->isEmpty() && !used.contains(*name))
            break;
        platform::information(tr("This Name Is Already In Use. Please Try Again."));
    }
    return name;
}

void keepDamagedFile(const QString& directory, const QString& fileName, const QString& copyName,
                     const QString& message) {
    const QString damaged = settingsFilePath(directory, fileName);
    // The set lives for the whole program run, so a file found damaged again neither replaces the
    // kept copy nor warns a second time.
    static QSet<QString> told;
    if (told.contains(damaged))
        return;
    told.insert(damaged);
    const QString copy = joinPath(directory, copyName);
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QFile::copy(damaged, copy);
    platform::warning(message);
}

} // namespace reports
