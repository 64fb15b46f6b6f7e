// Times grouping a table of many records by a field against a full scan of the same table in
// the same run, and prints the figures and their ratios: by Category (a dozen values), and by a
// field with 10,000 distinct values, also through the Summary window itself.
//
//   summary_benchmark [--records=100000] [--dir=/some/disk]

#include "PrintOutput.h"
#include "RecordStore.h"
#include "SummaryChart.h"
#include "SummaryCollector.h"
#include "SummaryFields.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "_summar1.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Field numbers as the summary uses them; column() turns each into its table column.
constexpr int kItemName = 0;
constexpr int kCategory = 2;
constexpr int kModelNumber = 4;
constexpr int kQuantity = 9;
constexpr int kValue = 12;
// Model numbers repeat every 10,000 records, so at least that many records are needed for all
// 10,000 groups to appear.
constexpr int kDistinctModels = 10000;

// Fifteen entries, among them "Tools" and "tools" and one empty string; the check at the end
// expects 14 category groups.
const char* const kCategories[] = {"Tools",   "tools",    "Furniture", "Books",   "Garden",
                                   "Kitchen", "Lighting", "Music",     "Office",  "Toys",
                                   "Clothes", "",         "Sports",    "Jewelry", "ELECTRONICS"};

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The best of `repeats` runs: the figure least disturbed by the rest of the machine.
double bestOf(int repeats, const std::function<void()>& work) {
    // Starts far above any real time, so the first run always becomes the best; with zero repeats
    // that value is returned.
    double best = 1e300;
    for (int i = 0; i < repeats; ++i)
        best = std::min(best, millisecondsOf(work));
    return best;
}

// Column 0 bypasses this mapping in fillTable and takes the running number 1..count directly.
int column(int field) {
    return summary::columnOfField(field);
}

void fillTable(const fs::path& data, int count) {
    dbase::Cursor table(data, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    for (int i = 0; i < count; ++i) {
        table.append();
        table.setNumber(0, i + 1);
        table.setText(column(kItemName), "Item " + std::to_string(i));
        table.setText(column(kCategory), kCategories[i % std::size(kCategories)]);
        table.setText(column(kModelNumber), "M-" + std::to_string(i % kDistinctModels));
        table.setNumber(column(kQuantity), i % 7);
        // Values run from -100 (i % 1000 == 0) to 1148.75 (i % 1000 == 999), so both groupings
        // must reach the same total sum.
        table.setNumber(column(kValue), (i % 1000) * 1.25 - 100);
        table.post();
    }
    table.flush();
}

// Answers every request for a printer or PDF file with nothing while the Summary window is timed.
class NoOutput : public reportengine::OutputChooser {
public:
    std::unique_ptr<QPrinter> choosePrinter(const reportengine::PageSetup&,
                                            const QString&) override {
        return nullptr;
    }
    QString choosePdfFile(const QString&) override { return {}; }
};

struct Figure {
    const char* name;
    double milliseconds;
    double target; // at most this many scans; 0: for comparison
};

} // namespace

int main(int argc, char** argv) {
    // Set before the QApplication exists, so the window can be built and shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(kDistinctModels, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/summary-XXXXXX"
                                           : directory + "/summary-XXXXXX");
    if (!root.isValid()) {
        std::fprintf(stderr, "Cannot make a working directory.\n");
        return 1;
    }
    const fs::path data = fs::path(root.path().toStdString());
    store::writeTemplateTables(data);
    std::printf("Filling %d records...\n", records);
    fillTable(data, records);

    std::size_t scanned = 0;
    // A scan in stored order that counts the records with a category; with 100,000 records, index
    // 11 of the 15 categories is empty on 6,666 of them, so scanned is 93,334.
    const double scan = bestOf(3, [&] {
        dbase::Cursor cursor(data, "data.dbf");
        cursor.open();
        scanned = 0;
        for (cursor.first(); cursor.hasRecord(); cursor.next())
            scanned += cursor.text(column(kCategory)).empty() ? 0 : 1;
    });

    // Each run assigns the groups anew, so the result of the last run is what is checked below;
    // value and quantity are the columns summed per group.
    const auto grouping = [&](int field, summary::SummaryGroups& groups) {
        return bestOf(3, [&] {
            groups = summary::collectSummary(data, "data.dbf", store::FilterState::Off,
                                             {column(field), column(kValue), column(kQuantity)});
        });
    };
    summary::SummaryGroups byCategory;
    const double category = grouping(kCategory, byCategory);
    summary::SummaryGroups byModel;
    const double model = grouping(kModelNumber, byModel);
    // Times the chart data and a descending sort by sum over the 10,000 model groups; sortBy
    // reorders byModel in place.
    const double graph = bestOf(3, [&] {
        const auto points = summary::summaryPoints(byModel);
        const auto slices = summary::summarySlices(byModel);
        byModel.sortBy(summary::SummaryColumn::Sum, Qt::DescendingOrder);
    });

    NoOutput output;
    summary::SummaryDatabase database;
    database.directory = data;
    database.tableFileName = "data.dbf";
    database.filter = store::FilterState::Off;
    for (int i = 0; i < 22; ++i)
        database.captions << QString("Field %1").arg(i);
    database.columns = store::recordTableColumns();
    database.quantityField = kQuantity;
    // The numeric field lives in the global summary settings and must be set before the dialog is
    // built.
    summary::summarySettings().numericField = kValue;
    int shownRows = 0;
    const double window = bestOf(2, [&] {
        summary::TSummaryDlg dialog(database, output);
        dialog.show();
        emit dialog.groupFieldBox()->activated(kModelNumber);
        // Lets the work started by the activation run before the grid's rows are counted.
        QApplication::processEvents();
        shownRows = dialog.grid()->model()->rowCount();
    });

    // Quantity is i % 7, so the total count is a sum of quantities, not of records: for 100,000
    // records it is 14,285 cycles of 21 plus 0+1+2+3+4, that is 299,995.
    const std::int64_t expectedCount = [&] {
        std::int64_t count = 0;
        for (int i = 0; i < records; ++i)
            count += i % 7;
        return count;
    }();
    const bool rightCounts = byCategory.size() == 14 && byModel.size() == kDistinctModels &&
                             shownRows == kDistinctModels &&
                             byCategory.totalCount() == expectedCount &&
                             byModel.totalCount() == expectedCount &&
                             byCategory.totalSum() == byModel.totalSum();

    const Figure figures[] = {
        {"Group by Category", category, 3.0},
        {"Group by a field of 10,000 values", model, 3.0},
        {"Summary window, 10,000 groups", window, 3.0},
        {"Graph data and value sort, 10,000", graph, 0},
    };
    std::printf("\n%d records; full scan in stored order: %.2f ms (%zu records)\n\n", records,
                scan, scanned);
    std::printf("%-36s %12s %10s %8s\n", "Pass", "ms", "scans", "target");
    bool allMet = true;
    for (const Figure& figure : figures) {
        // Each time is given in full scans: a 50 ms pass against a 20 ms scan is 2.5, which meets
        // a target of 3.0.
        const double ratio = figure.milliseconds / scan;
        if (figure.target <= 0) {
            std::printf("%-36s %12.1f %10.2f  (for comparison)\n", figure.name, figure.milliseconds,
                        ratio);
            continue;
        }
        allMet = allMet && ratio <= figure.target;
        std::printf("%-36s %12.1f %10.2f %7s%.1f %s\n", figure.name, figure.milliseconds, ratio,
                    "<= ", figure.target, ratio <= figure.target ? "met" : "MISSED");
    }
    std::printf("\nThe groups hold the right counts and sums: %s\n", rightCounts ? "yes" : "NO");
    // 3 when a check or a target fails, 0 when all hold; 1 is kept for a missing working
    // directory.
    return rightCounts && allMet ? 0 : 3;
}
