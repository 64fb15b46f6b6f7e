/*
 * Implements three page targets. PageList keeps the pages in memory and can replay them into
 * another target through the same begin, addPage and end sequence. PrinterTarget opens a QPainter
 * on its QPrinter in begin, draws each page at the printer's resolution with label outlines
 * hidden, and closes the painter in end. PdfTarget is a PrinterTarget on a high-resolution
 * QPrinter that writes a PDF file, and gives its own message when the file cannot be started.
 */
#include "PageTarget.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace reportengine {

bool PageList::begin(const PageSetup& setup, const QString& title) {
    // Beginning again drops the pages of an earlier run.
    m_pages.clear();
    m_setup = setup;
    m_title = title;
    return true;
}

bool PageList::sendTo(PageTarget& target) const {
    if (!target.begin(m_setup, m_title))
        return false;
    for (const Page& page : m_pages)
        target.addPage(page);
    return target.end();
}

PrinterTarget::PrinterTarget(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

PrinterTarget::~PrinterTarget() {
    // A painter still active, for instance because end was never called, is ended before the
    // printer it draws on goes away.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PrinterTarget::begin(const PageSetup& setup, const QString& title) {
    // A full page puts the painter's origin at the paper's corner, where page items are measured
    // from.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(setup.pageLayout());
    m_printer->setDocName(title);
    m_painter = std::make_unique<QPainter>();
    m_firstPage = true;
    m_error.clear();
    if (!m_painter->begin(m_printer.get())) {
        m_error = QCoreApplication::translate("reportengine", "The printer could not be started.");
        return false;
    }
    return true;
}

void PrinterTarget::addPage(const Page& page) {
    if (!m_painter || !m_painter->isActive())
        return;
    // A new sheet is started only between pages, so the first page is not preceded by a blank one.
    if (!m_firstPage)
        m_printer->newPage();
    m_firstPage = false;
    // One resolution serves both axes: at 1200 dots per inch an item 1 inch from the edge lands at
    // pixel 1200.
    const double resolution = m_printer->resolution();
    paintPage(*m_painter, page, {resolution, resolution}, Outlines::Hide);
}

bool PrinterTarget::end() {
    if (!m_painter || !m_painter->isActive())
        return false;
    m_painter->end();
    if (m_printer->printerState() == QPrinter::Error) {
        m_error = QCoreApplication::translate("reportengine", "The printer reported an error.");
        return false;
    }
    return true;
}

namespace {

std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setCreator(QCoreApplication::applicationName());
    return printer;
}

} // namespace

PdfTarget::PdfTarget(const QString& path) : PrinterTarget(pdfPrinter(path)), m_path(path) {}

bool PdfTarget::begin(const PageSetup& setup, const QString& title) {
    if (PrinterTarget::begin(setup, title))
        return true;
    m_error = QCoreApplication::translate("reportengine", "The file %1 could not be written.")
                  .arg(m_path);
    return false;
}

} // namespace reportengine
