/*
 * Loads and saves the user's saved label definitions. Loading hands back whatever definitions were
 * read. When the file is damaged, it also keeps a copy of the file and tells the user how many
 * definitions survived. Saving first loads the current list and asks for a name that the list does
 * not use yet. It then appends a renamed copy of the definition and writes the whole list back,
 * reporting a failed write itself.
 */
#include "LabelTemplates.h"

#include "ReportTemplates.h"
#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QCoreApplication>

namespace labels {
namespace {

constexpr const char* kDamagedCopyName = "label.bad";

} // namespace

TLabelList::LoadResult loadLabelTemplates(TLabelList& list, const QString& settingsDirectory) {
    const TLabelList::LoadResult result = list.LoadLabels(settingsDirectory);
    // Only a damaged file takes this path; `list` still holds the definitions read before the
    // damage, so list.count() fills the plural message, e.g. 3 definitions read gives "The 3
    // template(s)".
    if (result == TLabelList::LoadResult::Damaged)
        reports::keepDamagedFile(
            settingsDirectory, TLabelList::FileName, kDamagedCopyName,
            QCoreApplication::translate(
                "labels",
                "The file of saved label templates (label.dat) is damaged.\rThe %n template(s) "
                "before the damage can be used; a copy of the damaged file was kept as "
                "label.bad.",
                nullptr, list.count()));
    return result;
}

std::optional<QString> saveLabelTemplate(const TLabelRec& definition,
                                         const QString& settingsDirectory,
                                         const std::function<std::optional<QString>()>& askName) {
    TLabelList list;
    // The load result is ignored: a missing or damaged file still leaves whatever was read, and
    // the list written below is that plus the new definition.
    loadLabelTemplates(list, settingsDirectory);
    const std::optional<QString> name = reports::askUnusedName(list.names(), askName);
    if (!name)
        return std::nullopt;
    TLabelRec saved = definition;
    saved.name = *name;
    list.append(saved);
    // On a failed write the message shows the full path of the definitions file in
    // `settingsDirectory`, and no name is returned.
    if (!list.SaveLabels(settingsDirectory)) {
        platform::error(QCoreApplication::translate("labels",
                                                    "The label templates could not be saved in "
                                                    "%1.")
                            .arg(settingsFilePath(settingsDirectory, TLabelList::FileName)));
        return std::nullopt;
    }
    return name;
}

} // namespace labels
