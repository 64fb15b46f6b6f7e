/*
 * Exercises saving and loading picture files in a temporary directory. When saving, the file
 * name's last extension, in any case, picks the format. When loading, the file's bytes identify
 * the format. Failures are checked through the returned error text and by confirming that nothing
 * was created or changed on disk.
 */
#include "imaging/PictureFiles.h"

#include "PictureFixtures.h"
#include "TempDir.h"

#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace imaging;
using fixtures::pixelDifference;

namespace {

QString pathIn(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

// Returns empty bytes for a file that cannot be opened, so a missing file never matches saved
// content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ExtensionCase {
    const char* fileName;
    PictureFormat written;
};

class SaveByExtension : public ::testing::TestWithParam<ExtensionCase> {};

// sniffFormat reads the written bytes, so a file given the right extension but the wrong content
// still fails here.
TEST_P(SaveByExtension, WritesTheFormatTheExtensionNamesInAnyCase) {
    TempDir dir;
    const QString path = pathIn(dir, GetParam().fileName);
    const SaveResult saved = savePictureFile(fixtures::palettePicture(), path);
    ASSERT_TRUE(saved.written) << saved.error.toStdString();
    EXPECT_TRUE(saved.error.isEmpty());
    EXPECT_EQ(sniffFormat(fileBytes(path)), GetParam().written);
    const PictureResult back = loadPictureFile(path);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.image.size(), fixtures::palettePicture().size());
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, SaveByExtension,
    ::testing::Values(
        ExtensionCase{"a.bmp", PictureFormat::Bmp}, ExtensionCase{"b.GIF", PictureFormat::Gif},
        ExtensionCase{"c.Jpg", PictureFormat::Jpeg}, ExtensionCase{"d.png", PictureFormat::Png},
        ExtensionCase{"e.PCX", PictureFormat::Pcx}, ExtensionCase{"f.old.pcx", PictureFormat::Pcx}),
    [](const auto& info) {
        // Test names may not contain dots, so f.old.pcx becomes f_old_pcx.
        return QString::fromLatin1(info.param.fileName).replace('.', '_').toStdString();
    });

TEST(SavePicture, OtherExtensionsWriteNothingAndSaySo) {
    TempDir dir;
    // Only .jpg stands for JPEG, so .jpeg is refused, just like .tif, a bare name and a name whose
    // last extension is .txt.
    for (const char* name : {"picture.tif", "picture.jpeg", "picture", "picture.bmp.txt"}) {
        const QString path = pathIn(dir, name);
        const SaveResult saved = savePictureFile(fixtures::trueColourPicture(), path);
        EXPECT_FALSE(saved.written) << name;
        EXPECT_TRUE(saved.error.contains("BMP, GIF, JPG, PNG or PCX")) << saved.error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

TEST(SavePicture, FailuresLeaveAnExistingFileAlone) {
    TempDir dir;
    const QString path = pathIn(dir, "keep.png");
    ASSERT_TRUE(savePictureFile(fixtures::trueColourPicture(), path).written);
    const QByteArray before = fileBytes(path);

    // An empty picture must be refused before the file is touched; the bytes are compared with
    // those saved above.
    const SaveResult empty = savePictureFile(QImage(), path);
    EXPECT_FALSE(empty.written);
    EXPECT_EQ(empty.error, "There is no picture to save.");
    EXPECT_EQ(fileBytes(path), before);

    // The directory does not exist, so the file cannot be opened for writing.
    const SaveResult nowhere =
        savePictureFile(fixtures::trueColourPicture(), pathIn(dir, "missing/dir/x.png"));
    EXPECT_FALSE(nowhere.written);
    EXPECT_TRUE(nowhere.error.startsWith("Cannot write")) << nowhere.error.toStdString();
}

TEST(SavePicture, JpegIsWrittenInTrueColourEvenFromAGreyPalette) {
    TempDir dir;
    QImage grey(8, 8, QImage::Format_Indexed8);
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys.append(qRgb(i, i, i));
    grey.setColorTable(greys);
    grey.fill(90);
    const QString path = pathIn(dir, "grey.jpg");
    // The picture is 8-bit indexed with only grey colours; the reader check below shows that the
    // writer stored three components.
    ASSERT_TRUE(savePictureFile(grey, path).written);
    QImageReader reader(path, "jpeg");
    // Qt reads a one-component JPEG as Grayscale8, a three-component one as RGB32.
    EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32);
}

TEST(LoadPicture, TheContentDecidesNotTheExtension) {
    TempDir dir;
    // A PCX file under a .bmp name must still load as PCX.
    const QString path = pathIn(dir, "really-a-pcx.bmp");
    ASSERT_TRUE(savePictureFile(fixtures::trueColourPicture(), pathIn(dir, "x.pcx")).written);
    ASSERT_TRUE(QFile::rename(pathIn(dir, "x.pcx"), path));
    const PictureResult loaded = loadPictureFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(pixelDifference(fixtures::trueColourPicture(), loaded.image), QString());
}

TEST(LoadPicture, MissingAndOversizedFilesAreErrors) {
    TempDir dir;
    const PictureResult missing = loadPictureFile(pathIn(dir, "none.png"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.startsWith("Cannot read")) << missing.error.toStdString();

    QFile huge(pathIn(dir, "huge.bmp")); // sparse: takes no room on disk
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("BM");
    // A file just one byte past the limit must already be refused.
    ASSERT_TRUE(huge.resize(maxPictureFileSize + 1));
    huge.close();
    const PictureResult oversized = loadPictureFile(huge.fileName());
    EXPECT_FALSE(oversized.ok());
    EXPECT_TRUE(oversized.error.endsWith("is too large (512 MB) to be a picture."))
        << oversized.error.toStdString();
}

} // namespace
