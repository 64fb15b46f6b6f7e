// Publishes a database of records with pictures as a 2-level site grouped by category, and
// writes the same files again with plain file writes in the same run as the baseline. Prints
// records per second for both and their ratio, for GIF and JPEG pictures and for pages alone.
//
//   html_benchmark [--records=10000] [--dir=/some/disk] [--keep]
//
// With --keep the database and the last site stay in the directory for a look in a browser.

#include "RecordStore.h"
#include "TemplateTables.h"
#include "_Html.h"
#include "dbase/Cursor.h"
#include "imaging/StoredPicture.h"
#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRepeats = 3;
// Column numbers in the record table as `fillDatabase` fills it, with column 0 holding the record
// number. The groups of the site are chosen separately, through `groupBy1` in `siteSetup`.
constexpr int kItemName = 2, kProducer = 3, kCategory = 4, kPurchased = 8, kSmallPicture = 10,
              kQuantity = 11, kCost = 12, kNotes = 22;
// Captions handed to the generator for the table's user columns. `siteSetup` picks its fields by
// these texts, so each caption there must match one here exactly, trailing colon included.
const QStringList kCaptions = {
    "Item Name:",     "Producer:",    "Category:",      "Location:",  "Model No:", "Serial No:",
    "Purchase Date:", "Warranty:",    "Small Picture:", "Quantity:",  "Cost:",     "Total Cost:",
    "Value:",         "Total Value:", "Status:",        "Condition:", "Custom 1:", "Custom 2:",
    "Attachment:",    "Phone:",       "Notes:",         "Picture:"};
// `fillDatabase` picks a category with (n * 7) % 10. Because 7 and 10 share no factor, every ten
// consecutive records cover all ten categories once. For example, n = 1 gives index 7, Music, and
// n = 2 gives 4, Jewellery.
const char* const kCategories[] = {"Books",   "Cameras",  "Furniture", "Garden", "Jewellery",
                                   "Kitchen", "Lighting", "Music",     "Tools",  "Toys"};
// Names that need escaping and a character set.
const char* const kProducers[] = {"Acme & Sons", "Bright <Co>",
                                  "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"};
// Nouns repeat every 12 records; the number appended in `fillDatabase` keeps each item name
// unique.
const char* const kNouns[] = {"Lamp",  "Chair", "Drill", "Kettle", "Guitar", "Ring",
                              "Atlas", "Lens",  "Spade", "Kite",   "Clock",  "Vase"};

// Wall time of one call on the monotonic clock, in seconds.
double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A small photo-like picture that differs from record to record.
QImage itemPicture(int n) {
    // The background hue steps 37 degrees per record, wrapping at 360, so n = 10 gives hue 10. The
    // ellipse shifts with n % 30 and the rectangle with n % 20, so neighbouring records differ in
    // layout as well as colour.
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 90, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((n * 91) % 360, 200, 160));
    painter.drawEllipse(QRectF(10 + n % 30, 8, 40, 40));
    painter.fillRect(QRect(50, 30 + n % 20, 36, 30), QColor::fromHsv((n * 53) % 360, 160, 120));
    return image;
}

// Creates data.dbf from the template tables in `program`, then appends `count` records numbered
// from 1 while holding the table open exclusively. This must finish before `main` opens the same
// table through `RecordStore`.
void fillDatabase(const fs::path& program, const fs::path& data, int count) {
    store::RecordStore(program).CreateFromTemplate(data, "data.dbf", true);
    dbase::Cursor table(data, "data.dbf");
    table.open(dbase::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        const std::string name =
            std::string(kNouns[n % std::size(kNouns)]) + " no. " + std::to_string(n);
        table.append();
        table.setNumber(0, n);
        table.setText(kItemName, name);
        // The producer is converted from UTF-8 to code page 1252 before it is stored. This is what
        // lets the accented name keep its characters.
        table.setText(kProducer, platform::cp1252::fromUtf8(kProducers[n % std::size(kProducers)]));
        table.setText(kCategory, kCategories[(n * 7) % std::size(kCategories)]);
        // Builds the date as the text "20230" + month + "15" with the month between 1 and 9. For
        // example, n = 9 gives 9 % 9 + 1 = 1, so the text is "20230115".
        table.setDate(kPurchased, "20230" + std::to_string(n % 9 + 1) + "15");
        table.setNumber(kQuantity, n % 5 + 1);
        // Cost is 9.95 plus n % 400, so n = 401 gives 10.95. Quantity runs from 1 to 5.
        table.setNumber(kCost, 9.95 + n % 400);
        table.setBytes(kNotes, "Bought in good condition.\r\nKept in the store room.");
        // Each record stores its own picture in the small picture column, converted to the stored
        // bitmap form.
        table.setBytes(kSmallPicture, imaging::toStoredBitmap(itemPicture(n)).toStdString());
        table.post();
    }
    table.flush();
}

// Builds the setup for one publishing run: a two-level site written into `directory`. It has a
// main page that indexes the groups in three columns, level-2 pages for the groups, and seven
// captioned fields per record.
THtmlData siteSetup(const QString& directory, TImageFormat format) {
    THtmlData setup;
    setup.reportDirectory = directory;
    setup.imageFormat = format;
    setup.reportType = TReportType::TwoLevel;
    setup.groupBy1 = 3; // Category
    for (const char* caption : {"Small Picture:", "Item Name:", "Producer:", "Purchase Date:",
                                "Quantity:", "Cost:", "Notes:"})
        setup.fields << TDataField(caption);
    // Counting from "Small Picture:" at 0, index 5 is "Cost:", so a total is calculated for the
    // cost column.
    setup.fields[5].calculateTotal = true;
    setup.mainPage.page.title = "Inventory";
    setup.mainPage.header.title = "Inventory by category";
    setup.mainPage.header.titleAttributes.centered = true;
    setup.mainPage.groupIndex.columns = 3;
    setup.level2Page.page.title = "Inventory - one category";
    // Level-2 pages link back to index.htm, the same name `main` passes to `generate`.
    setup.level2Page.header.lines = QStringList{"<A HREF=\"index.htm\">All categories</A>"};
    setup.body.displayGroupHeader = true;
    setup.body.groupHeader.style = 2;
    setup.body.alternateRowColors = true;
    setup.body.labelTableColor = 0x00E0E0E0;
    setup.body.transparentTable = false;
    setup.body.dataTableColor = 0x00FFFFFF;
    return setup;
}

struct SiteFile {
    QString name;
    QByteArray bytes;
};

// Reads every file directly inside `directory` into memory, without descending into
// subdirectories. The sizes are summed for the report, and the plain writes reproduce exactly
// these names and bytes.
QList<SiteFile> readSite(const QString& directory) {
    QList<SiteFile> files;
    for (QDirIterator it(directory, QDir::Files); it.hasNext();) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.append({it.fileName(), file.readAll()});
    }
    return files;
}

// The baseline writes each file with one open and one write call. A failed open or short write is
// printed to stderr, but the loop goes on and the exit code stays 0.
void writePlain(const QString& directory, const QList<SiteFile>& files) {
    for (const SiteFile& site : files) {
        QFile file(directory + '/' + site.name);
        if (!file.open(QIODevice::WriteOnly) || file.write(site.bytes) != site.bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int records = 10000;
    QString root;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        // Unknown arguments are ignored. A `--records` value that is zero, negative or not a
        // number becomes 1.
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            root = QString::fromLocal8Bit(argv[i] + 6);
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
    }
    // `QTemporaryDir` replaces the XXXXXX with unique characters, so repeated runs never share a
    // directory.
    QTemporaryDir temporary(root.isEmpty() ? QDir::tempPath() + "/html-bench-XXXXXX"
                                           : root + "/html-bench-XXXXXX");
    // Without `--keep` the whole directory, database and sites included, is removed when
    // `temporary` is destroyed at the end of `main`.
    temporary.setAutoRemove(!keep);
    const fs::path base = temporary.path().toStdString();
    fs::create_directories(base / "program");
    fs::create_directories(base / "data");
    // The template tables must exist in program before `fillDatabase`, which creates data.dbf from
    // them.
    store::writeTemplateTables(base / "program");
    std::printf("building %d records with pictures ...\n", records);
    fillDatabase(base / "program", base / "data", records);

    store::RecordStore store(base / "program");
    store.setLetterTabsOption(1);
    store.CreateCursors(base / "data", "data.dbf");
    if (!store.OpenDatabase())
        return 1;
    // The browse cursor is sorted by category first and item name second. The generator's record
    // set reads through this cursor.
    store.sortOrder().order = {kCategory, 0, kItemName, 0};
    if (!store.ApplySortOrder())
        return 1;

    std::printf("\n%-6s %14s %14s %10s %8s %9s\n", "images", "publish rec/s", "plain rec/s",
                "ratio", "files", "MB");
    struct Variant {
        const char* name;
        TImageFormat format;
        bool pictureFiles;
    };
    for (const Variant& variant :
         {Variant{"GIF", TImageFormat::Gif, true}, Variant{"JPEG", TImageFormat::Jpeg, true},
          Variant{"none", TImageFormat::Gif, false}}) {
        // The record set is rebuilt for each variant over the sorted browse cursor. The purchase
        // date column is given date layout code 0.
        html::BrowseRecordSet set(store.browse(), {{kPurchased, DateLayout::fromCode(0)}});
        const QString name = variant.name;
        int errors = 0;
        qint64 bytes = 0;
        qsizetype fileCount = 0;
        // The huge start values make the first `std::min` take the first run's time.
        double publish = 1e300;
        double baseline = 1e300;
        // Each run writes into fresh directories, the site and then its copy by plain writes,
        // so that both meet the file system in the same state.
        for (int run = 1; run <= kRepeats; ++run) {
            // For example, run 2 of the JPEG variant writes into <temporary>/site-JPEG-2. The
            // first `arg` fills %1 and %2, and the second fills %3.
            const QString site =
                QStringLiteral("%1/site-%2-%3").arg(temporary.path(), name).arg(run);
            THtmlData setup = siteSetup(site, variant.format);
            // The "none" variant keeps the GIF setting but writes no picture files.
            setup.generateImageFiles = variant.pictureFiles;
            // Only construction, directory preparation and generation are timed. `errors` adds up
            // over all three runs, so an error in any run marks the printed line.
            publish = std::min(publish, secondsOf([&] {
                                   THtmlGenerator generator(setup, set, kCaptions);
                                   generator.prepareDirectory();
                                   generator.generate("index.htm");
                                   errors += generator.errorCount();
                               }));
            // Reading back is outside the timing. `fileCount` and `bytes` are taken from the last
            // run, because earlier values are overwritten.
            const QList<SiteFile> files = readSite(site);
            fileCount = files.size();
            bytes = 0;
            for (const SiteFile& file : files)
                bytes += file.bytes.size();
            const QString plain =
                QStringLiteral("%1/plain-%2-%3").arg(temporary.path(), name).arg(run);
            QDir().mkpath(plain);
            // Only `writePlain` is timed; the directory was made before the clock starts.
            baseline = std::min(baseline, secondsOf([&] { writePlain(plain, files); }));
        }
        // Rates use the best times. For example, 10000 records in 2.5 s print 4000 rec/s. A ratio
        // above 1 means publishing took longer than plain writing.
        std::printf("%-6s %14.0f %14.0f %10.1f %8lld %9.1f%s\n", variant.name, records / publish,
                    records / baseline, publish / baseline, static_cast<long long>(fileCount),
                    bytes / 1e6, errors ? "  (errors!)" : "");
    }
    std::printf("\nratio = publishing time / plain writing time of the same files; \"none\": "
                "the pages only, referring to picture files not written\n");
    if (keep)
        std::printf("kept: %s (the GIF site: %s/site-GIF-1/index.htm)\n",
                    qPrintable(temporary.path()), qPrintable(temporary.path()));
    return 0;
}
