#pragma once

#include "LabelPrinter.h"
#include "ReportRun.h"

#include <QList>

class QWidget;

namespace reports {
class RecordSetHooks;
}

namespace labels {

// The records labels are printed for: every record of the window's set, or its current record
// only. For every record the window's letter range is lifted at the first run and stays lifted
// while the label dialog is open; when the dialog closes, the window shows the first letter.
class LabelRecords {
public:
    LabelRecords(dbase::Cursor& data, QList<int> dateFormats, bool oneRecord,
                 reports::RecordSetHooks* hooks)
        : m_data(data), m_dateFormats(std::move(dateFormats)), m_oneRecord(oneRecord),
          m_hooks(hooks) {}

    bool oneRecord() const { return m_oneRecord; }
    // Before a run: the set covers what the labels print. False when it holds no record.
    bool prepareRun();
    // When the dialog closes.
    void finish();
    LabelPrinter::Source source() const { return {m_data, m_dateFormats, m_oneRecord}; }

private:
    dbase::Cursor& m_data;
    QList<int> m_dateFormats;
    bool m_oneRecord;
    reports::RecordSetHooks* m_hooks;
    bool m_lifted = false;
};

// Print and Preview of labels: the sheet checked against the page, the records checked, then
// the printer (or a PDF file when the system has none) or the preview, through the status
// window.
class LabelRun {
public:
    LabelRun(QWidget* parent, reportengine::OutputChooser& chooser)
        : m_parent(parent), m_chooser(chooser) {}

    // False when nothing was printed or shown.
    bool run(reports::ReportOutput output, const TLabelRec& definition, int copies,
             LabelRecords& records);

    void setPreviewOpener(reports::ReportRun::PreviewOpener opener) {
        m_openPreview = std::move(opener);
    }

private:
    QWidget* m_parent;
    reportengine::OutputChooser& m_chooser;
    reports::ReportRun::PreviewOpener m_openPreview;
};

} // namespace labels
