/*
 * Tests how record pictures are written and how unreadable values are counted and skipped. They
 * also check that a missing page picture stops generation, that text from every source is
 * HTML-escaped, and that every file stays inside the report directory. Each test fills m_setup and
 * m_records on the SiteFixture, calls generate(), then reads back pages, file lists and recorded
 * messages. Record picture names end with the record's position, as a4_2.gif for the second
 * record, which several expectations rely on.
 */
#include "SiteFixture.h"
#include "imaging/PictureFiles.h"
#include "imaging/PictureFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <filesystem>

// Each case clears the site first, so a file left by an earlier case cannot satisfy the existence
// check. With generateImageFiles off, the page still refers to the file but none is written.
TEST_F(SiteFixture, RecordPicturesAreWrittenAsGifOrJpegOrOnlyReferredTo) {
    struct Case {
        TImageFormat format;
        bool generate;
        QString file;
        imaging::PictureFormat written;
    };
    const QList<Case> cases = {
        {TImageFormat::Gif, true, "a4_2.gif", imaging::PictureFormat::Gif},
        {TImageFormat::Jpeg, true, "a4_2.jpg", imaging::PictureFormat::Jpeg},
        {TImageFormat::Gif, false, "a4_2.gif", imaging::PictureFormat::Unknown},
    };
    showFields({"Name", "Picture"});
    m_records.add({"Empty frame"});
    // The first record has no picture; it still gets a cell, holding only <BR>.
    m_records.add({"Red square", "", 0.0, QVariant(), storedPicture(qRgb(220, 20, 20))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QDir(siteDirectory()).removeRecursively();
        m_setup.imageFormat = c.format;
        m_setup.generateImageFiles = c.generate;
        ASSERT_TRUE(generate());

        const QString text = page("index.htm");
        EXPECT_TRUE(text.contains("Red square\r\n</FONT>\r\n</TD>\r\n<TD>\r\n"
                                  "<FONT COLOR=\"#000000\">\r\n<IMG SRC=\"" +
                                  c.file + "\">\r\n"));
        // The record without a picture keeps its cell.
        EXPECT_TRUE(text.contains("Empty frame\r\n</FONT>\r\n</TD>\r\n<TD>\r\n"
                                  "<FONT COLOR=\"#000000\">\r\n<BR>\r\n"));
        QFile file(siteDirectory() + '/' + c.file);
        EXPECT_EQ(file.exists(), c.generate);
        if (!c.generate)
            continue;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // sniffFormat looks at the bytes, not the extension, so the case checks the real encoding.
        // The red channel may differ by up to 8 to allow for lossy encoding.
        EXPECT_EQ(imaging::sniffFormat(bytes), c.written);
        const auto picture = imaging::decodePicture(bytes);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.image.size(), QSize(6, 4));
        EXPECT_NEAR(qRed(picture.image.pixel(2, 2)), 220, 8);
    }
}

// Three values are expected to fail: the two marked #damaged and the byte array that is not a
// bitmap. Each is counted in m_errors and left out of the page, while the record keeps its row,
// and no picture file is written.
TEST_F(SiteFixture, ValuesThatCannotBeReadAreCountedAndSkipped) {
    showFields({"Name", "Notes", "Picture"});
    m_records.add({"Good", "", 0.0, QStringList{"line one", "", "line three"}});
    m_records.add({"#damaged", "", 0.0, "#damaged", QByteArray("BM not a bitmap")});

    ASSERT_TRUE(generate());

    EXPECT_EQ(m_errors, 3);
    const QString text = page("index.htm");
    // Notes lines are joined with <BR>, and the empty middle line adds no extra break.
    EXPECT_TRUE(text.contains("line one\r\n<BR>\r\nline three\r\n"));
    EXPECT_FALSE(text.contains("#damaged") || text.contains("<IMG"));
    EXPECT_EQ(text.count("<TR>"), 3); // the damaged record keeps its row
    EXPECT_EQ(siteFiles(), QStringList{"index.htm"});

    // reportErrors shows one warning for a non-zero count and nothing for zero; the \r in the text
    // splits it into two lines.
    THtmlGenerator::reportErrors(m_errors);
    THtmlGenerator::reportErrors(0);
    EXPECT_EQ(m_messages.texts(),
              QStringList{"Warning! Database Errors were encountered (some records may be "
                          "corrupted).\rNumber of Errors: 3"});
}

// A level-2 background picture that cannot be found fails the run before any page is written. Two
// messages are shown and the site stays empty.
TEST_F(SiteFixture, AMissingPagePictureStopsTheReportBeforeAnyPage) {
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    m_setup.level2Page.page.backgroundPicture = m_dir.path().string().c_str() + QString("/no.bmp");
    showFields({"Name"});
    m_records.add({"Anvil", "Tools"});

    EXPECT_FALSE(generate());

    EXPECT_EQ(m_messages.texts(), (QStringList{"Error saving a graphic file!",
                                               "Report Not Generated - missing Graphic Files!"}));
    EXPECT_TRUE(siteFiles().isEmpty());
}

// Text from the setup, captions and records is escaped: &, <, > and double quotes become entities,
// both in text and inside attribute values such as HREF and CONTENT. Apostrophes are kept. Without
// escaping, the link value would close the HREF and add an onclick attribute.
TEST_F(SiteFixture, TextFromRecordsCaptionsAndSetUpsIsEscaped) {
    m_setup.mainPage.page.title = "Tom & Jerry's <Shop>";
    m_setup.mainPage.header.title = "\"Best\" <prices>";
    m_setup.mainPage.keywords = QStringList{"a\"b"};
    m_setup.mainPage.horizontalMenu.items = {{"<Home>", "", "x.htm?a=1&b=\"2\"", "", true}};
    m_setup.mainPage.page.embedInTable = true;
    m_setup.mainPage.page.menu = TPageMenu::Horizontal;
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    m_setup.body.displayGroupHeader = true;
    showFields({"Name", "Notes"});
    m_setup.fields[0].label = "Name & <Title>";
    m_setup.linkFields = QStringList{"Name"};
    m_setup.linkTargets = QStringList{"Web"};
    m_records.add({"AT&T <script>alert(1)</script>", "R&D <b>", 0.0,
                   QStringList{"<5 kg", "\"quoted\""}, QVariant(), "x.com/\" onclick=\"alert(2)"});

    ASSERT_TRUE(generate());

    const QString main = page("index.htm");
    const QString group = page("a1.htm");
    EXPECT_TRUE(main.contains("<TITLE>Tom &amp; Jerry's &lt;Shop&gt;</TITLE>"));
    EXPECT_TRUE(main.contains("&quot;Best&quot; &lt;prices&gt;"));
    EXPECT_TRUE(main.contains("CONTENT=\"a&quot;b\""));
    EXPECT_TRUE(main.contains("<A HREF=\"x.htm?a=1&amp;b=&quot;2&quot;\">"));
    EXPECT_TRUE(main.contains("&lt;Home&gt;"));
    EXPECT_TRUE(main.contains("<LI> <A HREF=\"a1.htm\">R&amp;D &lt;b&gt;</A>"));
    EXPECT_TRUE(group.contains("R&amp;D &lt;b&gt;<BR>"));
    EXPECT_TRUE(group.contains("Name &amp; &lt;Title&gt;"));
    EXPECT_TRUE(group.contains("<A HREF=\"x.com/&quot; onclick=&quot;alert(2)\">\r\n"
                               "AT&amp;T &lt;script&gt;alert(1)&lt;/script&gt;\r\n</A>"));
    EXPECT_TRUE(group.contains("&lt;5 kg\r\n&quot;quoted&quot;\r\n"));
    for (const QString& text : {main, group}) {
        EXPECT_FALSE(text.contains("<script>") || text.contains("<b>") || text.contains("<5") ||
                     text.contains("onclick=\""));
    }
}

TEST_F(SiteFixture, EveryFileStaysInsideTheReportDirectory) {
    // Letters and group values that would climb out of the directory or hide a file, and a
    // picture named the Windows way, relative to the report directory.
    pictureFile("logo.bmp", smallPicture(qRgb(0, 0, 200)));
    // Both letters come out as '_', as the file list shows: the level-2 page becomes _1.htm and
    // the record picture _4_1.gif.
    m_setup.imageLetter = '/';
    m_setup.level2Letter = '.';
    m_setup.reportType = TReportType::ThreeLevel;
    m_setup.groupBy1 = 2;
    m_setup.groupBy2 = 4;
    // The relative Windows-style path is resolved against the report directory, and the picture is
    // copied into the site as logo.gif. The original stays the only file in pictures.
    m_setup.mainPage.page.backgroundPicture = "..\\pictures\\logo.bmp";
    m_setup.level3Page.header.picture = "..\\pictures\\logo.bmp";
    showFields({"Name", "Picture"});
    m_records.add({"Anvil", "../../etc", 0.0, QVariant(), storedPicture(qRgb(1, 2, 3)), "/tmp"});
    // Counts the direct entries of a directory, used to show that nothing new appeared beside the
    // site or in pictures.
    const auto entries = [](const std::filesystem::path& directory) {
        return std::distance(std::filesystem::directory_iterator(directory),
                             std::filesystem::directory_iterator());
    };
    const auto entriesBefore = entries(m_dir.path());

    ASSERT_TRUE(generate());

    EXPECT_EQ(siteFiles(), (QStringList{"_1.htm", "_4_1.gif", "b1.htm", "index.htm", "logo.gif"}));
    // The group values ../../etc and /tmp create nothing outside the site; the one new entry in
    // the parent is the site directory itself.
    EXPECT_EQ(entries(m_dir.path()), entriesBefore + 1); // the site directory
    EXPECT_EQ(entries(m_dir / "pictures"), 1);
    EXPECT_TRUE(page("index.htm").contains("BACKGROUND=\"logo.gif\""));
    EXPECT_TRUE(page("index.htm").contains("<LI> <A HREF=\"_1.htm\">../../etc</A>"));
    EXPECT_TRUE(page("b1.htm").contains("<IMG SRC=\"_4_1.gif\">"));
}
