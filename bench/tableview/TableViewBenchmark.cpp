// Times opening the table view's grid model on a table of many records and jumping to its last
// row, against a full scan of that table in the grid's order (item name) measured in the same
// run, and reports the memory the process holds before and after. Prints the figures and their
// ratios.
//
//   tableview_benchmark [--records=100000] [--dir=/some/disk] [--keep]

#include "RecordStore.h"
#include "RecordTableModel.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kItemName = 2;
constexpr int kProducer = 3;
constexpr int kPurchaseDate = 8;
constexpr int kQuantity = 11;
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
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        best = std::min(best, millisecondsOf(work));
    }
    return best;
}

// The process's resident memory and its peak, in kilobytes, as the kernel counts them.
struct Memory {
    long resident = 0;
    long peak = 0;
};

// Freed memory is given back to the system first, so that the figures show what is in use and
// not what building the index or filling the table left with the allocator.
Memory memoryNow() {
    malloc_trim(0);
    Memory memory;
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            memory.resident = line.mid(6).trimmed().split(' ').first().toLong();
        else if (line.startsWith("VmHWM:"))
            memory.peak = line.mid(6).trimmed().split(' ').first().toLong();
    }
    return memory;
}

// Items with scrambled names, so that the name order is not the entry order.
void fillTable(const fs::path& data, int count) {
    static const char* const kProducers[] = {"Acme", "Borealis", "Castell", "Dunmore", "Everly"};
    dbase::Cursor table(data, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    std::uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        table.append();
        table.setNumber(0, i + 1);
        const char letter = static_cast<char>('A' + state % 26);
        table.setText(kItemName, std::string(1, letter) + "rticle " +
                                     std::to_string(state % 1000000007ULL) + " " +
                                     std::to_string(i));
        table.setText(kProducer, kProducers[i % 5]);
        table.setDate(kPurchaseDate, "20230" + std::to_string(i % 9 + 1) + "15");
        table.setNumber(kQuantity, i % 7 + 1);
        table.setNumber(kCost, (i % 1000) / 4.0);
        table.post();
        if ((i + 1) % 100000 == 0)
            std::printf("  %d\n", i + 1);
    }
    table.flush();
}

struct Figure {
    const char* name;
    double milliseconds;
    double target; // at most this many scans; 0: for comparison
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(2 * RecordTableModel::kCachedRows, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/tableview-XXXXXX"
                                           : directory + "/tableview-XXXXXX");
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
        store::RecordStore first(program);
        first.CreateCursors(data, "data.dbf");
        if (!first.OpenDatabase())
            return 1;
        first.CloseAll();
    }
    std::printf("Filling %d records...\n", records);
    fillTable(data, records);
    // The grid shows the name order; its tag is made before anything is timed.
    {
        store::TIndex order;
        order.order.primaryColumn = kItemName;
        order.StoreSortOrder(store::RecordStore::sortOrderFile(data, "data.dbf"));
    }
    store::RecordStore store(program);
    store.setLetterTabsOption(1); // the whole table, not one letter
    store.CreateCursors(data, "data.dbf");
    if (!store.OpenDatabase())
        return 1;
    const std::string tag = store.browse().activeTag();
    const Memory opened = memoryNow();

    std::size_t scanned = 0;
    const double scan = bestOf(
        3, [] {},
        [&] {
            dbase::Cursor cursor(data, "data.dbf");
            cursor.setActiveTag(tag);
            cursor.open();
            scanned = 0;
            for (cursor.first(); cursor.hasRecord(); cursor.next())
                scanned += cursor.text(kItemName).empty() ? 0 : 1;
        });

    const Memory scannedMemory = memoryNow();
    std::unique_ptr<RecordTableModel> model;
    const auto fresh = [&] {
        model.reset();
        store.ApplyLetterRange(store.browse(), 'A');
    };
    const auto open = [&] {
        model =
            std::make_unique<RecordTableModel>(store, QList<TableField>(), store::kFirstUserColumn);
    };
    QString lastName;
    const double opening = bestOf(3, fresh, [&] {
        open();
        model->rowCount();
    });
    const double openLast = bestOf(3, fresh, [&] {
        open();
        lastName = model->index(model->rowCount() - 1, 0).data().toString();
    });
    const int middle = records / 2;
    const double toMiddle = bestOf(
        3,
        [&] {
            fresh();
            open();
            model->index(0, 0).data();
        },
        [&] { model->index(middle, 0).data(); });
    const double pageDown = bestOf(
        5,
        [&] {
            fresh();
            open();
            model->index(middle, 0).data();
        },
        [&] {
            // The rows past the window read around the last row asked for.
            model->index(middle + RecordTableModel::kCachedRows, 0).data();
        });
    // What a user does in one session: open, go to the end, the middle and a page further.
    fresh();
    open();
    const Memory atOpen = memoryNow();
    model->index(model->rowCount() - 1, 0).data();
    const Memory atLast = memoryNow();
    model->index(middle, 0).data();
    model->index(middle + RecordTableModel::kCachedRows, 0).data();
    const Memory after = memoryNow();

    // The last row must be the last record of the name order.
    dbase::Cursor check(data, "data.dbf");
    check.setActiveTag(tag);
    check.open();
    check.last();
    const bool rightLast = lastName.toStdString() == check.text(kItemName) &&
                           model->rowCount() == records &&
                           model->cachedRows() <= RecordTableModel::kCachedRows;

    const Figure figures[] = {
        {"Open the grid (count the rows)", opening, 0.2},
        {"Open and jump to the last row", openLast, 0.2},
        {"Jump from the top to the middle", toMiddle, 0},
        {"One window further (from the middle)", pageDown, 0},
    };
    std::printf("\n%d records; full scan in name order: %.2f ms (%zu records)\n\n", records, scan,
                scanned);
    std::printf("%-40s %12s %10s %8s\n", "Grid", "ms", "scans", "target");
    bool allMet = true;
    for (const Figure& figure : figures) {
        const double ratio = figure.milliseconds / scan;
        if (figure.target <= 0) {
            std::printf("%-40s %12.3f %10.4f  (for comparison)\n", figure.name, figure.milliseconds,
                        ratio);
            continue;
        }
        allMet = allMet && ratio < figure.target;
        std::printf("%-40s %12.3f %10.4f %7s%.1f %s\n", figure.name, figure.milliseconds, ratio,
                    "< ", figure.target, ratio < figure.target ? "met" : "MISSED");
    }
    // Counting the set reads every index block in its range, and the table engine keeps the
    // blocks it read; the main window's record list counts the same set on the same cursor.
    std::printf("\nMemory (resident): %ld kB with the database open, %ld kB after the scans,\n"
                "  %ld kB with the grid open (+%ld kB: the index blocks the table engine keeps "
                "after counting the set),\n"
                "  %ld kB on its last row (+%ld kB), %ld kB after the jump to the middle "
                "(+%ld kB);\n  peak of the run %ld kB\n",
                opened.resident, scannedMemory.resident, atOpen.resident,
                atOpen.resident - scannedMemory.resident, atLast.resident,
                atLast.resident - atOpen.resident, after.resident, after.resident - atLast.resident,
                after.peak);
    std::printf("Rows held by the grid: %d; records read in the session: %llu\n",
                model->cachedRows(), static_cast<unsigned long long>(model->recordsRead()));
    std::printf("The last row is the last record: %s\n", rightLast ? "yes" : "NO");
    model.reset();
    store.CloseAll();
    return rightLast && allMet ? 0 : 3;
}
