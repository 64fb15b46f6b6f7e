#pragma once

#include "ReportGenerator.h"

#include <functional>
#include <memory>

class QWidget;

namespace reportengine {
class OutputChooser;
class PageList;
} // namespace reportengine

namespace reports {

enum class ReportOutput { Printer, Preview };

// Print and Preview of a report definition: the margin check, the printer (or a PDF file when
// the system has none), the status window, and for Preview the preview window.
class ReportRun {
public:
    ReportRun(QWidget* parent, reportengine::OutputChooser& chooser)
        : m_parent(parent), m_chooser(chooser) {}

    // False when nothing was printed or shown: a margin problem, a cancelled choice or run.
    bool run(ReportOutput output, const TReportRec& definition,
             const ReportGenerator::Source& source);

    // The steps every printout takes: `events` composed by `engine` into the printer the user
    // picks (or a PDF file when the system has none) or into the preview, through the status
    // window. `afterRun` is told when the status window has closed, before any preview.
    bool runPages(ReportOutput output, reportengine::ReportEngine& engine,
                  reportengine::PageEvents& events, bool centimetres,
                  const std::function<void()>& afterRun = {});

    // Opens the preview window; tests replace it to look at the pages instead.
    using PreviewOpener = std::function<void(const reportengine::PageList&, bool centimetres)>;
    void setPreviewOpener(PreviewOpener opener) { m_openPreview = std::move(opener); }

private:
    bool runThroughStatusWindow(reportengine::ReportEngine& engine,
                                reportengine::PageEvents& events, reportengine::PageTarget& target,
                                const std::function<void()>& afterRun);

    QWidget* m_parent;
    reportengine::OutputChooser& m_chooser;
    PreviewOpener m_openPreview;
};

} // namespace reports
