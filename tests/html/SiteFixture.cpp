/*
 * Sets up each HTML report test with eight fake record columns that line up with captions() and a
 * site directory inside a temporary directory, then runs the generator and reads back what it
 * wrote. generate() builds a fresh generator from the current set-up and records each time, so
 * tests change m_setup and m_records first and may call it again to regenerate over the same site.
 * The page, listing and picture helpers read or write only under the temporary directory.
 */
#include "SiteFixture.h"

#include "GeneratedFiles.h"
#include "imaging/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <filesystem>

using html::ColumnClass;

// The column classes match captions() and the Position enum one to one, so a new caption needs a
// class at the same position here.
SiteFixture::SiteFixture()
    : m_records({ColumnClass::Text, ColumnClass::Text, ColumnClass::Number, ColumnClass::Memo,
                 ColumnClass::Picture, ColumnClass::Text, ColumnClass::Date, ColumnClass::Other}) {
    // site/ is only named here, not created, so a test can still put a file in its place.
    m_setup.reportDirectory = siteDirectory();
}

const QStringList& SiteFixture::captions() {
    static const QStringList list = {"Name",    "Category", "Cost",      "Notes",
                                     "Picture", "Web",      "Purchased", "In Stock"};
    return list;
}

// Appends to any fields already set, so a second call adds to the list rather than replacing it.
void SiteFixture::showFields(const QStringList& fieldCaptions) {
    for (const QString& caption : fieldCaptions)
        m_setup.fields << TDataField(caption);
}

bool SiteFixture::generate() {
    THtmlGenerator generator(m_setup, m_records, captions());
    // A failed prepare is recorded as a test failure, but generation still runs.
    EXPECT_TRUE(generator.prepareDirectory());
    const bool generated = generator.generate("index.htm");
    // Kept after generate() so tests can check the error count even when generate() returned true.
    m_errors = generator.errorCount();
    return generated;
}

QString SiteFixture::siteDirectory() const {
    return QString::fromStdString((m_dir / "site").string());
}

QString SiteFixture::page(const QString& name) const {
    QFile file(siteDirectory() + '/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 keeps each byte as one character, so pages compare byte for byte with the expected
    // markup; a page that cannot be opened reads as empty.
    return QString::fromLatin1(file.readAll());
}

QStringList SiteFixture::siteFiles() const {
    QStringList files =
        QDir(siteDirectory())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The list of generated files has tests of its own.
    files.removeAll(html::kManifestFileName);
    // Sorted so tests can compare against a fixed list whatever order the directory gives.
    files.sort();
    return files;
}

QString SiteFixture::pictureFile(const QString& name, const QImage& image) const {
    // Kept beside site/ rather than in it, so pictures never show up in siteFiles().
    std::filesystem::create_directories(m_dir / "pictures");
    const QString path = QString::fromStdString((m_dir / "pictures").string()) + '/' + name;
    EXPECT_TRUE(image.save(path));
    return path;
}

QImage SiteFixture::smallPicture(QRgb colour) {
    // A 6 by 4 image filled with one colour keeps picture files small.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray SiteFixture::storedPicture(QRgb colour) {
    // Converts the image into the stored bitmap form that picture columns of the fake records
    // hold.
    return imaging::toStoredBitmap(smallPicture(colour));
}

QString between(const QString& text, const QString& from, const QString& to) {
    const qsizetype start = text.indexOf(from);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(to, start + from.size());
    if (end < 0)
        return {};
    // The search for `to` starts after `from`, so text inside `from` is never taken as `to`; for
    // "a<b>c</b>d" with "<b>" and "</b>", start is 1, end is 5 and the slice is "<b>c</b>".
    return text.mid(start, end + to.size() - start);
}
