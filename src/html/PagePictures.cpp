/*
 * Copies or converts each picture shown by the pages in use into the report directory, before any
 * page is written. pagesInUse picks the page levels the report type uses, and picturesOf lists one
 * level's pictures. preparePicture writes one picture and records each file it made in
 * GeneratedFiles. preparePagePictures prepares a picture named on several pages only once, and it
 * stops at the first failure after two error messages.
 */
#include "PagePictures.h"

#include "GeneratedFiles.h"
#include "HtmlMarkup.h"
#include "SettingsFile.h"
#include "imaging/PictureFiles.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace html {
namespace {

// The main page is always in use, level 2 only in 2- and 3-level reports, and level 3 only in
// 3-level ones.
QList<const TPageData*> pagesInUse(const THtmlData& setup) {
    QList<const TPageData*> pages{&setup.mainPage};
    if (setup.reportType == TReportType::TwoLevel || setup.reportType == TReportType::ThreeLevel)
        pages << &setup.level2Page;
    if (setup.reportType == TReportType::ThreeLevel)
        pages << &setup.level3Page;
    return pages;
}

// A menu is shown when the page's menu setting names it or is Both.
bool showsMenu(TPageMenu shown, TPageMenu menu) {
    return shown == menu || shown == TPageMenu::Both;
}

void addMenuPictures(QStringList& pictures, const THtmlMenu& menu) {
    for (const THtmlMenuItem& item : menu.items)
        pictures << item.picture;
}

// The pictures a page level shows, in the order they are prepared.
QStringList picturesOf(const TPageData& page) {
    QStringList pictures;
    if (page.includeAttributes) {
        pictures << page.page.backgroundPicture;
        if (page.page.embedInTable) {
            if (showsMenu(page.page.menu, TPageMenu::Horizontal))
                addMenuPictures(pictures, page.horizontalMenu);
            if (showsMenu(page.page.menu, TPageMenu::Vertical))
                addMenuPictures(pictures, page.verticalMenu);
        }
    }
    // A header or footer taken from an HTML file shows none of its own pictures.
    if (page.includeHeader && page.header.source == THFSource::DefinedAttributes)
        pictures << page.header.picture;
    if (page.includeFooter && page.footer.source == THFSource::DefinedAttributes)
        pictures << page.footer.picture;
    // Empty names mean "no picture" and are removed, so they are never looked up or counted as
    // missing.
    pictures.removeAll(QString());
    return pictures;
}

// When source and target are the same file, removing the target would delete the source, so this
// counts as done without copying. QFile::copy does not overwrite an existing file, hence the
// remove before it.
bool copyReplacing(const QString& from, const QString& to) {
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool preparePicture(const QString& picture, TImageFormat format, const SetupFiles& files,
                    GeneratedFiles& written) {
    // The picture is loaded even when it will only be copied, so a missing file, or one holding no
    // picture, fails before anything is written.
    const QString source = files.resolve(picture);
    const imaging::PictureResult loaded = imaging::loadPictureFile(source);
    if (!loaded.ok() || loaded.image.isNull())
        return false;
    const QString reference = pictureReference(picture, format);
    const QString target = joinPath(files.reportDirectory(), reference);
    const QString name = fileNameOf(picture);
    // Chosen by the picture's own file name: GIF and JPG files are copied byte for byte. Any other
    // picture is re-encoded to the target, whose name comes from pictureReference for the chosen
    // format.
    const bool done =
        name.endsWith(".gif", Qt::CaseInsensitive) || name.endsWith(".jpg", Qt::CaseInsensitive)
            ? copyReplacing(source, target)
            : imaging::savePictureFile(loaded.image, target).written;
    // A picture already in the report directory under its own name is the user's file, not
    // one the report made.
    if (done && QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath())
        written.add(target);
    return done;
}

} // namespace

bool preparePagePictures(const THtmlData& setup, const SetupFiles& files, GeneratedFiles& written) {
    QSet<QString> prepared;
    for (const TPageData* page : pagesInUse(setup)) {
        for (const QString& picture : picturesOf(*page)) {
            // A picture shared by several levels or menus is written only once.
            if (prepared.contains(picture))
                continue;
            if (!preparePicture(picture, setup.imageFormat, files, written)) {
                platform::error("Error saving a graphic file!");
                platform::error("Report Not Generated - missing Graphic Files!");
                return false;
            }
            prepared.insert(picture);
        }
    }
    return true;
}

} // namespace html
