// Times applying a two-condition filter to a table of many records, and opening the product
// window with a Normal Filter in force against opening it without one, each against a full scan
// of the same table in the same run; prints the figures and their ratios. Applying runs with the
// progress window's event breaks, as the window does it.
//
//   filter_benchmark [--records=100000] [--dir=/some/disk]

#include "Directories.h"
#include "FieldLists.h"
#include "FilterSession.h"
#include "Options.h"
#include "PassProgress.h"
#include "ProductParameters.h"
#include "RecordStore.h"
#include "SettingsFile.h"
#include "TemplateTables.h"
#include "Unit3.h"
#include "_Filter.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Column numbers as fillTable, clearMarks and the filter conditions use them. kMark is the status
// column that clearMarks blanks.
constexpr int kMark = 1;
constexpr int kItemName = 2;
constexpr int kCategory = 4;
constexpr int kCost = 12;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The best of `repeats` runs: the figure least disturbed by the rest of the machine.
double bestOf(int repeats, const std::function<void()>& prepare,
              const std::function<void()>& work) {
    // Starting at 1e300 means the first run always replaces the starting value. `prepare` runs
    // before each run and outside its timing.
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        best = std::min(best, millisecondsOf(work));
    }
    return best;
}

// An inventory of `count` records in seven categories (one of them in lower case) with costs
// from 0 to 99.99; answers how many are in category A or B and cost between 10 and 50.
int fillTable(const fs::path& data, int count) {
    // cents = i * 37 % 10000, so costs run from 0.00 to 99.99; for example, i = 100 gives 37.00.
    // ORing with 0x20 folds ASCII case, so "a" and "b" are counted as A and B. Costs must lie
    // strictly between 10.00 and 50.00, so a record costing exactly 10.00 or 50.00 is not counted.
    static const char* const kNames[] = {"Anvil",  "Bench", "Chair",  "Drill", "Easel",
                                         "Kettle", "Lamp",  "Mirror", "Radio", "Saw"};
    static const char* const kCategories[] = {"A", "B", "C", "D", "a", "b", "E"};
    dbase::Cursor table(data, "data.dbf");
    // The table is opened exclusively for the bulk fill. Column 0 holds the record numbers 1 to
    // count.
    table.open(dbase::OpenMode::Exclusive);
    int matching = 0;
    for (int i = 0; i < count; ++i) {
        const int cents = (i * 37) % 10000;
        const char* category = kCategories[i % 7];
        const bool ab = (category[0] | 0x20) == 'a' || (category[0] | 0x20) == 'b';
        matching += ab && cents > 1000 && cents < 5000 ? 1 : 0;
        table.append();
        table.setNumber(0, i + 1);
        table.setText(kItemName, std::string(kNames[i % 10]) + " " + std::to_string(i));
        table.setText(3, "Acme");
        table.setText(kCategory, category);
        table.setText(5, "Garage");
        table.setText(8, "20230415");
        table.setNumber(11, i % 20 + 1);
        table.setNumber(kCost, cents / 100.0);
        table.post();
    }
    // Flushing writes the records out before the RecordStore opens the same table.
    table.flush();
    return matching;
}

// Sets every status to blank, so the next apply has to change the status of each matching record.
void clearMarks(const fs::path& data) {
    dbase::Cursor table(data, "data.dbf");
    table.open();
    for (table.first(); table.hasRecord(); table.next()) {
        table.edit();
        table.setText(kMark, " ");
        table.post();
    }
    table.flush();
}

// Builds one condition. `lines` holds the list for OneOf, and value1 and value2 hold the bounds
// for Between.
TFilter condition(int column, std::uint8_t kind, std::uint8_t op, QString value1,
                  QString value2 = {}, QStringList lines = {}) {
    TFilter made;
    made.column = static_cast<std::uint8_t>(column);
    made.kind = kind;
    made.undefined = false;
    made.op = op;
    made.value1 = std::move(value1);
    made.value2 = std::move(value2);
    made.values = std::move(lines);
    return made;
}

struct Figure {
    const char* name;
    double milliseconds;
    // A ratio counts as met only when it is below the target; 0 means the figure is printed
    // without being checked.
    double target; // at most this many scans; 0: for comparison
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        // Fewer than 1000 records are raised to 1000.
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(1000, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/filter-XXXXXX"
                                           : directory + "/filter-XXXXXX");
    if (!root.isValid()) {
        std::fprintf(stderr, "Cannot make a working directory.\n");
        return 1;
    }
    const fs::path program = fs::path(root.path().toStdString()) / "program";
    const fs::path data = fs::path(root.path().toStdString()) / "DATA";
    fs::create_directories(program);
    fs::create_directories(data);
    store::writeTemplateTables(program);
    {
        // This store is opened and then closed again inside the block, so that the table is
        // released before fillTable opens it exclusively.
        store::RecordStore first(program);
        first.CreateCursors(data, "data.dbf");
        if (!first.OpenDatabase())
            return 1;
        first.CloseAll();
    }
    std::printf("Filling %d records...\n", records);
    const int matching = fillTable(data, records);

    store::RecordStore store(program);
    store.CreateCursors(data, "data.dbf");
    if (!store.OpenDatabase())
        return 1;

    // Every ratio is divided by this scan time. Each run opens a new cursor and counts the records
    // whose name is not empty.
    std::size_t scanned = 0;
    const double scan = bestOf(
        3, [] {},
        [&] {
            dbase::Cursor cursor(data, "data.dbf");
            cursor.open();
            scanned = 0;
            for (cursor.first(); cursor.hasRecord(); cursor.next())
                scanned += cursor.text(kItemName).empty() ? 0 : 1;
        });

    // Category one of A, B and Cost between 10 and 50.
    TFilterList filter;
    filter.setReading(FilterReading('.', ',', '/', 0, QDate::currentDate()));
    const QList<TFilter> twoConditions{
        condition(kCategory, TFilter::Text, TFilter::OneOf, "", "", {"A", "B"}),
        condition(kCost, TFilter::Real, TFilter::Between, "10.00", "50.00")};
    // The same records but for those costing between 40 and 50.
    const QList<TFilter> narrower{
        condition(kCategory, TFilter::Text, TFilter::OneOf, "", "", {"A", "B"}),
        condition(kCost, TFilter::Real, TFilter::Between, "10.00", "40.00")};
    bool rightCounts = true;
    // Shows the progress window and hands it each step. The outcome counts as right only if the
    // pass was not stopped and skipped no record. The lambda returns the number of records marked.
    const auto apply = [&] {
        PassProgress progress("Applying Filter - Please Wait...", nullptr);
        progress.show();
        const StatusPass::Outcome outcome = filter.ApplyToAll(
            store, [&progress](int done, int total) { return progress.step(done, total); });
        rightCounts = rightCounts && !outcome.stopped && outcome.skipped == 0;
        return outcome.marked;
    };

    filter.setConditions(twoConditions);
    int marked = 0;
    // Statuses are cleared before each of the two runs, outside the timing, so every matching
    // record's status changes.
    const double everyStatusChanges = bestOf(
        2, [&] { clearMarks(data); }, [&] { marked = apply(); });
    rightCounts = rightCounts && marked == matching;
    // These runs start from the statuses the previous pass left, which already match the filter.
    const double statusesRight = bestOf(
        3, [] {}, [&] { marked = apply(); });
    rightCounts = rightCounts && marked == matching;
    filter.setConditions(narrower);
    // Only the records costing between 40 and 50 change status, once.
    const double someChange = bestOf(
        1, [] {}, [&] { apply(); });
    // This untimed pass puts back the statuses of the two conditions before the window is opened.
    filter.setConditions(twoConditions);
    apply();
    // The store is closed so that only the window uses the table from here on.
    store.CloseAll();

    // Opening the product window sorted by name with letter tabs, without a filter and with
    // the Normal Filter of the last run in force.
    Directories& dirs = directories();
    // Points the window at this run's program and data directories.
    dirs.programDirectory = QString::fromStdString(program.string());
    dirs.dataDirectory = QString::fromStdString(data.string());
    dirs.databaseDirectory = dirs.dataDirectory;
    dirs.settingsDirectory = dirs.dataDirectory;
    ProductParameters product;
    product.productTitle = "Norvantis Larkspan";
    installProductParameters(product);
    const QString sortOrderFile = QString::fromStdString((data / "data.idx").string());
    const QString sessionFile = QString::fromStdString(
        (data / FilterSession::fileNameFor("data.dbf").toStdString()).string());
    std::unique_ptr<TForm3> window;
    // Captures `state` by value. The closure destroys any open window, then writes the same sort
    // order bytes and a filter session with `state`, so every opening starts from the same files.
    // As bestOf's `prepare`, this work is not timed. State 1 is used for the Normal Filter figure
    // and state 0 for the figure without a filter.
    const auto prepareOpening = [&](int state) {
        return [&, state] {
            window.reset();
            writeWholeFile(sortOrderFile, QByteArray::fromHex("02000000"));
            FilterSession{state, true}.write(sessionFile);
        };
    };
    const auto open = [&] {
        window = std::make_unique<TForm3>();
        window->resize(900, 600);
        window->show();
        // Processing the pending events counts the window's startup work in the timing.
        QApplication::processEvents();
    };
    // The first openings make the name tags, plain and filtered.
    prepareOpening(1)();
    open();
    prepareOpening(0)();
    open();
    // Taken in turns, so that a busy spell of the machine weighs on both alike.
    double openAll = 1e300;
    double openNormal = 1e300;
    for (int i = 0; i < 5; ++i) {
        openAll = std::min(openAll, bestOf(1, prepareOpening(0), open));
        openNormal = std::min(openNormal, bestOf(1, prepareOpening(1), open));
    }
    window.reset();

    const Figure figures[] = {
        {"Apply, statuses already right", statusesRight, 3.0},
        {"Apply, a narrower filter", someChange, 3.0},
        {"Apply, every status changes", everyStatusChanges, 3.0},
        {"Open the window, all records", openAll, 0},
        {"Open the window, Normal Filter", openNormal, 0},
    };
    std::printf("\n%d records, %d in A or B costing between 10 and 50; full scan in stored "
                "order: %.2f ms (%zu records)\n\n",
                records, matching, scan, scanned);
    std::printf("%-36s %12s %10s %8s\n", "Pass", "ms", "scans", "target");
    bool allMet = true;
    for (const Figure& figure : figures) {
        // For example, 45 ms against a 20 ms scan gives 2.25, which is under the target of 3.0.
        const double ratio = figure.milliseconds / scan;
        if (figure.target <= 0) {
            std::printf("%-36s %12.1f %10.2f\n", figure.name, figure.milliseconds, ratio);
            continue;
        }
        allMet = allMet && ratio < figure.target;
        std::printf("%-36s %12.1f %10.2f %7s%.1f %s\n", figure.name, figure.milliseconds, ratio,
                    "< ", figure.target, ratio < figure.target ? "met" : "MISSED");
    }
    // Allows 5 %: if opening without a filter takes 200 ms, opening with the Normal Filter may
    // take up to 210 ms.
    const bool openingMet = openNormal <= openAll * 1.05;
    std::printf("\nOpening with a Normal Filter against opening without: %.2f (target at most "
                "1.0, within 5%%): %s\n",
                openNormal / openAll, openingMet ? "met" : "MISSED");
    std::printf("The passes marked the right records: %s\n", rightCounts ? "yes" : "NO");
    // Exit code 3 if a count was wrong or any target was missed.
    return rightCounts && allMet && openingMet ? 0 : 3;
}
