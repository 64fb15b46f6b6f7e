#pragma once

#include "SummaryReport.h"

#include <QDialog>
#include <functional>

class QRadioButton;
class QPushButton;

namespace reportengine {
class OutputChooser;
class PageList;
} // namespace reportengine

namespace summary {

enum class SummaryDestination { Printer, Preview, File };

// "Print Summary": whether the summary goes to the printer, to the preview or into a PDF file.
// The printer's own dialog follows for copies, collation and two-sided printing.
class SummaryPrintDialog : public QDialog {
    Q_OBJECT
public:
    // `printerSetup` runs when the user asks to choose a printer beforehand.
    SummaryPrintDialog(std::function<void()> printerSetup, QWidget* parent = nullptr);

    SummaryDestination destination() const;
    QRadioButton* destinationButton(SummaryDestination destination) const;
    QPushButton* printerSetupButton() const { return m_setup; }

private:
    QRadioButton* m_printer;
    QRadioButton* m_preview;
    QRadioButton* m_file;
    QPushButton* m_setup;
};

// Runs a summary printout to a destination through the status window.
class SummaryPrint {
public:
    SummaryPrint(QWidget* parent, reportengine::OutputChooser& chooser)
        : m_parent(parent), m_chooser(chooser) {}

    // False when nothing was printed or shown (a cancelled choice or run, a failed output).
    bool run(SummaryDestination destination, const SummaryPrintout& printout);

    // Opens the preview window; tests replace it to look at the pages instead.
    using PreviewOpener = std::function<void(const reportengine::PageList&)>;
    void setPreviewOpener(PreviewOpener opener) { m_openPreview = std::move(opener); }

private:
    bool runThroughStatusWindow(const SummaryPrintout& printout, const QString& status,
                                reportengine::PageTarget& target);

    QWidget* m_parent;
    reportengine::OutputChooser& m_chooser;
    PreviewOpener m_openPreview;
};

// The title of a printed summary: "Summary By " and the field.
QString summaryTitle(const QString& fieldCaption);

} // namespace summary
