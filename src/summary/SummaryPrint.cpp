/*
 * Offers the choice of printer, preview or PDF file, then runs the summary report to that target.
 * run gets or builds a page target for the destination and hands it to runThroughStatusWindow.
 * That method sets up a report engine with the summary page setup and title, wraps the printout in
 * a SummaryReport and runs the status form modally. Preview first renders all pages into a page
 * list, then opens the preview window or the opener set in its place.
 */
#include "SummaryPrint.h"

#include "PreviewWindow.h"
#include "PrintOutput.h"
#include "_Rptform.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace summary {
namespace {

// Uses the "summary" context, as the report and groupLabel do.
QString tr(const char* text) {
    return QCoreApplication::translate("summary", text);
}

} // namespace

QString summaryTitle(const QString& fieldCaption) {
    return tr("Summary By ") + fieldCaption;
}

SummaryPrintDialog::SummaryPrintDialog(std::function<void()> printerSetup, QWidget* parent)
    : QDialog(parent), m_printer(new QRadioButton(tr("&Printer"), this)),
      m_preview(new QRadioButton(tr("Pre&view"), this)),
      m_file(new QRadioButton(tr("&File (PDF)"), this)),
      m_setup(new QPushButton(tr("Printer &Setup..."), this)) {
    setObjectName("SummaryPrintDialog");
    setWindowTitle(tr("Print Summary"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* box = new QGroupBox(tr("Print To"), this);
    auto* choices = new QVBoxLayout(box);
    choices->addWidget(m_printer);
    choices->addWidget(m_preview);
    choices->addWidget(m_file);
    // Printer starts checked, so it is the default destination.
    m_printer->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(m_setup, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // printerSetup is captured by value, and an empty function is skipped instead of called.
    connect(m_setup, &QPushButton::clicked, this, [printerSetup] {
        if (printerSetup)
            printerSetup();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

// Any state other than Preview or File checked yields Printer.
SummaryDestination SummaryPrintDialog::destination() const {
    if (m_preview->isChecked())
        return SummaryDestination::Preview;
    if (m_file->isChecked())
        return SummaryDestination::File;
    return SummaryDestination::Printer;
}

QRadioButton* SummaryPrintDialog::destinationButton(SummaryDestination destination) const {
    switch (destination) {
    case SummaryDestination::Preview:
        return m_preview;
    case SummaryDestination::File:
        return m_file;
    default:
        return m_printer;
    }
}

// The engine, report and form live only for this call, so the report's reference to printout stays
// valid. A cancelled or failed run gives false.
bool SummaryPrint::runThroughStatusWindow(const SummaryPrintout& printout, const QString& status,
                                          reportengine::PageTarget& target) {
    reportengine::ReportEngine engine;
    engine.setPageSetup(summaryPageSetup());
    engine.setTitle(summaryTitle(printout.fieldCaption));
    SummaryReport report(engine, printout, status);
    TReportForm form(engine, report, target, m_parent);
    form.exec();
    return form.outcome() == TReportForm::Outcome::Completed;
}

bool SummaryPrint::run(SummaryDestination destination, const SummaryPrintout& printout) {
    const QString title = summaryTitle(printout.fieldCaption);
    switch (destination) {
    case SummaryDestination::Printer: {
        // An empty target means the printer choice was cancelled, and the status window never
        // opens.
        const auto target = reportengine::choosePrintTarget(m_chooser, summaryPageSetup(), title);
        return target && runThroughStatusWindow(printout, tr("Printing page %p"), *target);
    }
    case SummaryDestination::File: {
        // An empty path means the file choice was cancelled.
        const QString path = m_chooser.choosePdfFile(reportengine::pdfFileNameFor(title));
        if (path.isEmpty())
            return false;
        reportengine::PdfTarget target(path);
        return runThroughStatusWindow(printout, tr("Printing page %p"), target);
    }
    case SummaryDestination::Preview:
        // Preview leaves the switch and continues below.
        break;
    }
    reportengine::PageList pages;
    // Pages are first collected in memory, with a "Generating" status instead of "Printing".
    if (!runThroughStatusWindow(printout, tr("Generating page %p"), pages))
        return false;
    // A set opener receives the pages in place of the modal preview window.
    if (m_openPreview) {
        m_openPreview(pages);
    } else {
        reportengine::PreviewWindow preview(tr("Summary Preview"), pages,
                                            reportengine::RulerUnit::Inches, m_chooser, m_parent);
        preview.exec();
    }
    // True once the pages exist, whatever happens in the preview.
    return true;
}

} // namespace summary
