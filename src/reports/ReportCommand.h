#pragma once

class QWidget;

namespace dbase {
class Cursor;
}

namespace reports {

// The print chooser's "Standard Report": the report over the records of `data`, or over its
// current record only.
void openReportDialog(QWidget* parent, dbase::Cursor& data, bool currentRecordOnly);

} // namespace reports
