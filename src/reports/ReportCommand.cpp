#include "ReportCommand.h"

#include "Directories.h"
#include "FieldLists.h"
#include "PrintOutput.h"
#include "RecordSetHooks.h"
#include "ReportRun.h"
#include "_Reps.h"

namespace reports {

void openReportDialog(QWidget* parent, dbase::Cursor& data, bool currentRecordOnly) {
    reportengine::DialogOutputChooser chooser(parent);
    ReportRun run(parent, chooser);
    run.run(ReportOutput::Preview, currentReport(),
            {data, fieldCaptions(), dateFormats(), currentRecordOnly, recordSetHooks()});
}

} // namespace reports
