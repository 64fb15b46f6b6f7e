/*
 * Runs a report's pages to the printer or to a preview. run checks the margins and builds the
 * engine and generator, and runPages picks the target. Both go through a modal status window that
 * composes the pages. Any after-run step is called once that window closes, before a preview
 * opens.
 */
#include "ReportRun.h"

#include "ReportPage.h"
#include "_RptPrev.h"
#include "_Rptform.h"
#include "platform/Messages.h"

#include <QCoreApplication>

namespace reports {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("reports", text);
}

} // namespace

bool ReportRun::runThroughStatusWindow(reportengine::ReportEngine& engine,
                                       reportengine::PageEvents& events,
                                       reportengine::PageTarget& target,
                                       const std::function<void()>& afterRun) {
    TReportForm form(engine, events, target, m_parent);
    // The form runs modally. afterRun is called whatever the outcome, and only a completed run
    // counts as success.
    form.exec();
    if (afterRun)
        afterRun();
    return form.outcome() == TReportForm::Outcome::Completed;
}

bool ReportRun::run(ReportOutput output, const TReportRec& definition,
                    const ReportGenerator::Source& source) {
    if (const auto problem = marginProblem(definition)) {
        platform::warning(*problem);
        return false;
    }
    reportengine::ReportEngine engine;
    ReportGenerator generator(engine, definition, source);
    // The stall warning runs after the status window closes, so engine.pageNumber() then names the
    // page where the generator stopped.
    return runPages(output, engine, generator, definition.inCentimetres(), [&] {
        if (generator.stalled())
            platform::warning(tr("The report stopped on page %1: the page has no room for the "
                                 "records. Choose a smaller font, smaller margins or a larger "
                                 "page.")
                                  .arg(engine.pageNumber()));
    });
}

bool ReportRun::runPages(ReportOutput output, reportengine::ReportEngine& engine,
                         reportengine::PageEvents& events, bool centimetres,
                         const std::function<void()>& afterRun) {
    if (output == ReportOutput::Printer) {
        const auto target =
            reportengine::choosePrintTarget(m_chooser, engine.pageSetup(), engine.title());
        // An empty target means the print choice was cancelled: nothing is composed and false is
        // returned.
        return target && runThroughStatusWindow(engine, events, *target, afterRun);
    }
    // The preview's pages live in memory: no file that two running programs could share.
    reportengine::PageList pages;
    if (!runThroughStatusWindow(engine, events, pages, afterRun))
        return false;
    // The preview opens only after a completed run, and a set opener takes the place of the
    // preview window.
    if (m_openPreview) {
        m_openPreview(pages, centimetres);
    } else {
        TRptPrev preview(pages, centimetres, m_chooser, m_parent);
        preview.exec();
    }
    return true;
}

} // namespace reports
