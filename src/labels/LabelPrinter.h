#pragma once

#include "LabelSheet.h"
#include "PageItems.h"
#include "PageSetup.h"
#include "RecordValues.h"
#include "_Lbls.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dbase {
class Cursor;
}

namespace labels {

// A label definition as a print run needs it: every length in inches, every count read.
struct LabelJob {
    reportengine::PageSetup page; // no margins: labels are placed from the paper's edge
    reportengine::LabelLayout layout;
    double bodyLeft = 0;
    double bodyTop = 0;
    double headerLeft = 0;
    double headerTop = 0;
    double logoLeft = 0;
    double logoTop = 0;
    int firstLabel = 1;
    int copies = 1;
    int recordsPerLabel = 1;
    reportengine::FontSpec bodyFont;
    reportengine::FontSpec headerFont;
    QStringList headerLines;
    QString logoFile;
    QList<TLabelField> fields;
    bool centimetres = false;

    // Lengths in the definition's unit, "." or "," as decimal mark; across and down as whole
    // numbers (unreadable ones 0).
    static LabelJob of(const TLabelRec& definition, int copies);

    // Why the labels cannot be printed on the page (no size, overlapping labels, a sheet wider
    // or taller than the page, a first label beyond the sheet), in the definition's unit; or
    // nothing.
    std::optional<QString> problem() const;
};

// Prints the records of a record set, or only its current record, onto the label positions:
// a label's fixed header lines, the fields of one or more records, and a logo; copies of each
// label on consecutive positions; positions before the first label of the first page empty.
class LabelPrinter : public reportengine::LabelEvents {
public:
    struct Source {
        dbase::Cursor& data;
        QList<int> dateFormats;
        bool oneRecord = false;
    };

    // Pictures without a size of their own are shown at `pixelsPerInch`, as on the screen.
    LabelPrinter(const LabelJob& job, const Source& source, double pixelsPerInch = 96);

    void beforePrint() override;
    void printLabel(reportengine::ReportEngine& engine, int position) override;
    bool afterLabel() override;
    void afterPrint() override;

private:
    struct Line {
        int column = 0;
        reports::ReportFieldKind kind = reports::ReportFieldKind::Text;
        std::vector<int> inLineColumns;
    };

    bool atEnd() const;
    void nextRecord();
    void backToLabelStart();
    bool lineFits(reportengine::ReportEngine& engine) const;
    void printHeader(reportengine::ReportEngine& engine);
    void printBody(reportengine::ReportEngine& engine);
    void printRecord(reportengine::ReportEngine& engine);
    void printPicture(reportengine::ReportEngine& engine, const Line& line);
    // Answers the height drawn.
    double drawFitted(reportengine::ReportEngine& engine, const QImage& image, QPointF at);
    QString safeText(int column) const;

    LabelJob m_job;
    Source m_source;
    reports::RecordValues m_values;
    double m_pixelsPerInch;
    std::vector<Line> m_lines;
    QImage m_logo;
    bool m_oneRecordDone = false;
    bool m_printed = false;
    int m_copy = 0;
    int m_movedInLabel = 0;
};

} // namespace labels
