// The table engine against SQLite on the same data, in one run: appends with index upkeep,
// building a tag, a scan in tag order, random key seeks and letter-range counts. Each figure
// is printed with its ratio to SQLite's time at the end; a ratio of at most 1.0 is the target.
//
//   engine_benchmark [--records=N] [--seeks=N] [--dir=PARENT] [Google Benchmark options]

#include "LarkspanWorkload.h"
#include "SampleInventory.h"
#include "SqliteWorkload.h"
#include "store/TemplateLayout.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::StoreWorkload;

struct Options {
    int records = 100'000;
    int seeks = 10'000;
    std::filesystem::path parent = std::filesystem::temp_directory_path();
};

// Takes our own options out of argv, leaving the rest to Google Benchmark.
Options parseOptions(int& argc, char** argv) {
    // The defaults stand unless an option replaces them; `kept` starts at 1 so argv[0] stays in
    // place for Google Benchmark.
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Each match tests a prefix at position 0, and the substr offset equals that prefix's
        // length (10, 8, 6). A non-numeric count makes std::stoi throw.
        if (argument.rfind("--records=", 0) == 0)
            options.records = std::stoi(argument.substr(10));
        else if (argument.rfind("--seeks=", 0) == 0)
            options.seeks = std::stoi(argument.substr(8));
        else if (argument.rfind("--dir=", 0) == 0)
            options.parent = argument.substr(6);
        else
            argv[kept++] = argv[i];
    }
    // Only the options not taken here remain. For example, `prog --records=500
    // --benchmark_filter=scan` leaves argv as prog and the filter, with argc 2.
    argc = kept;
    return options;
}

// The data, the stores and what each store answered, shared by all benchmarks of the run.
class Workbench {
public:
    // Members are initialised in declaration order, so m_columns is ready before m_inventory uses
    // it. The process id in the directory name keeps runs that happen at the same time apart.
    explicit Workbench(const Options& options)
        : m_directory(options.parent / ("larkspan-engine-bench-" + std::to_string(::getpid()))),
          m_columns(store::recordTableColumns()), m_inventory(m_columns, options.records) {
        // The directory must exist before the workloads below are constructed with it.
        std::filesystem::create_directories(m_directory);
        const std::vector<std::string> names = m_inventory.upperNames();
        bench::SampleRandom random(7);
        // Seek keys are drawn with their own fixed seed from the inventory's own upper-case names,
        // so every key exists in both stores; the same key may be drawn more than once.
        for (int i = 0; i < options.seeks; ++i)
            m_seekKeys.push_back(names[random.below(names.size())]);
        m_larkspan = std::make_unique<bench::LarkspanWorkload>(m_directory, "items.dbf", m_columns,
                                                               dbase::OpenMode::Exclusive);
        // The shared-mode store uses its own file, so its append benchmark does not disturb the
        // table the read benchmarks use.
        m_larkspanShared = std::make_unique<bench::LarkspanWorkload>(
            m_directory, "shared.dbf", m_columns, dbase::OpenMode::Shared);
        m_sqlite = std::make_unique<bench::SqliteWorkload>(m_directory / "items.sqlite", m_columns);
    }
    // The SQLite connection is closed before its files are removed with the directory.
    ~Workbench() {
        m_sqlite.reset();
        std::filesystem::remove_all(m_directory);
    }

    const std::filesystem::path& directory() const { return m_directory; }
    const std::vector<bench::SampleRecord>& records() const { return m_inventory.records(); }
    const std::vector<std::string>& seekKeys() const { return m_seekKeys; }
    StoreWorkload& larkspan() { return *m_larkspan; }
    StoreWorkload& larkspanShared() { return *m_larkspanShared; }
    StoreWorkload& sqlite() { return *m_sqlite; }

    // A fresh table holding the whole inventory.
    void load(StoreWorkload& store) {
        store.create();
        store.append(records());
        m_loaded.insert(&store);
    }
    // Lets each read benchmark find a full table whichever benchmarks ran before it, and loads it
    // at most once while the mark stands.
    void ensureLoaded(StoreWorkload& store) {
        if (!m_loaded.contains(&store))
            load(store);
    }
    // The append benchmark clears the mark before it recreates the table, so its untimed tidy step
    // rebuilds and reloads the table through ensureLoaded.
    void forget(StoreWorkload& store) { m_loaded.erase(&store); }

    // Each iteration overwrites the entry, so the last iteration's answer is kept.
    void recordAnswer(const std::string& benchmark, std::vector<std::uint64_t> answer) {
        m_answers[benchmark] = std::move(answer);
    }
    // Returns nullptr for a benchmark that recorded nothing, such as one filtered out or an
    // append.
    const std::vector<std::uint64_t>* answer(const std::string& benchmark) const {
        const auto found = m_answers.find(benchmark);
        return found == m_answers.end() ? nullptr : &found->second;
    }

private:
    std::filesystem::path m_directory;
    std::vector<dbase::ColumnDef> m_columns;
    bench::SampleInventory m_inventory;
    std::vector<std::string> m_seekKeys;
    std::unique_ptr<StoreWorkload> m_larkspan;
    std::unique_ptr<StoreWorkload> m_larkspanShared;
    std::unique_ptr<StoreWorkload> m_sqlite;
    // Holds the addresses of the store objects owned above, which live as long as the Workbench.
    std::set<StoreWorkload*> m_loaded;
    std::map<std::string, std::vector<std::uint64_t>> m_answers;
};

// Registers a benchmark whose iterations time `timed` alone; `prepare` and `tidy` run around
// it untimed.
void registerTimed(const std::string& name, int iterations, std::function<void()> prepare,
                   std::function<void()> timed, std::function<void()> tidy = {}) {
    // The benchmark lambdas refer to the Workbench and its stores, so these must outlive
    // RunSpecifiedBenchmarks. Manual time makes the reported figure the one passed to
    // SetIterationTime, so prepare and tidy stay out of it.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         prepare();
                                         const auto start = std::chrono::steady_clock::now();
                                         timed();
                                         const std::chrono::duration<double> elapsed =
                                             std::chrono::steady_clock::now() - start;
                                         // SetIterationTime takes seconds; the Unit call below
                                         // reports the time in milliseconds.
                                         state.SetIterationTime(elapsed.count());
                                         // tidy defaults to an empty std::function, so it is
                                         // tested before the call.
                                         if (tidy)
                                             tidy();
                                     }
                                 })
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// These four numbers let the summary check that both scans returned the same rows, name lengths,
// cost total and order.
std::vector<std::uint64_t> scanAnswer(const bench::ScanResult& result) {
    return {result.records, result.nameBytes, static_cast<std::uint64_t>(result.costCents),
            result.orderFingerprint};
}

// The figures, each as our benchmark and SQLite's.
struct Figure {
    // The names below must match the registered benchmark names, which key both the reporter's
    // times and the Workbench's answers.
    std::string title;
    std::string ours;
    std::string theirs;
};

std::vector<Figure> registerBenchmarks(Workbench& bench, const Options& options) {
    struct Side {
        const char* name;
        StoreWorkload* store;
    };
    const std::vector<Side> sides = {{"larkspan", &bench.larkspan()}, {"sqlite", &bench.sqlite()}};
    for (const Side& side : sides) {
        StoreWorkload& store = *side.store;
        // Two iterations. Each starts from an empty, freshly created table, so only the inserts
        // and their index upkeep are timed.
        registerTimed(
            std::string("append/") + side.name, 2,
            [&] {
                bench.forget(store);
                store.create();
            },
            [&] { store.append(bench.records()); }, [&] { bench.ensureLoaded(store); });
    }
    {
        // One iteration with no tidy step; the read benchmarks never use this store.
        StoreWorkload& shared = bench.larkspanShared();
        registerTimed(
            "append_shared/larkspan", 1, [&] { shared.create(); },
            [&] { shared.append(bench.records()); });
    }
    for (const Side& side : sides) {
        StoreWorkload& store = *side.store;
        const std::string name = side.name;
        // Each iteration adds a second tag on the upper-case name and drops it again untimed, so
        // the next iteration starts without it.
        registerTimed(
            "tag_build/" + name, 3, [&] { bench.ensureLoaded(store); },
            [&] { store.addNameTagCopy(); }, [&] { store.dropNameTagCopy(); });
        registerTimed(
            "scan/" + name, 3, [&] { bench.ensureLoaded(store); },
            [&bench, &store, name] {
                bench.recordAnswer("scan/" + name, scanAnswer(store.scanByName()));
            });
        registerTimed(
            "seek/" + name, 3, [&] { bench.ensureLoaded(store); },
            [&bench, &store, name] {
                // The seek answer is a single number, the sum of the record numbers found.
                bench.recordAnswer("seek/" + name, {store.seek(bench.seekKeys())});
            });
        registerTimed(
            "letter_counts/" + name, 20, [&] { bench.ensureLoaded(store); },
            [&bench, &store, name] {
                bench.recordAnswer("letter_counts/" + name, store.countLetterRanges());
            });
    }
    // Both append figures compare against the same SQLite append, since SQLite has a single mode
    // here.
    const std::string records = std::to_string(options.records);
    return {
        {"append " + records + " records, exclusive", "append/larkspan", "append/sqlite"},
        {"append " + records + " records, shared + locks", "append_shared/larkspan",
         "append/sqlite"},
        {"build one tag over the table", "tag_build/larkspan", "tag_build/sqlite"},
        {"full scan in tag order", "scan/larkspan", "scan/sqlite"},
        {std::to_string(options.seeks) + " random key seeks", "seek/larkspan", "seek/sqlite"},
        {"count the 26 letter ranges", "letter_counts/larkspan", "letter_counts/sqlite"},
    };
}

// The console output as usual, keeping each benchmark's time per iteration for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours are used only when stdout is a terminal.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregate rows and failed runs are skipped. The name is the registered one, and with
        // manual time and kMillisecond the adjusted real time is the timed part in milliseconds.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    const double* milliseconds(const std::string& benchmark) const {
        const auto found = m_milliseconds.find(benchmark);
        return found == m_milliseconds.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> m_milliseconds;
};

// Prints the figures with their ratios; false when the two stores answered differently.
bool printSummary(const std::vector<Figure>& figures, const RatioReporter& reporter,
                  const Workbench& bench) {
    std::printf("\n%-42s %12s %12s %8s  %s\n", "figure", "larkspan ms", "sqlite ms", "ratio",
                "answers");
    bool agree = true;
    for (const Figure& figure : figures) {
        const double* ours = reporter.milliseconds(figure.ours);
        const double* theirs = reporter.milliseconds(figure.theirs);
        // A figure is left out when either side did not run, for example under a benchmark filter.
        if (!ours || !theirs)
            continue;
        const auto* ourAnswer = bench.answer(figure.ours);
        const auto* theirAnswer = bench.answer(figure.theirs);
        // The verdict is empty when either side recorded no answer, as with the appends. Otherwise
        // it compares whole vectors element by element.
        const char* verdict = !ourAnswer || !theirAnswer   ? ""
                              : *ourAnswer == *theirAnswer ? "same"
                                                           : "DIFFERENT";
        agree = agree && std::string(verdict) != "DIFFERENT";
        // The ratio is ours divided by theirs: 120 ms against 150 ms prints 0.80.
        std::printf("%-42s %12.1f %12.1f %8.2f  %s\n", figure.title.c_str(), *ours, *theirs,
                    *ours / *theirs, verdict);
    }
    return agree;
}

} // namespace

int main(int argc, char** argv) {
    // Our own options must be removed before Initialize, or ReportUnrecognizedArguments would
    // reject them and end the run with status 1.
    const Options options = parseOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The Workbench is built only after the arguments pass, so a bad command line creates no
    // directory.
    Workbench bench(options);
    std::printf("%d records of the record table's layout in %s; SQLite %s in WAL mode with "
                "synchronous=NORMAL, 1,000 rows per transaction\n",
                options.records, bench.directory().c_str(), sqlite3_libversion());
    // Registration comes after the Workbench because every benchmark refers to it.
    const std::vector<Figure> figures = registerBenchmarks(bench, options);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Exit status 2 means the stores gave different answers.
    return printSummary(figures, reporter, bench) ? 0 : 2;
}
