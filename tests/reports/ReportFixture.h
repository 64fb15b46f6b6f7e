#pragma once

#include "FixedLocale.h"
#include "PageTarget.h"
#include "PdfProbe.h"
#include "QStringPrinter.h"
#include "ReportEngine.h"
#include "ReportGenerator.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_Reps.h"
#include "dbase/Cursor.h"
#include "platform/Clock.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// An inventory table of the program's own layout in a fresh directory, and reports of it
// rendered to memory or to PDF.
class ReportFixture : public testing::Test {
public:
    static QStringList captions();

protected:
    // Field positions in the caption list (field i is column i + 2).
    enum Field {
        ItemName = 0,
        Producer = 1,
        Category = 2,
        PurchaseDate = 6,
        SmallPicture = 8,
        Quantity = 9,
        Cost = 10,
        Value = 12,
        Notes = 20,
        Picture = 21,
    };

    struct Item {
        std::string name{};
        std::string category{};
        std::optional<double> cost{};
        std::string notes{};
        QImage picture{};
        std::string purchased{}; // YYYYMMDD
        std::optional<double> quantity{};
        std::string producer{};
    };

    ReportFixture();

    void add(const Item& item);
    dbase::Cursor& data() { return *m_data; }

    // A definition printing `fields`, each with its default width.
    TReportRec definition(const QList<int>& fields, bool rows = false) const;

    reports::ReportGenerator::Source source(bool oneRecord = false);
    reportengine::PageList compose(const TReportRec& definition, bool oneRecord = false);
    // The report as a PDF file; the path lies in the fixture's directory.
    QString pdf(const TReportRec& definition, bool oneRecord = false);
    QStringList pdfPages(const TReportRec& definition, bool oneRecord = false);

    TempDir m_dir;
    FixedLocale m_locale{'.', ','};
    platform::FixedClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};
    const platform::Clock* m_previousClock = nullptr;
    ScriptedMessages m_messages;
    std::unique_ptr<dbase::Cursor> m_data;
    QList<int> m_dateFormats{1};
    bool m_stalled = false;
    int m_pdfCount = 0;

    ~ReportFixture() override;
};

// The lines of a page as pdftotext lays them out, without the empty ones.
QStringList nonEmptyLines(const QString& page);
// The line holding `text`, or an empty one.
QString lineWith(const QStringList& lines, const QString& text);
// How often `text` occurs in `pages`.
int occurrences(const QStringList& pages, const QString& text);
