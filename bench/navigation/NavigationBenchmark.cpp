// Times the record list's navigation commands and the opening of the database with its letter
// counts on a table whose records all fall under one letter, each against a full scan of that
// table in its name order, measured in the same run. Prints the figures and their ratios.
//
//   navigation_benchmark [--records=100000] [--dir=/some/disk]

#include "FieldModel.h"
#include "LetterTabs.h"
#include "RecordCard.h"
#include "RecordList.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rows on one list page. `--records` is raised to at least two pages, 40 records, so PgDn and Last
// from the middle or the first page always have somewhere to go.
constexpr int kPageSize = 20;
// Runs per navigation command; each command's figure is its fastest run.
constexpr int kRepeats = 5;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The best of `repeats` runs: the figure least disturbed by the rest of the machine.
double bestOf(int repeats, const std::function<void()>& prepare,
              const std::function<void()>& work) {
    // `prepare` runs before every timed call but outside the timing, so each run starts from the
    // same list and card state.
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        best = std::min(best, millisecondsOf(work));
    }
    return best;
}

// Item names in scrambled order, all under 'A', so that the name order is not the entry order.
void fillTable(const fs::path& data, int count) {
    // Appends to the data.dbf made by the first opening in `main`, holding it exclusively while
    // filling.
    dbase::Cursor table(data, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    std::uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < count; ++i) {
        // Three shift-and-xor steps advance `state` for every record, so the numeric part of the
        // names follows no order related to `i`. The index at the end keeps names distinct even
        // when two residues are equal.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        table.append();
        table.setNumber(0, i + 1);
        // Every name starts with "Article ", so all records count under the letter A, which `main`
        // checks after opening.
        table.setText(store::kFirstUserColumn,
                      "Article " + std::to_string(state % 1000000007ULL) + " " + std::to_string(i));
        table.post();
    }
    table.flush();
}

// What the window does for the card: the list follows each record shown.
class ListView : public CardView {
public:
    // The list shows a single column, the first user column holding the names.
    ListView(store::RecordStore& store, LetterTabs& letters, RecordList& list)
        : m_store(store), m_letters(letters), m_list(list) {
        ListColumn name;
        name.column = store::kFirstUserColumn;
        m_columns << name;
    }
    void setCard(RecordCard* card) { m_card = card; }
    // The card's label, status and enabling calls are ignored here; only `refreshRecordList` does
    // work.
    void setPositionLabels(const QString&, const QString&) override {}
    void setStatusText(const QString&) override {}
    void setNavigationEnabled(bool, bool) override {}
    void setEditorsEnabled(bool) override {}
    // Refills the list page from the letter tabs' browse position and selects the card's record,
    // or -1 before `setCard`. It then recounts the current letter, so each timed refresh includes
    // that recount.
    void refreshRecordList() override {
        const int count = recordCount();
        m_page = m_list.fill(m_store, m_letters.browsePosition(), count, m_columns,
                             m_card ? m_card->cardRecordNumber() : -1);
        m_letters.RecountLetter(static_cast<std::uint32_t>(count));
    }
    // The record count comes from the store's browse cursor and is narrowed to `int` for the list
    // calls.
    int recordCount() const {
        return static_cast<int>(store::RecordStore::RecordCount(m_store.browse()));
    }
    const RecordList::Page& page() const { return m_page; }

private:
    store::RecordStore& m_store;
    LetterTabs& m_letters;
    RecordList& m_list;
    QList<ListColumn> m_columns;
    RecordCard* m_card = nullptr;
    RecordList::Page m_page;
};

// A timed command and the largest ratio to the full scan that it may reach.
struct Figure {
    const char* name;
    double milliseconds;
    double target; // at most this many scans
};

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets `QApplication` start without a display. It must be set before
    // the application object is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(2 * kPageSize, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
    }
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/navigation-XXXXXX"
                                           : directory + "/navigation-XXXXXX");
    // An invalid working directory ends with exit code 1 before anything is written.
    if (!root.isValid()) {
        std::fprintf(stderr, "Cannot make a working directory.\n");
        return 1;
    }
    const fs::path program = fs::path(root.path().toStdString()) / "program";
    const fs::path data = fs::path(root.path().toStdString()) / "DATA";
    fs::create_directories(program);
    fs::create_directories(data);
    store::writeTemplateTables(program);

    // A first opening makes the tables; the name order is chosen and its tag made before timing.
    {
        // The first opening makes the tables. It is closed before `fillTable`, which opens
        // data.dbf exclusively.
        store::RecordStore first(program);
        first.CreateCursors(data, "data.dbf");
        if (!first.OpenDatabase())
            return 1;
        first.CloseAll();
    }
    std::printf("Filling %d records...\n", records);
    fillTable(data, records);
    {
        // The name order is saved to the sort-order file of data.dbf. The opening of `tagged` that
        // follows reads that file.
        store::TIndex order;
        order.order.primaryColumn = store::kFirstUserColumn;
        order.StoreSortOrder(store::RecordStore::sortOrderFile(data, "data.dbf"));
        store::RecordStore tagged(program);
        tagged.CreateCursors(data, "data.dbf");
        if (!tagged.OpenDatabase())
            return 1;
        tagged.CloseAll();
    }

    std::unique_ptr<store::RecordStore> opened;
    std::unique_ptr<LetterTabs> letters;
    // The opening is timed as the best of 3 runs. `prepare` drops the letter tabs first, because
    // they were built on `*opened`, and then closes and destroys the store.
    const double opening = bestOf(
        3,
        [&] {
            letters.reset();
            if (opened)
                opened->CloseAll();
            opened.reset();
        },
        [&] {
            // The timed part covers construction, opening, building the letter tabs, counting
            // letters and the jump to A. `OpenDatabase`'s result is not checked here; the letter
            // count check below catches a failed opening.
            opened = std::make_unique<store::RecordStore>(program);
            opened->CreateCursors(data, "data.dbf");
            opened->OpenDatabase();
            letters = std::make_unique<LetterTabs>(*opened);
            opened->CountLetters();
            letters->GoToLetter('A');
        });
    store::RecordStore& store = *opened;
    // Every name starts with A, so the count under A must equal `records`. Otherwise the program
    // exits with code 2.
    if (!letters->inForce() || store.letterCount('A') != static_cast<std::uint32_t>(records)) {
        std::fprintf(stderr, "The letter counts are wrong: %u in A.\n", store.letterCount('A'));
        return 2;
    }

    // The scan uses the browse cursor's active tag, so the baseline reads the records in the same
    // name order.
    const std::string tag = store.browse().activeTag();
    std::size_t scanned = 0;
    const double scan = bestOf(
        3, [] {},
        [&] {
            dbase::Cursor cursor(data, "data.dbf");
            cursor.setActiveTag(tag);
            cursor.open();
            scanned = 0;
            // `scanned` counts records with a non-empty name. It should end equal to `records`.
            for (cursor.first(); cursor.hasRecord(); cursor.next())
                scanned += cursor.text(store::kFirstUserColumn).size() > 0 ? 1 : 0;
        });

    // The card and the view need each other: the card reports to the view, and the view asks the
    // card for the record to select. `setCard` closes that loop before the card cursor is opened.
    RecordList list;
    list.setPageSize(kPageSize);
    ListView view(store, *letters, list);
    FieldModel noFields;
    RecordCard card(noFields, store, view);
    card.setLetterTabs(letters.get());
    view.setCard(&card);
    card.openCardCursor();
    // For example, 100000 records give a middle of 50000.
    const int middle = records / 2;

    const double pageDown = bestOf(
        kRepeats,
        [&] {
            list.setListTop(middle);
            view.refreshRecordList();
        },
        [&] {
            // `PgDn` returns true only when the page moved, and only then is the page refilled.
            if (list.PgDn(view.recordCount()))
                view.refreshRecordList();
        });
    const double last = bestOf(
        kRepeats,
        [&] {
            list.First();
            view.refreshRecordList();
        },
        [&] {
            // From the first page, `Last` jumps to the final page, and the refill follows only if
            // it moved.
            if (list.Last(view.recordCount()))
                view.refreshRecordList();
        });
    const double next = bestOf(
        kRepeats,
        [&] {
            list.First();
            // The card is placed at the middle while the list stays on page one, so `Next` has to
            // leave the list's page.
            card.ShowRecordAt(middle); // the list stays on its first page
        },
        [&] { card.Next(); });
    int synchronizedTop = -1;
    const double synchronize = bestOf(
        kRepeats,
        [&] {
            list.First();
            card.ShowRecordAt(middle + 7);
        },
        [&] {
            // The timed part saves the card, finds the card's position in the browse set, shows
            // that page and shows the card again. `synchronizedTop` keeps the list top of the last
            // run for the check below.
            card.SaveCurrentRecord();
            const int position =
                RecordList::positionOfCardRecord(store.browse(), *card.cardCursor());
            list.showPageOf(position);
            card.ShowRecordAt(position - 1);
            synchronizedTop = list.listTop();
        });
    // For comparison: finding the card's position by walking the set from its start.
    const double walk = bestOf(
        kRepeats, [&] { card.ShowRecordAt(middle + 7); },
        [&] { RecordList::positionOfRecord(store.browse(), card.cardRecordNumber()); });
    // With 100000 records, middle + 7 is 50007. The expected top is 50007 / 20 * 20 = 50000, with
    // row 7 selected.
    const bool rightPage = synchronizedTop == (middle + 7) / kPageSize * kPageSize &&
                           view.page().selectedRow == (middle + 7) % kPageSize;

    // Opening may cost up to two full scans; each navigation command must stay under a fifth of
    // one.
    const Figure figures[] = {
        {"Open with letter counts", opening, 2.0},
        {"PgDn (from the middle)", pageDown, 0.2},
        {"Last (from the first page)", last, 0.2},
        {"Next (card in the middle)", next, 0.2},
        {"Synchronize (card in the middle)", synchronize, 0.2},
    };
    std::printf("\n%d records under one letter; full scan in name order: %.2f ms (%zu records)\n\n",
                records, scan, scanned);
    std::printf("%-34s %12s %10s %8s\n", "Command", "ms", "scans", "target");
    bool allMet = true;
    for (const Figure& figure : figures) {
        // For example, 3 ms against a 60 ms scan gives 0.05, which is under 0.2 and so met.
        const double ratio = figure.milliseconds / scan;
        allMet = allMet && ratio < figure.target;
        std::printf("%-34s %12.3f %10.4f %7s%.1f %s\n", figure.name, figure.milliseconds, ratio,
                    "< ", figure.target, ratio < figure.target ? "met" : "MISSED");
    }
    std::printf("%-34s %12.3f %10.4f  (for comparison)\n", "Position by walking the set", walk,
                walk / scan);
    std::printf("\nSynchronize showed the card's page: %s\n", rightPage ? "yes" : "NO");
    card.closeCardCursor();
    store.CloseAll();
    // The exit code is 0 only when the page check passed and every target was met; otherwise it is
    // 3.
    return rightPage && allMet ? 0 : 3;
}
