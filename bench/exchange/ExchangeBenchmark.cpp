// Times importing and exporting a comma-separated, quoted text file of many records of ten
// fields, against the sqlite3 program's .import and .output of the same file, measured in the
// same run; and the cost of the progress window on the import. Prints the figures and their
// ratios.
//
//   exchange_benchmark [--records=100000] [--dir=/some/disk] [--sqlite3=/usr/bin/sqlite3]

#include "ExchangeFields.h"
#include "ExchangeProgress.h"
#include "RecordStore.h"
#include "RecordWriter.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "TextExchange.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ten fields of the record table: names, lookups, numbers, a date and a note.
const std::vector<int> kColumns = {2, 3, 4, 5, 6, 7, 8, 11, 12, 22};

// Wall-clock time, and the processor time of this process and its children: on a busy
// machine the second tells more about the work itself.
struct Timing {
    // Milliseconds measured on std::chrono::steady_clock, so clock adjustments during a run cannot
    // bend the figure.
    double wall = 0;
    // User plus system milliseconds of this process and of its children that have ended and been
    // waited for, so the work of a finished sqlite3 process is counted here too.
    double cpu = 0;
};

// Sums user and system time for RUSAGE_SELF and RUSAGE_CHILDREN; for example 1 s and 250000 µs
// give 1250 ms. The total only grows during a run, so only differences between two readings mean
// anything.
double cpuMilliseconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            total += static_cast<double>(time.tv_sec) * 1000.0 +
                     static_cast<double>(time.tv_usec) / 1000.0;
    }
    return total;
}

// Both readings are taken before `work` and subtracted after it, so the figure holds only what
// `work` adds, including any child process it starts and waits for.
Timing timingOf(const std::function<void()>& work) {
    const double cpuStart = cpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        cpuMilliseconds() - cpuStart};
}

// Prints wall and processor figures side by side with ours divided by theirs; the "<= 1.0" column
// is fixed text and is not checked here.
void printFigure(const char* name, const Timing& ours, const Timing& theirs) {
    std::printf("%-20s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f %8s\n", name, ours.wall, theirs.wall,
                ours.wall / theirs.wall, ours.cpu, theirs.cpu, ours.cpu / theirs.cpu, "<= 1.0");
}

// Every callback does nothing, so the timings taken with it measure the exchange alone, without
// any display work.
class SilentProgress : public exchange::ExchangeProgress {
public:
    void start(const QString&, std::uint64_t, Mode) override {}
    void setCaption(const QString&) override {}
    void setTotal(std::uint64_t) override {}
    void step() override {}
    void finish() override {}
};

// One source per user column, from store::kFirstUserColumn up to the last column, labelled with
// the column number less one; for example, column 5 becomes "Field 4".
std::vector<exchange::ExchangeField> fieldsOf(store::RecordStore& store) {
    std::vector<exchange::FieldSource> sources;
    for (int column = store::kFirstUserColumn; column < store.browse().columnCount(); ++column)
        sources.push_back({QString("Field %1").arg(column - 1), 0, {}});
    return exchange::exchangeFields(store.browse().columns(), sources);
}

// Comma between fields and double quotes around them, which is the layout writeSample produces and
// sqlite3's csv mode reads and writes.
exchange::TextOptions csvOptions() {
    exchange::TextOptions options;
    options.columns = kColumns;
    options.separator = ',';
    options.delimiter = '"';
    return options;
}

// A fresh database in `directory`.
std::unique_ptr<store::RecordStore> openDatabase(const fs::path& program,
                                                 const fs::path& directory) {
    // The directory has to exist before the store creates its table files in it.
    fs::create_directories(directory);
    auto store = std::make_unique<store::RecordStore>(program);
    store->CreateFromTemplate(directory, "data.dbf", true);
    store->CreateCursors(directory, "data.dbf");
    // A failed open gives nullptr, and every caller checks for it before using the store.
    if (!store->OpenDatabase())
        return nullptr;
    return store;
}

// Writes `records` lines of ten quoted fields, each ending in CR LF. If the file cannot be opened,
// nothing is written, and the line and record counts at the end then come out different.
void writeSample(const QString& path, int records) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    std::string block;
    // A fixed seed makes the file the same on every run with the same record count.
    std::uint64_t state = 88172645463325252ULL;
    // The producers include an ampersand, a comma inside quotes and doubled quotes, so both
    // importers have to deal with a separator inside a field and with escaped quote characters.
    const char* producers[] = {"Acme", "Bolt & Sons", "Carver, Ltd.", "Dune \"\"Original\"\""};
    for (int i = 0; i < records; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // n runs from 0 to 99999. For n = 12345: producer 12345 % 4 = 1 ("Bolt & Sons"), shelf 25,
        // day 12345 % 28 + 1 = 26 (a leading zero only below 10), month "07", quantity 45, price
        // "345.25". The cents part n % 90 + 10 always has two digits, and the trailing "-i" keeps
        // every article name unique.
        const auto n = static_cast<unsigned>(state % 100000);
        block += "\"Article " + std::to_string(n) + "-" + std::to_string(i) + "\",\"" +
                 std::string(producers[n % 4]) + "\",\"Tools\",\"Shelf " + std::to_string(n % 40) +
                 "\",\"M" + std::to_string(n) + "\",\"S" + std::to_string(i) + "\",\"" +
                 (n % 28 < 9 ? "0" : "") + std::to_string(n % 28 + 1) + "/0" +
                 std::to_string(n % 9 + 1) + "/2024\",\"" + std::to_string(n % 50) + "\",\"" +
                 std::to_string(n % 1000) + "." + std::to_string(n % 90 + 10) +
                 "\",\"\x03Bought for the workshop, checked " + std::to_string(n % 12) +
                 " times\x03\"\r\n";
        // The file is written in blocks of just over 64 KiB to keep memory use low. The write
        // after the loop sends the rest of the text, which may be empty.
        if (block.size() > (1 << 16)) {
            file.write(block.data(), static_cast<qint64>(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), static_cast<qint64>(block.size()));
}

// Runs the sqlite3 program on `database` with `commands` on its standard input.
bool runSqlite(const QString& program, const QString& database, const QString& commands) {
    // The database path is passed as an argument and the commands are sent on standard input.
    // Closing the write channel gives sqlite3 end of input so that it exits. waitForFinished(-1)
    // waits with no time limit.
    QProcess sqlite;
    sqlite.start(program, {database});
    if (!sqlite.waitForStarted())
        return false;
    sqlite.write(commands.toUtf8());
    sqlite.closeWriteChannel();
    const bool finished = sqlite.waitForFinished(-1);
    const QByteArray complaints = sqlite.readAllStandardError();
    if (!complaints.isEmpty())
        std::fprintf(stderr, "sqlite3: %s\n", complaints.constData());
    // Success needs a normal finish, exit code 0 and nothing at all on standard error, so any
    // warning from sqlite3 counts as a failure.
    return finished && sqlite.exitCode() == 0 && complaints.isEmpty();
}

// Counts only lines that end in a newline, so a last line without one is not counted. It answers
// -1 when the file cannot be opened, which never equals a record count.
long countLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long lines = 0;
    while (!file.atEnd())
        lines += file.readLine().endsWith('\n') ? 1 : 0;
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless the caller has already chosen one, so the progress
    // window can be built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int records = 100000;
    QString directory;
    QString sqlite = "sqlite3";
    for (int i = 1; i < argc; ++i) {
        // atoi gives 0 for text that is not a number, and std::max then makes the count 1. Unknown
        // arguments are ignored.
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            directory = QString::fromLocal8Bit(argv[i] + 6);
        else if (std::strncmp(argv[i], "--sqlite3=", 10) == 0)
            sqlite = QString::fromLocal8Bit(argv[i] + 10);
    }
    // QTemporaryDir removes its directory by default when `root` is destroyed, which happens on
    // every return from main.
    QTemporaryDir root(directory.isEmpty() ? QDir::tempPath() + "/exchange-XXXXXX"
                                           : directory + "/exchange-XXXXXX");
    if (!root.isValid()) {
        std::fprintf(stderr, "Cannot make a working directory.\n");
        return 1;
    }
    const fs::path base = root.path().toStdString();
    const fs::path program = base / "program";
    fs::create_directories(program);
    // The template tables have to be in `program` before openDatabase builds a database from them.
    store::writeTemplateTables(program);
    const QString sample = root.filePath("sample.csv");
    std::printf("Writing %d records of %zu fields...\n", records, kColumns.size());
    writeSample(sample, records);

    // sqlite3: one table of ten text columns, the file's rows imported and written out again.
    const QString sqliteDatabase = root.filePath("sqlite.db");
    // This builds "f0, f1, ..., f9", one text column for each of the ten fields.
    QString columns;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        columns += QString(i ? ", f%1" : "f%1").arg(i);
    const QString sqliteCopy = root.filePath("sqlite-out.csv");
    bool sqliteFine = true;
    // Both timings include starting the sqlite3 process. `sqliteFine` is chained with && so that
    // one failed run is enough to stop the benchmark.
    const Timing sqliteImport = timingOf([&] {
        sqliteFine =
            runSqlite(sqlite, sqliteDatabase,
                      "create table t(" + columns + ");\n.mode csv\n.import " + sample + " t\n") &&
            sqliteFine;
    });
    const Timing sqliteExport = timingOf([&] {
        sqliteFine = runSqlite(sqlite, sqliteDatabase,
                               ".mode csv\n.output " + sqliteCopy + "\nselect * from t;\n") &&
                     sqliteFine;
    });
    // The program stops here when sqlite3 fails, because ratios against a failed run would mean
    // nothing.
    if (!sqliteFine) {
        std::fprintf(stderr, "The sqlite3 program (%s) did not run as expected.\n",
                     sqlite.toLocal8Bit().constData());
        return 1;
    }

    // Ours: into an empty database through the record store, numbered as typed records are.
    const auto importWith = [&](const fs::path& data, exchange::ExchangeProgress& progress,
                                Timing& timing) {
        auto store = openDatabase(program, data);
        if (!store)
            return std::unique_ptr<store::RecordStore>();
        const auto fields = fieldsOf(*store);
        timing = timingOf([&] {
            exchange::RecordWriter writer(store->browse(), fields, data);
            exchange::ImportFromText(fields, csvOptions(), sample, writer, progress);
        });
        return store;
    };
    SilentProgress silent;
    Timing ourImport;
    auto store = importWith(base / "DATA", silent, ourImport);
    if (!store) {
        std::fprintf(stderr, "Cannot open a database.\n");
        return 1;
    }
    // This count is compared with `records` at the end.
    const long imported = static_cast<long>(store::RecordStore::RecordCount(store->browse()));
    const QString ourCopy = root.filePath("ours-out.csv");
    const Timing ourExport = timingOf(
        [&] { exchange::ExportToText(*store, fieldsOf(*store), csvOptions(), ourCopy, silent); });
    // Closes the first database before the other imports start.
    store.reset();

    // The window's cost, between two runs without it so that neither profits from going last.
    exchange::ProgressWindow window(nullptr);
    Timing shownImport;
    importWith(base / "SHOWN", window, shownImport);
    Timing againImport;
    importWith(base / "AGAIN", silent, againImport);
    // Takes the run with less processor time of the two silent imports, one before and one after
    // the shown run. For example, with 800 and 760 ms the figure is 760.
    const Timing silentImport = ourImport.cpu <= againImport.cpu ? ourImport : againImport;

    std::printf("\n%d records of %zu fields, commas and quotes\n\n", records, kColumns.size());
    std::printf("%-20s %10s %10s %7s %10s %10s %7s %8s\n", "Figure", "ours ms", "sqlite3", "ratio",
                "ours cpu", "sqlite3", "ratio", "target");
    printFigure("Import the file", ourImport, sqliteImport);
    printFigure("Export the records", ourExport, sqliteExport);
    // Processor time with the window compared with the better silent run: 836 ms against 760 ms
    // prints +10.0 %.
    std::printf("\nImport with the progress window: %.1f ms (%.1f ms processor time), %+.1f %% "
                "processor time against %.1f ms without\n",
                shownImport.wall, shownImport.cpu,
                (shownImport.cpu / silentImport.cpu - 1.0) * 100.0, silentImport.cpu);

    const long ourLines = countLines(ourCopy);
    const long sqliteLines = countLines(sqliteCopy);
    // The run passes only if the import stored every record and both exported files have one line
    // per record. Otherwise the exit code is 2.
    const bool same = imported == records && ourLines == records && sqliteLines == records;
    std::printf("\nRecords imported %ld, lines exported: ours %ld, sqlite3 %ld: %s\n", imported,
                ourLines, sqliteLines, same ? "as expected" : "DIFFERENT");
    return same ? 0 : 2;
}
