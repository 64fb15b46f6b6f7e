#pragma once

#include "PageSetup.h"
#include "PageTarget.h"

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace reportengine {

// How the user picks where pages are printed. The program asks with the system's dialogs;
// tests answer directly.
class OutputChooser {
public:
    virtual ~OutputChooser() = default;
    virtual bool printerInstalled() const;
    // A printer set up in the print dialog for pages laid out by `setup`; none when cancelled.
    virtual std::unique_ptr<QPrinter> choosePrinter(const PageSetup& setup,
                                                    const QString& title) = 0;
    // The path of a PDF file to write, or empty when cancelled.
    virtual QString choosePdfFile(const QString& suggestedName) = 0;
};

// The system's print dialog and file dialog over `parent`. A printer chosen beforehand with
// selectPrinter is the one the print dialog offers first.
class DialogOutputChooser : public OutputChooser {
public:
    explicit DialogOutputChooser(QWidget* parent) : m_parent(parent) {}
    std::unique_ptr<QPrinter> choosePrinter(const PageSetup& setup, const QString& title) override;
    QString choosePdfFile(const QString& suggestedName) override;
    // The print dialog as a printer set-up: remembers the printer chosen.
    void selectPrinter(const PageSetup& setup);

private:
    QWidget* m_parent;
    QString m_printerName;
};

// Where a print goes: the printer the user picks; or, when the system has no printer, a PDF file
// if the user agrees to one. None when the user cancelled.
std::unique_ptr<PageTarget> choosePrintTarget(OutputChooser& chooser, const PageSetup& setup,
                                              const QString& title);

// Asks for a PDF file and writes the pages into it; messages say what went wrong. True when a
// file was written.
bool savePagesAsPdf(const PageList& pages, OutputChooser& chooser);
// Asks for a printer (see choosePrintTarget) and prints the pages; true when they were printed.
bool printPages(const PageList& pages, OutputChooser& chooser);

// The file name a title suggests: the title with characters that file systems refuse replaced,
// "Report" for an empty one, and ".pdf".
QString pdfFileNameFor(const QString& title);

} // namespace reportengine
