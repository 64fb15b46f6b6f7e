/*
 * Opens the label dialog modally over a cursor's records, or over its current record only. The
 * records object and the dialog actions are built first so the dialog can use them, and
 * records.finish() is called once exec() has returned.
 */
#include "LabelCommand.h"

#include "Directories.h"
#include "FieldLists.h"
#include "RecordSetHooks.h"
#include "_LblDlg.h"
#include "dbase/Cursor.h"

namespace labels {

void openLabelDialog(QWidget* parent, dbase::Cursor& data, bool currentRecordOnly) {
    LabelRecords records(data, dateFormats(), currentRecordOnly, reports::recordSetHooks());
    StandardLabelDialogActions actions(parent, records);
    TLabelDlg dialog(reportFieldChoices(fieldCaptions(), data.columns()), actions,
                     directories().settingsDirectory, directories().programDirectory,
                     currentRecordOnly, parent);
    // The actions are parented to the dialog after the dialog exists, since they are constructed
    // before it.
    actions.setParent(&dialog);
    dialog.exec();
    records.finish();
}

} // namespace labels
