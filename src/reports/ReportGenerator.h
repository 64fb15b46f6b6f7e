#pragma once

#include "RecordValues.h"
#include "ReportEngine.h"
#include "_Reps.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <map>
#include <vector>

namespace dbase {
class Cursor;
}

namespace reports {

class RecordSetHooks;

// Prints the records of a record set, or only its current record, as a report definition
// lays them down: fields in columns (a table, one row per record, with captions, grid and
// totals) or fields in rows (a block of caption and value lines per record).
class ReportGenerator : public reportengine::PageEvents {
public:
    struct Source {
        dbase::Cursor& data;
        QStringList captions; // field i is data column i + 2
        QList<int> dateFormats;
        bool oneRecord = false;
        RecordSetHooks* hooks = nullptr;
    };

    // Sets `engine` up for the definition: the page, the job title.
    ReportGenerator(reportengine::ReportEngine& engine, const TReportRec& definition,
                    const Source& source);

    void beforePrint() override;
    void printHeader(int page) override;
    bool printPage(int page) override;
    void printFooter(int page) override;
    void afterPrint() override;

    // The report stopped because a page had no room for anything of the records: the font
    // or the margins leave too little of the page.
    bool stalled() const { return m_stalled; }

    // The title as printed: its first 31 characters.
    static QString printedTitle(const QString& title);

private:
    struct Entry {
        int column = 0;
        QString caption;
        ReportFieldKind kind = ReportFieldKind::Text;
        bool inLine = false;
        std::vector<int> inLineEntries; // of a lead entry
        int columnNumber = 0;
        double width = 0; // inches
        long double total = 0;
        int memoResume = 0;
        bool totalPrinted = false;
    };

    bool atEnd() const;
    void nextRecord();
    void useBodyFont();
    void useCaptionStyle();
    QString valueText(const Entry& lead, bool trimmed) const;
    QString safeText(int column) const;
    QString trimmedToWidth(QString text, double width);
    const QImage& picture(int entry);
    void addToTotal(Entry& lead);
    bool anyNumericLead() const;
    void drawRule();

    // Fields in columns.
    bool columnsPage(int page);
    void fitColumns();
    void captionRow();
    void dataTabStops();
    void textCell(Entry& lead);
    double pictureHeight(int entry);
    void drawPictureCell(int entry);
    bool columnsRow();
    bool totalsRow();

    // Fields in rows.
    bool rowsPage(int page);
    void rowCaption(const QString& caption);
    bool rowsEntry(int entry);
    bool totalsBlock();

    reportengine::ReportEngine& m_engine;
    TReportRec m_definition;
    Source m_source;
    RecordValues m_values;
    reportengine::FontSpec m_body;
    QString m_title;

    std::vector<Entry> m_entries;
    std::vector<int> m_leads;
    bool m_totals = false;
    bool m_totalsPending = false;
    bool m_oneRecordDone = false;
    bool m_picturesDone = false;
    bool m_hasMemoColumns = false;
    bool m_hasPictureColumns = false;
    int m_resumeEntry = 0;
    double m_labelWidth = 0;
    std::map<int, QImage> m_pictures; // of the current record, by entry
    // Whether this page took any of the records, so that a page that cannot take anything
    // ends the report instead of asking for the same page for ever.
    bool m_progress = false;
    bool m_stalled = false;
};

} // namespace reports
