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
    static QSet<QString> told;
    if (result == TReportList::LoadResult::Damaged && !told.contains(settingsDirectory)) {
        told.insert(settingsDirectory);
        const QString damaged = settingsFilePath(settingsDirectory, TReportList::FileName);
        const QString copy = joinPath(settingsDirectory, kDamagedCopyName);
        QFile::remove(copy);
        QFile::copy(damaged, copy);
        platform::warning(QCoreApplication::translate(
            "reports",
            "The file of saved report templates (report.dat) is damaged.\rThe %n template(s) "
            "before the damage can be used; a copy of the damaged file was kept as report.bad.",
            nullptr, list.count()));
    }
    return result;
}

std::optional<QString> saveReportTemplate(const TReportRec& definition,
                                          const QString& settingsDirectory,
                                          const std::function<std::optional<QString>()>& askName) {
    TReportList list;
    loadReportTemplates(list, settingsDirectory);
    std::optional<QString> name;
    while ((name = askName())) {
        if (!name->isEmpty() && list.FindByName(*name) < 0)
            break;
        platform::information(tr("This Name Is Already In Use. Please Try Again."));
    }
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

} // namespace reports
