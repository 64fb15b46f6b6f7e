/*
 * Opens the standard report dialog modally over the field choices of data, with actions that carry
 * the captions, date formats, current-record flag and registered hooks.
 */
#include "ReportCommand.h"

#include "Directories.h"
#include "FieldLists.h"
#include "RecordSetHooks.h"
#include "_RepDlg.h"
#include "dbase/Cursor.h"

namespace reports {

void openReportDialog(QWidget* parent, dbase::Cursor& data, bool currentRecordOnly) {
    StandardReportDialogActions actions(
        parent, {data, fieldCaptions(), dateFormats(), currentRecordOnly, recordSetHooks()});
    TReportDlg dialog(reportFieldChoices(fieldCaptions(), data.columns()), actions,
                      directories().settingsDirectory, currentRecordOnly, parent);
    actions.setParent(&dialog);
    dialog.exec();
}

} // namespace reports
