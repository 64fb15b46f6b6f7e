/*
 * Exercises the picture editors TDbMultiImgControl and TBmpControl against their database field. A
 * picture loaded from a file, the clipboard or a scanner is stored as a bitmap blob.
 * valueToStore() yields a value only after a user change, so moving between records never rewrites
 * a field. Blobs go through a real one-column table to show they survive a record. A FakeScanner
 * installed through InstalledScanner, and ScriptedMessages collecting what the editor shows, let
 * the tests check scanning, menus and errors without hardware.
 */
#include "PictureView.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_bmp.h"
#include "_imgdb.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"
#include "imaging/ClipboardPicture.h"
#include "imaging/PictureFiles.h"
#include "imaging/PictureFormat.h"
#include "imaging/Scanner.h"
#include "imaging/StoredPicture.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <gtest/gtest.h>

using Command = media::PictureEditor::Command;

namespace {

// 7 x 5 (rows need padding in a bitmap) in a handful of colours, so that GIF keeps them all.
QImage samplePicture() {
    QImage image(7, 5, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 40),   qRgb(20, 180, 60), qRgb(30, 40, 220),
                            qRgb(250, 250, 250), qRgb(0, 0, 0),     qRgb(120, 90, 10)};
    // Six colours picked by (x * 3 + y) % 6, so neighbouring pixels differ: pixel (1,0) takes
    // colour 3 and pixel (0,1) takes colour 1.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x * 3 + y) % 6]);
    return image;
}

// Converts to the same 32-bit format samplePicture uses, so pictures from different loaders are
// compared on their pixels.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Full path of a file with the given name inside the temporary directory, as the QString the
// imaging and editor calls take.
QString pathIn(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

// The blob as the editor stores it, used to fill a field as if a record already held this picture.
QByteArray storedBytesOf(const QImage& image) {
    return imaging::toStoredBitmap(image);
}

// Writes the blob into a record of a real table and reads it back as the card would.
QByteArray throughRecord(const TempDir& dir, const QByteArray& blob) {
    // Creates a table with one binary column, PICTURE, at index 0; setBytes and bytes below
    // address it by that index.
    dbase::createTable(dir.path(), "pics.dbf", {{"PICTURE", dbase::ColumnKind::Binary, 10}}, false);
    {
        // The writer lives in its own scope so the record is posted, flushed and the cursor closed
        // before the reader opens the same file.
        dbase::Cursor writer(dir.path(), "pics.dbf");
        writer.open();
        writer.append();
        writer.setBytes(0, std::string_view(blob.constData(), std::size_t(blob.size())));
        writer.post();
        writer.flush();
    }
    // Reads column 0 right after open; the table holds only the one record written above.
    dbase::Cursor reader(dir.path(), "pics.dbf");
    reader.open();
    const std::string bytes = reader.bytes(0);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Scanner whose availability and scan result are set by the test. It offers its single device only
// while available, and acquire ignores the cancel check and returns answer unchanged.
class FakeScanner : public imaging::Scanner {
public:
    bool isAvailable = true;
    imaging::ScanResult answer;

    bool available() override { return isAvailable; }
    QList<imaging::ScannerDevice> devices() override {
        return isAvailable ? QList<imaging::ScannerDevice>{{"fake", "Fake"}}
                           : QList<imaging::ScannerDevice>{};
    }
    // Only the one device this fake offers can be selected.
    bool selectDevice(const QString& name) override { return name == "fake"; }
    QString selectedDevice() override { return "fake"; }
    imaging::ScanResult acquire(const imaging::CancelCheck&) override { return answer; }
};

// Installs a scanner for the length of a scope and, when the scope ends, puts back the scanner
// that setScanner returned, so later tests see the previous one again.
class InstalledScanner {
public:
    explicit InstalledScanner(imaging::Scanner* scanner) : m_previous(media::setScanner(scanner)) {}
    ~InstalledScanner() { media::setScanner(m_previous); }

private:
    imaging::Scanner* m_previous;
};

// A file name whose extension picks the format, and whether that format gives back the pixels
// exactly.
struct FormatCase {
    const char* fileName;
    bool lossless;
};

// Lets gtest print a failing case by its file name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.fileName;
}

class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

} // namespace

// A picture loaded from any supported file is stored as a bitmap. It stops being a change once
// marked stored, and it reloads from a record with the pixels the file held.
TEST_P(PictureFormats, LoadedFileIsStoredInARecordAsABitmapThatReloadsWithTheSamePixels) {
    TempDir dir;
    const QString path = pathIn(dir, GetParam().fileName);
    const QImage original = samplePicture();
    ASSERT_TRUE(imaging::savePictureFile(original, path).written);
    const QImage fromFile = imaging::loadPictureFile(path).image;
    // For a lossy format such as JPEG the file's own decoded pixels are the expectation, since
    // they differ from the original.
    const QImage expected = GetParam().lossless ? original : fromFile;

    TDbMultiImgControl editor;
    // Starts from an empty field so the file load is the only change.
    editor.loadFromField({});
    ASSERT_TRUE(editor.loadPictureFile(path));
    const auto stored = editor.valueToStore();
    ASSERT_TRUE(stored.has_value());
    // Whatever the file's format, the stored blob sniffs as a bitmap.
    EXPECT_EQ(imaging::sniffFormat(*stored), imaging::PictureFormat::Bmp);

    editor.markStored();
    EXPECT_FALSE(editor.valueToStore().has_value());

    TDbMultiImgControl reloaded;
    reloaded.loadFromField(throughRecord(dir, *stored));
    EXPECT_EQ(rgb(reloaded.picture()), rgb(expected));
    // A picture just read from a record is never a change to store.
    EXPECT_FALSE(reloaded.valueToStore().has_value());
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, PictureFormats,
                         ::testing::Values(FormatCase{"p.bmp", true}, FormatCase{"p.gif", true},
                                           FormatCase{"p.png", true}, FormatCase{"p.PCX", true},
                                           FormatCase{"p.jpg", false}),
                         [](const auto& info) {
                             // Names each instance by its upper-cased extension: mid(2) drops the
                             // leading "p.", so p.PCX gives PCX and p.jpg gives JPG.
                             return QString(info.param.fileName).mid(2).toUpper().toStdString();
                         });

// loadFromField and clear stand for moving between records and starting a new one; none of them
// may produce a value to store.
TEST(PictureField, MovingThroughRecordsNeverRewritesAPicture) {
    const QByteArray withPicture = storedBytesOf(samplePicture());
    TDbMultiImgControl editor;

    editor.loadFromField(withPicture);
    EXPECT_FALSE(editor.isEmpty());
    EXPECT_FALSE(editor.valueToStore().has_value());

    editor.loadFromField({});
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_FALSE(editor.valueToStore().has_value());

    // A new record's card is emptied, which is no change to store either.
    editor.loadFromField(withPicture);
    // clear() empties the editor without making a change, unlike the Clear command in the next
    // test.
    editor.clear();
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_FALSE(editor.valueToStore().has_value());
}

TEST(PictureField, ClearByTheUserEmptiesTheFieldWhenStored) {
    TDbMultiImgControl editor;
    editor.loadFromField(storedBytesOf(samplePicture()));
    // The Clear command is a user change: the value to store is present but empty, which empties
    // the field.
    editor.commandAction(Command::Clear)->trigger();
    EXPECT_TRUE(editor.isEmpty());
    const auto stored = editor.valueToStore();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->isEmpty());

    // Loading the next record forgets the change.
    editor.loadFromField({});
    EXPECT_FALSE(editor.valueToStore().has_value());
}

// Each damaged blob must throw PictureFieldError. The editor is left empty although it held a good
// picture before, and it offers nothing to store, so the field keeps its bytes.
TEST(PictureField, DamagedBlobThrowsAndLeavesTheEditorEmptyAndTheFieldAlone) {
    const QByteArray bitmap = storedBytesOf(samplePicture());
    QByteArray png;
    {
        TempDir dir;
        const QString path = pathIn(dir, "p.png");
        imaging::savePictureFile(samplePicture(), path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    // Four kinds of damage: a bitmap cut in half, a PNG missing its last 20 bytes, text that is no
    // picture, and the letters BM followed by 60 bytes of 0xff.
    const QByteArray damaged[] = {bitmap.left(bitmap.size() / 2), png.left(png.size() - 20),
                                  QByteArray("not a picture at all"),
                                  QByteArray("BM") + QByteArray(60, '\xff')};
    for (const QByteArray& blob : damaged) {
        TDbMultiImgControl editor;
        editor.loadFromField(bitmap);
        // The first 8 bytes in hex identify which blob failed.
        EXPECT_THROW(editor.loadFromField(blob), PictureFieldError) << blob.left(8).toHex().data();
        EXPECT_TRUE(editor.isEmpty());
        EXPECT_FALSE(editor.valueToStore().has_value());
    }
}

// A file too short to decode makes loadPictureFile return false and show exactly one error. The
// earlier picture is kept, with nothing to store.
TEST(PictureField, UnreadableFileIsReportedAndKeepsThePicture) {
    TempDir dir;
    const QString path = pathIn(dir, "broken.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8\xff\xe0 truncated");
    file.close();

    ScriptedMessages messages;
    TDbMultiImgControl editor;
    editor.loadFromField(storedBytesOf(samplePicture()));
    EXPECT_FALSE(editor.loadPictureFile(path));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().kind, platform::MessageKind::Error);
    EXPECT_EQ(rgb(editor.picture()), samplePicture());
    EXPECT_FALSE(editor.valueToStore().has_value());
}

// An extension no writer knows, tif here, fails without creating a file; a known extension on the
// same editor still writes the picture.
TEST(PictureField, SavingToAnUnknownExtensionWritesNothing) {
    TempDir dir;
    ScriptedMessages messages;
    TDbMultiImgControl editor;
    editor.loadFromField(storedBytesOf(samplePicture()));
    EXPECT_FALSE(editor.savePictureFile(pathIn(dir, "p.tif")));
    EXPECT_FALSE(QFile::exists(pathIn(dir, "p.tif")));
    EXPECT_TRUE(editor.savePictureFile(pathIn(dir, "p.png")));
    EXPECT_EQ(rgb(imaging::loadPictureFile(pathIn(dir, "p.png")).image), samplePicture());
}

TEST(PictureEditor, PasteReplacesThePictureAndIsOfferedOnlyWithAPictureOnTheClipboard) {
    FakeScanner noScanner;
    noScanner.isAvailable = false;
    InstalledScanner installed(&noScanner);
    TDbMultiImgControl editor;
    editor.loadFromField({});
    QGuiApplication::clipboard()->setText("text only");
    // Paste's enabled state is set when the context menu is built, so a menu is created and
    // deleted at once before each check.
    std::unique_ptr<QMenu>(editor.createContextMenu());
    EXPECT_FALSE(editor.commandAction(Command::Paste)->isEnabled());

    imaging::copyPictureToClipboard(samplePicture());
    std::unique_ptr<QMenu>(editor.createContextMenu());
    EXPECT_TRUE(editor.commandAction(Command::Paste)->isEnabled());
    editor.pastePicture();
    EXPECT_EQ(rgb(editor.picture()), samplePicture());
    const auto stored = editor.valueToStore();
    ASSERT_TRUE(stored.has_value());
    // The stored blob decodes back to the pasted pixels.
    EXPECT_EQ(rgb(imaging::fromStored(*stored).image), samplePicture());
}

// setEnabled(false) locks the editor rather than disabling the widget. Commands that change the
// picture are turned off; those that only save, copy, print, show or help stay on.
TEST(PictureEditor, DisablingLocksOnlyTheCommandsThatChangeThePicture) {
    FakeScanner noScanner;
    noScanner.isAvailable = false;
    InstalledScanner installed(&noScanner);
    TDbMultiImgControl editor;
    editor.loadFromField(storedBytesOf(samplePicture()));
    imaging::copyPictureToClipboard(samplePicture());
    editor.setEnabled(false);

    EXPECT_TRUE(editor.isEnabled()); // so that its menu still opens
    EXPECT_TRUE(editor.isLocked());
    std::unique_ptr<QMenu>(editor.createContextMenu());
    for (Command command : {Command::Clear, Command::Load, Command::Paste, Command::Capture,
                            Command::Scan, Command::SelectScanner})
        EXPECT_FALSE(editor.commandAction(command)->isEnabled()) << int(command);
    for (Command command : {Command::Save, Command::Copy, Command::Print, Command::FullScreen,
                            Command::AutoStretch, Command::Help})
        EXPECT_TRUE(editor.commandAction(command)->isEnabled()) << int(command);

    // Called directly, clearPicture and pastePicture change nothing while the editor is locked, so
    // the picture stays and nothing is stored.
    editor.clearPicture();
    editor.pastePicture();
    EXPECT_FALSE(editor.isEmpty());
    EXPECT_FALSE(editor.valueToStore().has_value());

    // Unlocking re-enables Clear without building a new menu.
    editor.setLocked(false);
    EXPECT_TRUE(editor.commandAction(Command::Clear)->isEnabled());
}

// The speed bar hides itself when the editor is too narrow: it shows at 300 wide and hides at 209.
// The toggle command hides it until toggled back, whatever the size.
TEST(PictureEditor, SpeedBarNeedsRoomAndCanBeHiddenForGood) {
    FakeScanner noScanner;
    noScanner.isAvailable = false;
    InstalledScanner installed(&noScanner);
    TDbMultiImgControl editor;
    editor.resize(300, 200);
    EXPECT_TRUE(editor.isSpeedBarShown());
    editor.resize(209, 200);
    EXPECT_FALSE(editor.isSpeedBarShown());
    editor.resize(300, 200);

    editor.commandAction(Command::ToggleToolBar)->trigger();
    EXPECT_FALSE(editor.isSpeedBarShown());
    std::unique_ptr<QMenu>(editor.createContextMenu());
    // The toggle's text reflects that the bar is hidden.
    EXPECT_EQ(editor.commandAction(Command::ToggleToolBar)->text(), "Show &Tool Bar");
    editor.commandAction(Command::ToggleToolBar)->trigger();
    EXPECT_TRUE(editor.isSpeedBarShown());

    // The small picture of the card has no speed bar to show.
    editor.setSpeedBarVisible(false);
    EXPECT_FALSE(editor.isSpeedBarShown());
    std::unique_ptr<QMenu>(editor.createContextMenu());
    // Once setSpeedBarVisible(false) turns the bar off, the menu hides the toggle entirely instead
    // of offering it.
    EXPECT_FALSE(editor.commandAction(Command::ToggleToolBar)->isVisible());
}

// Only a Scanned result replaces the picture and makes a change to store. A cancel shows nothing,
// a failure shows the scanner's own text, and an unavailable scanner shows its own message even
// though its answer would be Scanned.
TEST(PictureEditor, ScanReplacesThePictureOnlyWhenAPictureCameIn) {
    // Mirrored so that a replaced picture differs from the one loaded first.
    const QImage scanned = samplePicture().mirrored(true, false);
    struct Case {
        bool available;
        imaging::ScanStatus status;
        bool replaced;
        QStringList messages;
    };
    const Case cases[] = {
        {true, imaging::ScanStatus::Scanned, true, {}},
        {true, imaging::ScanStatus::Cancelled, false, {}},
        {true, imaging::ScanStatus::Failed, false, {"The scanner jammed."}},
        {false, imaging::ScanStatus::Scanned, false, {"No scanner is available."}},
    };
    for (const Case& c : cases) {
        FakeScanner fake;
        fake.isAvailable = c.available;
        // The answer carries an image only for Scanned and a message only for Failed.
        fake.answer = {c.status, c.status == imaging::ScanStatus::Scanned ? scanned : QImage(),
                       c.status == imaging::ScanStatus::Failed ? "The scanner jammed." : ""};
        InstalledScanner installed(&fake);
        ScriptedMessages messages;
        TDbMultiImgControl editor;
        editor.loadFromField(storedBytesOf(samplePicture()));

        editor.commandAction(Command::Scan)->trigger();
        EXPECT_EQ(rgb(editor.picture()), c.replaced ? scanned : samplePicture()) << int(c.status);
        EXPECT_EQ(editor.valueToStore().has_value(), c.replaced) << int(c.status);
        EXPECT_EQ(messages.texts(), c.messages) << int(c.status);
    }
}

TEST(PictureEditor, AutoStretchFitsThePictureToTheBox) {
    TDbMultiImgControl editor;
    editor.resize(300, 300);
    // Shown so the view has a real viewport size to fit into.
    editor.show();
    editor.loadFromField(storedBytesOf(samplePicture().scaled(400, 100)));
    auto* view = editor.findChild<media::PictureView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownSize(), QSize(400, 100));

    editor.commandAction(Command::AutoStretch)->trigger();
    EXPECT_TRUE(editor.autoStretch());
    const QSize box = view->viewport()->size();
    EXPECT_EQ(view->shownSize(), QSize(box.width(), box.width() / 4));
}

// The plain bitmap editor reads the same stored blob and has no Scan command. Like the other
// editor, it stores a value only after a change.
TEST(BitmapPicture, WritesItsFieldOnlyWhenThePictureChanged) {
    TBmpControl editor;
    editor.loadFromField(storedBytesOf(samplePicture()));
    EXPECT_EQ(rgb(editor.picture()), samplePicture());
    // Moving through records never rewrites a picture stored in another format.
    EXPECT_FALSE(editor.valueToStore().has_value());
    EXPECT_EQ(editor.commandAction(Command::Scan), nullptr);
    editor.clearPicture();
    ASSERT_TRUE(editor.valueToStore().has_value());
    EXPECT_TRUE(editor.valueToStore()->isEmpty());
    // A damaged field is reported and left as it is.
    EXPECT_THROW(editor.loadFromField("BM broken"), PictureFieldError);
    // Loading the damaged field also drops the pending clear from above, so nothing is stored.
    EXPECT_FALSE(editor.valueToStore().has_value());
}

// On a desktop that cannot be read, Capture shows a single message, the parent window stays
// visible, and the picture and field are left unchanged.
TEST(PictureEditor, CaptureSaysSoWhereTheDesktopCannotBeRead) {
    ScriptedMessages messages;
    QWidget window;
    // Parented to the window, which owns and deletes the editor.
    auto* editor = new TDbMultiImgControl(&window);
    window.show();
    editor->loadFromField(storedBytesOf(samplePicture()));
    editor->commandAction(Command::Capture)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Screen capture is not supported on this desktop."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(rgb(editor->picture()), samplePicture());
    EXPECT_FALSE(editor->valueToStore().has_value());
}
