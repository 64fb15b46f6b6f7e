// Times a report of many records in the columns layout written to a PDF file, against a plain
// QPainter loop that writes the same texts of the same records into a PDF file of the same
// page count, measured in the same run. Prints pages per second and their ratio.
//
//   report_benchmark [--records=10000] [--dir=/some/disk]

#include "FieldLists.h"
#include "PageTarget.h"
#include "RecordValues.h"
#include "ReportEngine.h"
#include "ReportFields.h"
#include "ReportGenerator.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "_Reps.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Each side is timed this many times, and its best run is kept.
constexpr int kRepeats = 3;
// The printed fields: item name, category, purchase date, quantity, cost.
const QList<int> kFields{0, 2, 6, 9, 10};

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of `repeats` calls, in seconds.
double bestOf(int repeats, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i)
        best = std::min(best, secondsOf(work));
    return best;
}

// Writes data.dbf into the directory that also holds the template tables, filling columns 2, 4, 8,
// 11 and 12.
void fillTable(const fs::path& directory, int count) {
    dbase::Cursor table(directory, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    const char* categories[] = {"Tools", "Garden", "Kitchen", "Office", "Books"};
    for (int i = 0; i < count; ++i) {
        table.append();
        table.setNumber(0, i + 1);
        table.setText(2, "Article number " + std::to_string(i * 7919 % 100003));
        table.setText(4, categories[i % 5]);
        table.setDate(8, "20230" + std::to_string(1 + i % 9) + "15");
        table.setNumber(11, 1 + i % 12);
        // Cost runs from -100 at i = 0 up to 1148.75 at i = 999, so negative values are printed
        // too.
        table.setNumber(12, (i % 1000) * 1.25 - 100);
        table.post();
    }
    table.flush();
}

// The plain loop: the same values of the same records, one line each, in the report's body
// font at the same column positions, a new page after as many lines as the report has rows.
int plainLoop(dbase::Cursor& data, const QString& path, const TReportRec& definition,
              int rowsPerPage) {
    // The PDF is written at high resolution. With full page on, coordinates start at the paper's
    // edge rather than at the margins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    QPainter painter(&printer);
    QFont font("Arial");
    font.setPointSize(10);
    painter.setFont(font);
    // Positions are in printer device units: one `dpi` is one inch, used for the left and top
    // offsets.
    const double dpi = printer.resolution();
    const double lineHeight = painter.fontMetrics().lineSpacing();
    reports::RecordValues values(data, dateFormats());
    int pages = 1;
    int line = 0;
    for (data.first(); data.hasRecord(); data.next()) {
        // A new page starts before the line after `rowsPerPage` lines. `pages` starts at 1, so 45
        // records at 20 rows give 3 pages.
        if (line == rowsPerPage) {
            printer.newPage();
            ++pages;
            line = 0;
        }
        double x = dpi;
        const double y = dpi + (line + 1) * lineHeight;
        for (int i = 0; i < definition.count(); ++i) {
            // Adding 2 turns the definition's field index into the table column, just as `main`
            // did when adding the fields. For example, field 0 is column 2, the item name.
            painter.drawText(QPointF(x, y), values.text(definition.fieldIndex(i) + 2));
            // The width is divided by 100 and multiplied by dots per inch, so it is taken in
            // hundredths of an inch.
            x += definition.width(i) / 100.0 * dpi;
        }
        ++line;
    }
    return pages;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 10000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    // An invalid working directory ends with exit code 1.
    QTemporaryDir root((directory.isEmpty() ? QDir::tempPath() : directory) + "/report-XXXXXX");
    if (!root.isValid()) {
        std::fprintf(stderr, "Cannot make a working directory.\n");
        return 1;
    }
    const fs::path data = root.path().toStdString();
    // The template tables and data.dbf share one directory.
    store::writeTemplateTables(data);
    std::printf("Filling %d records...\n", records);
    fillTable(data, records);

    // One shared cursor serves both the report and the loop. `plainLoop` rewinds it with `first()`
    // on every run.
    dbase::Cursor cursor(data, "data.dbf");
    cursor.open(dbase::OpenMode::Shared);
    // The captions and date formats are set globally before the definition and generator read
    // them.
    fieldCaptions() = {"Item Name",     "Producer",      "Category",      "Location",
                       "Model Number",  "Serial Number", "Purchase Date", "Warranty",
                       "Small Picture", "Quantity",      "Cost"};
    dateFormats() = {0};
    TReportRec definition;
    definition.title = "Inventory";
    // Each printed field's default width comes from its table column, which is the field index
    // plus 2.
    for (int field : kFields)
        definition.add(field, reports::defaultFieldWidth(cursor.columns().at(field + 2), false));

    const QString reportPath = root.filePath("report.pdf");
    int reportPages = 0;
    // Creating the engine, generator and PDF target is timed along with the run. `reportPages`
    // keeps the last run's count.
    const double report = bestOf(kRepeats, [&] {
        reportengine::ReportEngine engine;
        reports::ReportGenerator generator(engine, definition,
                                           {cursor, fieldCaptions(), dateFormats(), false, {}});
        reportengine::PdfTarget target(reportPath);
        engine.run(generator, target);
        reportPages = engine.pageNumber();
    });
    // Rows per page are rounded up so the plain loop's page count stays close to the report's. For
    // example, 10000 records on 200 report pages give 50 rows, and the loop also makes 200 pages.
    const int rowsPerPage = (records + reportPages - 1) / std::max(1, reportPages);

    int plainPages = 0;
    const double plain = bestOf(kRepeats, [&] {
        plainPages = plainLoop(cursor, root.filePath("plain.pdf"), definition, rowsPerPage);
    });

    // Rates are pages per second. A final ratio below 1 means the report was slower than the plain
    // loop.
    const double reportRate = reportPages / report;
    const double plainRate = plainPages / plain;
    std::printf("Report of %d records in columns to PDF: %d pages in %.2f s, %.1f pages/s\n",
                records, reportPages, report, reportRate);
    std::printf("Plain QPainter loop, same texts:        %d pages in %.2f s, %.1f pages/s\n",
                plainPages, plain, plainRate);
    std::printf("Report speed / plain loop speed: %.2f\n", reportRate / plainRate);
    return 0;
}
