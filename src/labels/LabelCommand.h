#pragma once

class QWidget;

namespace dbase {
class Cursor;
}

namespace labels {

// The print chooser's "Labels": the label dialog over the records of `data`, or over its
// current record only.
void openLabelDialog(QWidget* parent, dbase::Cursor& data, bool currentRecordOnly);

} // namespace labels
