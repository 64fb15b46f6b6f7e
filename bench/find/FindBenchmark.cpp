// Times the search window's passes over a table of many records against a full scan of the
// same table in the same run, and prints the figures and their ratios. The non-stop pass runs
// through the search window itself, with its progress display and its event breaks.
//
//   find_benchmark [--records=100000] [--dir=/some/disk]

#include "FindModel.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "_FindDlg.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Column numbers used by fillTable, clearMarks, the scan and the comparison writes.
constexpr int kMark = 1;
constexpr int kItemName = 2;
constexpr int kProducer = 3;
constexpr int kNotes = 22;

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
    // outside the timing, before each run.
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        best = std::min(best, millisecondsOf(work));
    }
    return best;
}

// An inventory of `count` records; one in a hundred mentions walnut, in its name, its producer
// or its notes, and one in ten has notes at all.
int fillTable(const fs::path& data, int count) {
    // Walnut records are those with i % 100 == 42, and i / 100 % 3 chooses where the word goes: 42
    // in the name, 142 in the producer, 242 in the notes, after a line break. As 42 % 10 is 2, no
    // walnut record gets the shed note. With 1000 records there are 10 walnuts.
    static const char* const kNames[] = {"Hammer", "Chair", "Lamp",   "Drill", "Clock",
                                         "Mirror", "Desk",  "Kettle", "Radio", "Bench"};
    static const char* const kProducers[] = {"Acme",   "Borealis",  "Castell", "Dunmore",
                                             "Everly", "Fairbanks", "Grayson"};
    dbase::Cursor table(data, "data.dbf");
    // The table is opened exclusively for the bulk fill, and column 0 holds the record numbers 1
    // to count.
    table.open(dbase::OpenMode::Exclusive);
    int walnuts = 0;
    for (int i = 0; i < count; ++i) {
        table.append();
        table.setNumber(0, i + 1);
        std::string name = std::string(kNames[i % 10]) + " " + std::to_string(i);
        std::string producer = kProducers[i % 7];
        std::string notes = i % 10 == 3 ? "Kept in the shed since the move." : "";
        if (i % 100 == 42) {
            switch (i / 100 % 3) {
            case 0:
                name = "Walnut " + name;
                break;
            case 1:
                producer = "Walnut Grove Works";
                break;
            default:
                notes = "Bought at the market.\r\nFinish: dark walnut stain.";
            }
            ++walnuts;
        }
        table.setText(kItemName, name);
        table.setText(kProducer, producer);
        table.setText(4, "Tools");
        table.setText(5, "Garage");
        table.setText(8, "20230415");
        table.setNumber(11, i % 20 + 1);
        table.setNumber(12, (i % 500) + 0.25);
        // Records without notes leave the notes column untouched.
        if (!notes.empty())
            table.setText(kNotes, notes);
        table.post();
    }
    table.flush();
    return walnuts;
}

// Every record's status back to blank, as records that were never marked have it.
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

// The window's part: its record set in entry order, no letter tabs.
class Window : public FindHost {
public:
    // A single pass over the record set: there is no current letter, the search starts from the
    // top, no next letter follows, and each hit only counts up `hits`.
    explicit Window(store::RecordStore& store) : m_store(store) {}
    dbase::Cursor& recordSet() override { return m_store.browse(); }
    const store::RecordStore& recordStore() const override { return m_store; }
    void goToPosition(int position) override {
        store::RecordStore::GoToRecord(m_store.browse(), position);
    }
    char currentLetter() const override { return 0; }
    bool readOnlyMode() const override { return false; }
    bool startFromLetter(FindDirection) override { return true; }
    bool nextLetter(FindDirection) override { return false; }
    bool resumeSearch() override { return true; }
    void restoreLetter() override {}
    void found(const FindHit&) override { ++hits; }
    bool beginSearch() override { return true; }
    void endSearch(bool) override {}

    int hits = 0;

private:
    store::RecordStore& m_store;
};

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
            records = std::max(1000, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/find-XXXXXX"
                                           : directory + "/find-XXXXXX");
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
    const int walnuts = fillTable(data, records);

    store::RecordStore store(program);
    store.CreateCursors(data, "data.dbf");
    if (!store.OpenDatabase())
        return 1;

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

    Window window(store);
    // The dialog searches these fields. The expected counts below take index 0 as matching every
    // walnut record and index 1 as matching only the walnut names.
    const QList<FindField> fields = findFields({"Item Name:", "Producer:"}, store);
    TFindDlg dialog(window, fields, nullptr);
    // The lower-case "walnut" also has to find "Walnut", as the expected counts show.
    dialog.textBox()->setEditText("walnut");
    dialog.nonStopBox()->setChecked(true);
    // Clicking the button runs the pass through the dialog, including its progress display and its
    // event breaks.
    const auto nonStop = [&dialog] { dialog.findButton()->click(); };
    bool rightCounts = true;
    const auto checkMarked = [&](int expected) {
        rightCounts = rightCounts && dialog.model().markedCount() == expected;
    };

    // Statuses are cleared before each of the two runs, outside the timing, so every walnut
    // record's status changes.
    const double everyMarkChanges = bestOf(
        2, [&] { clearMarks(data); }, nonStop);
    checkMarked(walnuts);
    const double marksAlreadyRight = bestOf(
        3, [] {}, nonStop);
    checkMarked(walnuts);
    dialog.fieldList()->setCurrentIndex(1);
    const double oneField = bestOf(
        3, [] {}, nonStop);
    // The walnut names are at i = 42, 342, 642 and so on, that is ceil(walnuts / 3) records; with
    // 10 walnuts this is 3 + 1 = 4.
    checkMarked(walnuts / 3 + (walnuts % 3 > 0 ? 1 : 0));
    dialog.fieldList()->setCurrentIndex(0);
    // No record holds "oak", so the pass has to remove the marks the earlier passes set, and the
    // marked count drops to 0.
    dialog.textBox()->setEditText("oak");
    const double fewChange = bestOf(
        1, [] {}, nonStop);
    checkMarked(0);

    // A step search for a text no record holds walks the whole set.
    dialog.nonStopBox()->setChecked(false);
    dialog.textBox()->setEditText("cherry");
    const double stepThroughAll = bestOf(
        3, [] {}, [&] { dialog.findButton()->click(); });
    rightCounts = rightCounts && window.hits == 0;

    // For comparison: what writing every status costs the table engine alone.
    const double engineWrites = bestOf(
        2, [&] { clearMarks(data); },
        [&] {
            dbase::Cursor table(data, "data.dbf");
            table.open();
            for (table.first(); table.hasRecord(); table.next()) {
                table.edit();
                table.setText(kMark, "0");
                table.post();
            }
            table.flush();
        });

    const Figure figures[] = {
        {"Non-stop, statuses already right", marksAlreadyRight, 3.0},
        {"Non-stop, one field", oneField, 3.0},
        {"Non-stop, every match unmarked", fewChange, 3.0},
        {"Step search through every record", stepThroughAll, 3.0},
        {"Non-stop, every status changes", everyMarkChanges, 3.0},
        {"Engine alone writing every status", engineWrites, 0},
    };
    std::printf("\n%d records, %d with walnut; full scan in stored order: %.2f ms (%zu records)"
                "\n\n",
                records, walnuts, scan, scanned);
    std::printf("%-36s %12s %10s %8s\n", "Pass", "ms", "scans", "target");
    bool allMet = true;
    for (const Figure& figure : figures) {
        // Ratios are taken against the best full scan; a target of 0 marks a figure that is
        // printed without being checked.
        const double ratio = figure.milliseconds / scan;
        if (figure.target <= 0) {
            std::printf("%-36s %12.1f %10.2f  (for comparison)\n", figure.name, figure.milliseconds,
                        ratio);
            continue;
        }
        allMet = allMet && ratio < figure.target;
        std::printf("%-36s %12.1f %10.2f %7s%.1f %s\n", figure.name, figure.milliseconds, ratio,
                    "< ", figure.target, ratio < figure.target ? "met" : "MISSED");
    }
    std::printf("\nThe passes marked the right records: %s\n", rightCounts ? "yes" : "NO");
    // The store is closed only after the dialog's passes and the report are done.
    store.CloseAll();
    // Exit code 3 if a count was wrong or any target was missed.
    return rightCounts && allMet ? 0 : 3;
}
