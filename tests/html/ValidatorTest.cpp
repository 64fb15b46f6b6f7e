/*
 * Builds a three-level site with nearly every page option switched on, with characters that need
 * escaping in titles, records and footers, and runs the external tidy program over each page. The
 * site is checked once with tabular and once with plain body layout. A page passes when tidy
 * reports no errors; warnings are ignored. The test needs tidy on the path, and if it cannot
 * start, the failure text says so instead of passing.
 */
#include "SiteFixture.h"

#include <QDir>
#include <QProcess>

namespace {

// What the validator calls an error in one page (its warnings are about the old-style markup
// the pages are made of, which browsers read as meant).
QString validatorErrors(const QString& path) {
    QProcess tidy;
    tidy.start("tidy", {"-errors", "-q", path});
    // Waits up to 30 seconds; if tidy cannot start or does not finish, the returned text is not
    // empty, so the page fails rather than the test hanging.
    if (!tidy.waitForFinished(30000))
        return "tidy did not run: " + tidy.errorString();
    QStringList errors;
    // Only lines marked Error: count; every other diagnostic line is dropped as a warning.
    for (const QString& line : QString::fromLocal8Bit(tidy.readAllStandardError()).split('\n'))
        if (line.contains("Error:"))
            errors << line;
    // tidy exits with 1 for warnings and 2 for errors, so a code above 1 with no Error: line still
    // fails, carrying the code.
    if (tidy.exitCode() > 1 && errors.isEmpty())
        errors << "tidy exit code " + QString::number(tidy.exitCode());
    return errors.join('\n');
}

} // namespace

TEST_F(SiteFixture, EveryPageOfARichSitePassesTheValidator) {
    // The logo sits outside the site and serves as background, menu and header picture on every
    // level.
    const QString logo = pictureFile("logo.bmp", smallPicture(qRgb(20, 120, 200)));
    m_setup.reportType = TReportType::ThreeLevel;
    m_setup.groupBy1 = 2;
    m_setup.groupBy2 = 4;
    // The same options go on the pages of all three levels, so every kind of page carries them.
    for (TPageData* level : {&m_setup.mainPage, &m_setup.level2Page, &m_setup.level3Page}) {
        level->page.title = "Shop & <Stock>";
        level->page.backgroundPicture = logo;
        level->page.embedInTable = true;
        level->page.menu = TPageMenu::Both;
        level->page.useTopMarginColor = true;
        level->keywords = QStringList{"tools", "toys"};
        level->description = QStringList{"All we have"};
        level->horizontalMenu.items = {{"Home", "Back home", "index.htm", logo, true}};
        level->verticalMenu.attributes.style = 3;
        level->verticalMenu.items = {{"Toys", "", "a2.htm", "", true}};
        level->header.title = "Stock";
        level->header.picture = logo;
        level->header.pictureAlignment = TPictureAlignment::AboveTitle;
        level->header.titleAttributes.centered = true;
        level->footer.lines = QStringList{"<B>Open daily</B>"};
        level->footer.textAttributes.style = 4;
        level->groupIndex.columns = 2;
        level->groupIndex.bold = true;
    }
    // The main page's group index then gets its own column count and font face, apart from the
    // other levels.
    m_setup.mainPage.groupIndex.columns = 0;
    m_setup.mainPage.groupIndex.face = "Arial";
    m_setup.body.displayGroupHeader = true;
    m_setup.body.alternateRowColors = true;
    m_setup.body.groupHeader.style = 2;
    showFields({"Picture", "Name", "Cost", "Notes", "Purchased", "Web"});
    // Index 2 is Cost in the field order shown above, so its column gets a total.
    m_setup.fields[2].calculateTotal = true;
    m_setup.linkFields = QStringList{"Name"};
    m_setup.linkTargets = QStringList{"Web"};
    // The records bring escapable characters, an empty memo line, a record with no picture and an
    // empty date, so the validator sees how each of these is written.
    m_records.add({"Saw & file", "Tools", 12.5, QStringList{"Sharp <new>", ""},
                   storedPicture(qRgb(200, 0, 0)), "www.saws.example", "03/15/2024"});
    m_records.add({"Drill", "Tools", 80.0, QStringList{}, QVariant(), "sales@drills.example"});
    m_records.add({"Kite", "Toys", 9.0, QStringList{"Red"}, storedPicture(qRgb(0, 200, 0)),
                   "kites.example", ""});

    // A first run before the loop; each pass then regenerates the same site in one body format,
    // overwriting the pages.
    ASSERT_TRUE(generate());
    for (bool plain : {false, true}) {
        m_setup.body.format = plain ? TBodyFormat::Plain : TBodyFormat::Tabular;
        ASSERT_TRUE(generate());
        const QStringList pages = QDir(siteDirectory()).entryList({"*.htm"}, QDir::Files);
        // Six .htm pages are expected for these three records at three levels, in either body
        // format.
        EXPECT_EQ(pages.size(), 6);
        for (const QString& name : pages)
            EXPECT_EQ(validatorErrors(siteDirectory() + '/' + name), QString())
                << name.toStdString();
    }
}
