/*
 * Readies the records and runs a label print or preview. LabelRecords rewinds the cursor and, for
 * a full set, calls the window's hooks once before the first run and once when finished.
 * LabelRun::run checks the sheet, then the records, then hands a LabelSheet driven by a
 * LabelPrinter to ReportRun.
 */
#include "LabelRun.h"

#include "RecordSetHooks.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace labels {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("labels", text);
}

// Falls back to 96 without a primary screen; pictures are sized with this so they match the
// screen.
double screenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96;
}

} // namespace

// m_lifted makes beforeReport run only once across repeated runs, until finish clears it.
bool LabelRecords::prepareRun() {
    if (m_oneRecord)
        return m_data.hasRecord();
    if (!m_lifted && m_hooks) {
        m_hooks->beforeReport();
        m_lifted = true;
    }
    m_data.first();
    return m_data.hasRecord();
}

void LabelRecords::finish() {
    if (m_lifted && m_hooks)
        m_hooks->afterReportAt('A');
    m_lifted = false;
}

// The sheet is checked before the cursor is touched, and a database error while preparing the
// records is reported rather than passed on.
bool LabelRun::run(reports::ReportOutput output, const TLabelRec& definition, int copies,
                   LabelRecords& records) {
    const LabelJob job = LabelJob::of(definition, copies);
    if (const auto problem = job.problem()) {
        platform::warning(*problem);
        return false;
    }
    try {
        if (!records.prepareRun()) {
            platform::information(tr("There are no records to print labels for."));
            return false;
        }
    } catch (const dbase::DbError& error) {
        platform::error(
            tr("The labels could not be printed:\r%1").arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    reportengine::ReportEngine engine;
    engine.setPageSetup(job.page);
    engine.setTitle(tr("Labels"));
    engine.setStatusFormat("Printing Page %p\r%0\r%1");
    LabelPrinter printer(job, records.source(), screenPixelsPerInch());
    reportengine::LabelSheet sheet(engine, job.layout, printer);
    reports::ReportRun pages(m_parent, m_chooser);
    pages.setPreviewOpener(m_openPreview);
    return pages.runPages(output, engine, sheet, job.centimetres);
}

} // namespace labels
