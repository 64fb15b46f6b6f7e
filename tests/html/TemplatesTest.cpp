/*
 * Checks how the generator merges template files with the page parts it generates, and how it
 * carries on when a template, a main file or the report directory cannot be opened or made.
 * Templates are written into the temporary directory, named in the set-up and generated through
 * the fixture, whose scripted message stub captures every complaint. The expected pages show
 * template lines written with LF coming back with CR LF, like the generated lines.
 */
#include "Directories.h"
#include "SiteFixture.h"

#include <QDir>
#include <QFile>

namespace {

// If the open fails, ASSERT_TRUE ends only this helper, not the calling test.
void writeTemplate(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

} // namespace

TEST_F(SiteFixture, TemplatesTakeThePagePartsAtTheirMarkers) {
    const QString main = QString::fromStdString((m_dir / "main.html").string());
    // The markers here are in upper, lower and mixed case, and the expected page shows each one
    // taking effect: the header goes after the lower-case h marker and the group index after the
    // mixed-case b marker.
    writeTemplate(main, "<!-- NORVANTIS:A -->\n<H1>Shop</H1>\n<!-- norvantis:h -->\n"
                        "<DIV><!-- Norvantis:b --></DIV>\n<!-- NORVANTIS:X -->\n"
                        "<!-- NORVANTIS:F -->\n<P>end</P>\n");
    const QString group = QString::fromStdString((m_dir / "group.html").string());
    writeTemplate(group, "<!-- NORVANTIS:A -->\n<!-- NORVANTIS:B -->\n<!-- NORVANTIS:A -->\n"
                         "<!-- NORVANTIS:F -->\n");
    // Grouping on Category makes the main page a list of categories; the Tools page comes out as
    // a1.htm.
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    m_setup.mainPage.templateFile = main;
    // With the prolog off, the main page starts with the template's first line and no HTML tag,
    // while a1.htm keeps its default and gets <HTML> right after the start marker.
    m_setup.mainPage.page.includeProlog = false;
    m_setup.mainPage.header.title = "Welcome";
    m_setup.mainPage.header.titleAttributes.style = 0;
    m_setup.mainPage.footer.lines = QStringList{"(c)"};
    m_setup.level2Page.templateFile = group;
    m_setup.level2Page.footer.lines = QStringList{"Back"};
    showFields({"Name"});
    m_records.add({"Anvil", "Tools"});

    ASSERT_TRUE(generate());

    // The start marker brings in the meta line and this BODY tag; the closing BODY tag is written
    // after the template's last line.
    const QString body =
        "<BODY LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\" BGCOLOR=\"#c0c0c0\">\r\n";
    EXPECT_EQ(page("index.htm"),
              "<!-- NORVANTIS:A -->\r\n"
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n" +
                  body +
                  "<H1>Shop</H1>\r\n<!-- norvantis:h -->\r\n"
                  "<FONT COLOR=\"#000000\">\r\nWelcome\r\n</FONT>\r\n"
                  "<DIV><!-- Norvantis:b --></DIV>\r\n<LI> <A HREF=\"a1.htm\">Tools</A>\r\n"
                  "<!-- NORVANTIS:X -->\r\n<!-- NORVANTIS:F -->\r\n"
                  "<P>\r\n<FONT COLOR=\"#000000\">\r\n(c)\r\n</FONT>\r\n</P>\r\n"
                  "<P>end</P>\r\n</BODY>\r\n");
    // Records go after the body marker; a page start marker after it is an ordinary line.
    const QString tools = page("a1.htm");
    EXPECT_TRUE(tools.startsWith("<!-- NORVANTIS:A -->\r\n<HTML>\r\n"));
    EXPECT_TRUE(tools.contains("<!-- NORVANTIS:B -->\r\n<CENTER>\r\n<TABLE"));
    EXPECT_TRUE(tools.contains("Anvil"));
    // The second start marker in the group template stays a plain line, after the records' table
    // has closed, and the footer still goes after the F marker.
    EXPECT_TRUE(tools.endsWith("</CENTER>\r\n<!-- NORVANTIS:A -->\r\n<!-- NORVANTIS:F -->\r\n"
                               "<P>\r\n<FONT COLOR=\"#000000\">\r\nBack\r\n</FONT>\r\n</P>\r\n"
                               "</BODY>\r\n</HTML>\r\n"));
    // Every marker and template line was handled without a message.
    EXPECT_TRUE(m_messages.texts().isEmpty());

    // Without a body marker the group's records have no place on the page.
    writeTemplate(group, "<!-- NORVANTIS:H -->\n<P>Nothing here</P>\n");
    // Regenerating over the same site overwrites a1.htm with the new template.
    ASSERT_TRUE(generate());
    EXPECT_FALSE(page("a1.htm").contains("Anvil"));
    // The page ends with the template's last line, and no closing BODY or HTML tags are added
    // after it.
    EXPECT_TRUE(page("a1.htm").endsWith("<P>Nothing here</P>\r\n"));
}

TEST_F(SiteFixture, FilesThatCannotBeOpenedOrCreatedAreReportedAndTheRestIsWritten) {
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    // A template path that does not exist; its level-2 pages are still built, only without the
    // template.
    m_setup.level2Page.templateFile = "gone.html";
    showFields({"Name"});
    m_records.add({"Anvil", "Tools"});
    m_records.add({"Kite", "Toys"});

    THtmlGenerator generator(m_setup, m_records, captions());
    ASSERT_TRUE(generator.prepareDirectory());
    // The subdirectory of the main file does not exist, yet generate() still returns true: the
    // failure shows only as a message.
    ASSERT_TRUE(generator.generate("no such directory/index.htm"));
    // The main file path joins the report directory and the given name even though that file was
    // never created.
    EXPECT_EQ(generator.mainFilePath(), siteDirectory() + "/no such directory/index.htm");

    // The template is reported once; its pages are built without it.
    EXPECT_EQ(m_messages.texts(),
              (QStringList{siteDirectory() + "/no such directory/index.htm file could not be "
                                             "created!",
                           "gone.html file could not be opened!"}));
    // Only the two category pages are written, as a1.htm and a3.htm; neither index.htm nor its
    // subdirectory appears.
    EXPECT_EQ(siteFiles(), (QStringList{"a1.htm", "a3.htm"}));
    EXPECT_TRUE(page("a1.htm").startsWith("<HTML>") && page("a1.htm").contains("Anvil"));
    EXPECT_TRUE(page("a3.htm").contains("Kite"));
}

TEST_F(SiteFixture, AReportDirectoryIsMadeWhereTheSetUpSaysOrReported) {
    // A set-up without a directory publishes into "html" in the settings directory.
    directories().settingsDirectory = QString::fromStdString(m_dir.path().string());
    m_setup.reportDirectory.clear();
    THtmlGenerator fresh(m_setup, m_records, captions());
    EXPECT_EQ(fresh.reportDirectory(), directories().settingsDirectory + "/html");
    EXPECT_TRUE(fresh.prepareDirectory());
    EXPECT_TRUE(QDir(directories().settingsDirectory + "/html").exists());

    // A plain file at site/ makes site/html impossible to create, which prepareDirectory reports
    // with a message and a false result.
    QFile blocker(siteDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the directory should be
    blocker.close();
    m_setup.reportDirectory = siteDirectory() + "\\html"; // as a Windows set-up spells it
    THtmlGenerator generator(m_setup, m_records, captions());
    // The backslash in the set-up's directory comes back as a forward slash.
    EXPECT_EQ(generator.reportDirectory(), siteDirectory() + "/html");
    EXPECT_FALSE(generator.prepareDirectory());
    EXPECT_EQ(m_messages.texts(),
              QStringList{siteDirectory() + "/html directory could not be created!"});
}
