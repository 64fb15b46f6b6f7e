// Times Replace over a table of many records against a full scan of the same table in the same
// run, and prints the figures and their ratios. Each pass runs through the Replace window's
// model with the window's event breaks; the longest time between two breaks shows whether the
// window stays responsive.
//
//   replace_benchmark [--records=100000] [--dir=/some/disk]

#include "RecordStore.h"
#include "ReplaceModel.h"
#include "TemplateTables.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Column numbers as `fillTable` writes them. `kMark` holds the text "2" for marked records and "0"
// for the rest.
constexpr int kMark = 1;
constexpr int kItemName = 2;
constexpr int kLocation = 5;
constexpr int kQuantity = 11;
// As often as the Replace window lets events run.
constexpr int kEventIntervalMs = 20;

// Captions for the user columns. `pass` chooses its field by one of these texts, such as
// "Location" or "Quantity".
const QStringList kCaptions = {"Item Name",     "Producer",      "Category",      "Location",
                               "Model Number",  "Serial Number", "Purchase Date", "Warranty",
                               "Small Picture", "Quantity"};

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// An inventory of `count` records; every other one is marked, and every other marked one is
// in the kitchen. Answers how many marked records are in the kitchen.
int fillTable(const fs::path& data, int count) {
    // The names repeat every ten records; the index appended to each keeps them unique.
    static const char* const kNames[] = {"Hammer", "Chair", "Lamp",   "Drill", "Clock",
                                         "Mirror", "Desk",  "Kettle", "Radio", "Bench"};
    static const char* const kPlaces[] = {"Kitchen", "Garage", "Kitchen", "Attic"};
    dbase::Cursor table(data, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    int kitchens = 0;
    for (int i = 0; i < count; ++i) {
        const bool marked = i % 2 == 0;
        // The place changes every two records: i = 0 and 1 are Kitchen, 2 and 3 Garage, 4 and 5
        // Kitchen, 6 and 7 Attic. Only even i are marked, so among marked records the places run
        // Kitchen, Garage, Kitchen, Attic, and half of them are kitchens. For example, 1000
        // records give 500 marked and 250 kitchens.
        const char* place = kPlaces[i / 2 % 4];
        // Only "Kitchen" among the places starts with 'K', so the first letter is enough to count
        // it.
        kitchens += marked && place[0] == 'K' ? 1 : 0;
        table.append();
        table.setNumber(0, i + 1);
        table.setText(kMark, marked ? "2" : "0");
        table.setText(kItemName, std::string(kNames[i % 10]) + " " + std::to_string(i));
        table.setText(kLocation, place);
        table.post();
    }
    table.flush();
    return kitchens;
}

// The window's part, as the main window plays it.
class Host : public ReplaceHost {
public:
    // Plays the main window for the Replace model.
    explicit Host(store::RecordStore& store) : m_store(store) {}
    const store::RecordStore& recordStore() const override { return m_store; }
    bool readOnlyMode() const override { return false; }
    // Never refuses to start. It hands over the store's current filter state and browse tag, with
    // a null third member; the flag argument is ignored.
    std::optional<ReplaceStart> beginReplace(bool) override {
        return ReplaceStart{m_store.filterState(), m_store.browse().activeTag(), nullptr};
    }
    void endReplace() override {}
    void logReplace(const QString&) override {}

private:
    store::RecordStore& m_store;
};

struct Figure {
    const char* name;
    double milliseconds;
    double longestBreak; // the longest time without events running
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        // `--records` is raised to at least 1000.
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(1000, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/replace-XXXXXX"
                                           : directory + "/replace-XXXXXX");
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
    const int kitchens = fillTable(data, records);

    store::RecordStore store(program);
    store.CreateCursors(data, "data.dbf");
    if (!store.OpenDatabase())
        return 1;
    // The browse order is by item name; the baseline scan reads with this same tag.
    store.sortOrder().order = {kItemName, 0, 0, 0};
    if (!store.ApplySortOrder())
        return 1;

    // The baseline: every record read once, in the same order.
    std::size_t scanned = 0;
    // Best of 3 scans.
    double scan = 1e300;
    for (int i = 0; i < 3; ++i)
        scan = std::min(scan, millisecondsOf([&] {
                            dbase::Cursor cursor(data, "data.dbf");
                            cursor.setActiveTag(store.browse().activeTag());
                            cursor.open();
                            scanned = 0;
                            for (cursor.first(); cursor.hasRecord(); cursor.next())
                                scanned += cursor.text(kLocation).empty() ? 0 : 1;
                        }));

    // For comparison: the table engine alone writing one field of every record.
    const double engineWrites = millisecondsOf([&] {
        dbase::Cursor cursor(data, "data.dbf");
        cursor.open();
        for (cursor.first(); cursor.hasRecord(); cursor.next()) {
            cursor.edit();
            cursor.setText(kLocation, cursor.text(kLocation));
            cursor.post();
        }
        cursor.flush();
    });

    Host host(store);
    const std::vector<ReplaceField> fields =
        replaceFields(kCaptions, store.browse().columns(), {0, 0, 0, 0, 0, 0, 0});
    bool rightCounts = true;
    // Each pass builds a fresh model over the same host and fields. It chooses the field by
    // caption, sets mode, value and second text, and starts from the first record. `expected` is
    // the number of written records the pass must report.
    const auto pass = [&](const char* field, ReplaceMode mode, const QString& value,
                          const QString& second, int expected) {
        ReplaceModel model(host, fields);
        model.chooseField(model.fieldItems().indexOf(field));
        model.setMode(mode);
        model.setValue(value);
        model.setSecondText(second);
        model.setFromFirstRecord(true);
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        double longest = 0;
        // `Replace` calls this during its work. Events run at most once per 20 ms. `longest` keeps
        // the largest gap seen at each break, and the gap after the last break is added once
        // `Replace` returns.
        model.setProgress([&](int, int) {
            if (sinceEvents.elapsed() < kEventIntervalMs)
                return;
            longest = std::max(longest, static_cast<double>(sinceEvents.elapsed()));
            QCoreApplication::processEvents();
            sinceEvents.restart();
        });
        const double ms = millisecondsOf([&] { model.Replace(); });
        longest = std::max(longest, static_cast<double>(sinceEvents.elapsed()));
        // The counts are right only when the written count equals `expected` and no record failed
        // or is counted as still raised.
        rightCounts = rightCounts && model.outcome().written == expected &&
                      model.outcome().failed == 0 && model.outcome().stillRaised == 0;
        return Figure{"", ms, longest};
    };

    // Every record's location becomes "Pantry", so all records are written.
    Figure every = pass("Location", ReplaceMode::Entire, "Pantry", {}, records);
    every.name = "every record set to a value";
    // Increments the quantity of every record, using "1" as the second text.
    Figure numbered = pass("Quantity", ReplaceMode::Increment, {}, "1", records);
    numbered.name = "every record numbered";
    // No location contains "nowhere" after the first pass set every location to "Pantry". Nothing
    // is written, so this pass times only the walk.
    Figure none = pass("Location", ReplaceMode::Substring, "x", "nowhere", 0);
    none.name = "no record matches (the walk alone)";

    // Kitchen to Pantry over the records of a Normal Filter: a quarter of them change.
    store.setFilterState(store::FilterState::Normal);
    // Filtered mode takes effect through the renewed sort order; a failure exits with code 1.
    store.sortOrder().filteredMode = true;
    if (!store.ApplySortOrder())
        return 1;
    {
        // The first pass set every location to "Pantry". This walk, without a tag, writes the
        // fill's Kitchen, Garage, Kitchen, Attic pattern back by position.
        dbase::Cursor cursor(data, "data.dbf");
        cursor.open();
        int i = 0;
        for (cursor.first(); cursor.hasRecord(); cursor.next(), ++i) {
            static const char* const kPlaces[] = {"Kitchen", "Garage", "Kitchen", "Attic"};
            cursor.edit();
            cursor.setText(kLocation, kPlaces[i / 2 % 4]);
            cursor.post();
        }
        cursor.flush();
    }
    // The expected count is the number of marked kitchens returned by `fillTable`; with 100000
    // records that is 25000.
    Figure filtered = pass("Location", ReplaceMode::Substring, "Pantry", "Kitchen", kitchens);
    filtered.name = "Kitchen to Pantry under a Normal Filter";
    // The store is closed before printing; the figures are already collected.
    store.CloseAll();

    std::printf("\n%d records (%zu scanned), best full scan %.1f ms\n", records, scanned, scan);
    std::printf("table engine alone writing every record: %.1f ms = %.2f scans\n\n", engineWrites,
                engineWrites / scan);
    std::printf("%-42s %10s %8s %14s %16s\n", "pass", "ms", "scans", "engine writes",
                "longest pause ms");
    // Each pass is shown against both baselines: the full scan and the engine's own write of every
    // record.
    for (const Figure& figure : {every, numbered, none, filtered})
        std::printf("%-42s %10.1f %8.2f %14.2f %16.1f\n", figure.name, figure.milliseconds,
                    figure.milliseconds / scan, figure.milliseconds / engineWrites,
                    figure.longestBreak);
    std::printf("\ncounts %s\n", rightCounts ? "right" : "WRONG");
    // Wrong counts give exit code 2.
    return rightCounts ? 0 : 2;
}
