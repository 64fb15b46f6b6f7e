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
                                       ReportGenerator& generator,
                                       reportengine::PageTarget& target) {
    TReportForm form(engine, generator, target, m_parent);
    form.exec();
    if (generator.stalled())
        platform::warning(tr("The report stopped on page %1: the page has no room for the "
                             "records. Choose a smaller font, smaller margins or a larger page.")
                              .arg(engine.pageNumber()));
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
    if (output == ReportOutput::Printer) {
        const auto target =
            reportengine::choosePrintTarget(m_chooser, engine.pageSetup(), engine.title());
        return target && runThroughStatusWindow(engine, generator, *target);
    }
    // The preview's pages live in memory: no file that two running programs could share.
    reportengine::PageList pages;
    if (!runThroughStatusWindow(engine, generator, pages))
        return false;
    if (m_openPreview) {
        m_openPreview(pages, definition.inCentimetres());
    } else {
        TRptPrev preview(pages, definition.inCentimetres(), m_chooser, m_parent);
        preview.exec();
    }
    return true;
}

} // namespace reports
