/*
 * Turns the user's choice of output into a PageTarget and sends a PageList to it. printPages goes
 * through choosePrintTarget, which asks the OutputChooser whether any printer exists and, when
 * none does, offers a PDF file after a confirmation. savePagesAsPdf asks for a file directly.
 * DialogOutputChooser keeps the name of the last printer accepted in either dialog, so the next
 * print dialog opens on it. When a target fails, sendPages shows its error text; a cancelled
 * dialog only makes these calls return false or nullptr, with no message.
 */
#include "PrintOutput.h"

#include "ReportEngine.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace reportengine {
namespace {

// Every text shown by this file is looked up under the translation context "reportengine".
QString tr(const char* text) {
    return QCoreApplication::translate("reportengine", text);
}

} // namespace

// The base answers from the system; a chooser can override this to act as a machine without
// printers.
bool OutputChooser::printerInstalled() const {
    return ReportEngine::printerInstalled();
}

std::unique_ptr<QPrinter> DialogOutputChooser::choosePrinter(const PageSetup& setup,
                                                             const QString& title) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer->setPrinterName(m_printerName);
    printer->setPageLayout(setup.pageLayout());
    printer->setDocName(title);
    QPrintDialog dialog(printer.get(), m_parent);
    dialog.setWindowTitle(tr("Print"));
    // A cancelled dialog leaves the remembered printer name unchanged; only an accepted one
    // updates it.
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    m_printerName = printer->printerName();
    return printer;
}

void DialogOutputChooser::selectPrinter(const PageSetup& setup) {
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    printer.setPageLayout(setup.pageLayout());
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(tr("Select Printer"));
    // This dialog only picks a printer to remember, and the QPrinter is dropped afterwards, so
    // printing to a file is not offered.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() == QDialog::Accepted)
        m_printerName = printer.printerName();
}

QString DialogOutputChooser::choosePdfFile(const QString& suggestedName) {
    QString path = QFileDialog::getSaveFileName(
        m_parent, tr("Save as PDF"), QDir::home().filePath(suggestedName), tr("PDF Files (*.pdf)"));
    // The suffix is added only when it is missing, compared without case: "Sales" becomes
    // "Sales.pdf", while "Sales.PDF" stays as it is. A cancelled dialog's empty path stays empty.
    if (!path.isEmpty() && !path.endsWith(".pdf", Qt::CaseInsensitive))
        path += ".pdf";
    return path;
}

QString pdfFileNameFor(const QString& title) {
    QString name = title.trimmed();
    // Each backslash, slash, colon, asterisk, question mark, quote, angle bracket, bar or control
    // character becomes "_": the title " Q1/Q2 " is trimmed to "Q1/Q2" and gives "Q1_Q2.pdf".
    name.replace(QRegularExpression(R"([\\/:*?"<>|\x00-\x1f])"), "_");
    // A title that is empty after trimming, such as "   ", gives "Report.pdf".
    return (name.isEmpty() ? QString("Report") : name) + ".pdf";
}

std::unique_ptr<PageTarget> choosePrintTarget(OutputChooser& chooser, const PageSetup& setup,
                                              const QString& title) {
    if (!chooser.printerInstalled()) {
        // Linux systems often have no printer set up; a PDF file is the way to paper then.
        if (!platform::confirm(tr("No printers installed on your system!\rThe pages can be "
                                  "saved as a PDF file instead. Save them as a PDF file?"),
                               platform::MessageKind::Warning))
            return nullptr;
        const QString path = chooser.choosePdfFile(pdfFileNameFor(title));
        if (path.isEmpty())
            return nullptr;
        return std::make_unique<PdfTarget>(path);
    }
    // The chosen printer's ownership passes to the PrinterTarget.
    if (auto printer = chooser.choosePrinter(setup, title))
        return std::make_unique<PrinterTarget>(std::move(printer));
    return nullptr;
}

namespace {

// Reports a failed send with the target's own error text, so every caller gets the same message.
bool sendPages(const PageList& pages, PageTarget& target) {
    if (pages.sendTo(target))
        return true;
    platform::error(target.errorText());
    return false;
}

} // namespace

bool savePagesAsPdf(const PageList& pages, OutputChooser& chooser) {
    const QString path = chooser.choosePdfFile(pdfFileNameFor(pages.title()));
    if (path.isEmpty())
        return false;
    PdfTarget target(path);
    return sendPages(pages, target);
}

bool printPages(const PageList& pages, OutputChooser& chooser) {
    const auto target = choosePrintTarget(chooser, pages.setup(), pages.title());
    // A null target means the user cancelled: false, with no send and no message.
    return target && sendPages(pages, *target);
}

} // namespace reportengine
