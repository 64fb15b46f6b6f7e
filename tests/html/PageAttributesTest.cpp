/*
 * Integration tests that generate a whole site through SiteFixture and check index.htm for page
 * attributes, header and footer, and the layout of the data table. Most tests are tables of cases:
 * each case resets m_setup and applies a lambda that changes the settings. It then runs generate()
 * and looks for fragments that must appear and, where given, fragments that must not. The expected
 * strings pin exact markup, CRLF line ends included, so any change in spacing or tag order in the
 * output shows up here.
 */
#include "SiteFixture.h"
#include "imaging/PictureFiles.h"

#include <QFile>
#include <functional>

namespace {

// One case of the page-attribute table: a label for the trace, the change to the settings, and
// fragments that must and must not appear in index.htm.
struct PageCase {
    const char* name;
    std::function<void(THtmlData&)> change;
    QStringList present;
    QStringList absent;
};

} // namespace

TEST_F(SiteFixture, PageAttributesShapeTheStartAndEndOfThePage) {
    const QList<PageCase> cases = {
        {"colours",
         [](THtmlData& s) {
             TPageBlock& p = s.mainPage.page;
             p.backgroundColor = 0x00FFFFFF;
             // Colours are stored with red in the lowest byte, so 0x000000FF comes out as
             // LINK="#ff0000" and 0x0000FF00 as VLINK="#00ff00".
             p.linkColor = 0x000000FF;
             p.visitedLinkColor = 0x0000FF00;
             p.activeLinkColor = 0x80000005; // the system's window colour
         },
         {"<BODY LINK=\"#ff0000\" VLINK=\"#00ff00\" ALINK=\"#ffffff\" BGCOLOR=\"#ffffff\">"},
         {}},
        {"no prolog",
         [](THtmlData& s) { s.mainPage.page.includeProlog = false; },
         {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
          "<BODY ",
          "</BODY>\r\n"},
         {"<HTML>", "<HEAD>", "<TITLE>", "</HTML>"}},
        {"page attributes left out",
         [](THtmlData& s) { s.mainPage.includeAttributes = false; },
         {"charset=windows-1252"},
         {"<HTML>", "<BODY", "</BODY>"}},
        {"keywords and description",
         [](THtmlData& s) {
             // Keywords are joined with a comma and a space into one META, while description lines
             // are joined with CRLF, as the expected text shows.
             s.mainPage.keywords = QStringList{"tools", "hardware"};
             s.mainPage.description = QStringList{"Our stock", "of tools"};
         },
         {"<TITLE>Stock</TITLE>\r\n<META NAME=\"keywords\" CONTENT=\"tools, hardware\">\r\n"
          "<META NAME=\"description\" CONTENT=\"Our stock\r\nof tools\">\r\n</HEAD>"},
         {}},
        {"no description, no half-open tag",
         [](THtmlData&) {},
         {"<TITLE>Stock</TITLE>\r\n</HEAD>"},
         {"NAME=\"description\""}},
        {"layout table with margins and both menus",
         [](THtmlData& s) {
             // A 120 by 40 cell in the left-margin colour opens the layout table, and the
             // horizontal menu fills the rest of the first row. The vertical menu takes the left
             // cell of the second row, followed by the cell that holds the page text.
             TPageData& p = s.mainPage;
             p.page.embedInTable = true;
             p.page.leftMargin = 120;
             p.page.topMargin = 40;
             p.page.menu = TPageMenu::Both;
             p.page.useLeftMarginColor = true;
             p.page.leftMarginColor = 0x00FFFF00;
             p.horizontalMenu.items = {{"Home", "", "index.htm", "", true}};
             p.verticalMenu.attributes.bold = true;
             // The third value becomes the link and the last the display flag: the hidden item
             // writes neither text nor link, but still takes a line ending in <BR>.
             p.verticalMenu.items = {{"Toys", "", "toys.htm", "", true},
                                     {"Hidden", "", "", "", false}};
         },
         {"<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">\r\n<TR>\r\n"
          "<TD WIDTH=\"120\" HEIGHT=\"40\" BGCOLOR=\"#00ffff\">\r\n</TD>\r\n<TD NOWRAP>\r\n"
          "\t<A HREF=\"index.htm\"><FONT COLOR=\"#000000\">\r\nHome </A>\r\n</FONT>\r\n"
          "</TD>\r\n</TR>\r\n<TR>\r\n<TD VALIGN=TOP BGCOLOR=\"#00ffff\">\r\n"
          "\t<A HREF=\"toys.htm\"><FONT COLOR=\"#000000\">\r\n<B>\r\nToys  </A><BR>\r\n"
          "</B>\r\n</FONT>\r\n<FONT COLOR=\"#000000\">\r\n<B>\r\n <BR>\r\n</B>\r\n</FONT>\r\n"
          "</TD>\r\n<TD>\r\n",
          "</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>"},
         {}},
        {"embedded without attributes: no layout table",
         [](THtmlData& s) {
             // The layout table belongs to the page attributes, so with them left out embedInTable
             // has no visible effect.
             s.mainPage.page.embedInTable = true;
             s.mainPage.includeAttributes = false;
         },
         {},
         {"<TABLE WIDTH=\"100%\""}},
    };
    // The record is added once and kept for all cases, while m_setup is rebuilt per case, so the
    // fields are shown again after each reset.
    showFields({"Name"});
    m_records.add({"Anvil"});
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a default setup keeps one case's change from carrying into the next. The
        // directory and title are set after the reset because the expected fragments depend on
        // them.
        m_setup = THtmlData();
        m_setup.reportDirectory = siteDirectory();
        m_setup.mainPage.page.title = "Stock";
        showFields({"Name"});
        c.change(m_setup);
        ASSERT_TRUE(generate());
        const QString text = page("index.htm");
        for (const QString& part : c.present)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin\n"
                                             << text.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part)) << part.toStdString();
        // The record's data still reaches the page, whatever the attributes did to its frame.
        EXPECT_TRUE(text.contains("Anvil"));
    }
}

// The header picture's alignment decides where the image and title sit. Left and Right float the
// image beside the title and end with <BR CLEAR=LEFT>. AboveTitle and BelowTitle centre it on its
// own line and end with <P>. The header lines follow in every case, wrapped in the header's text
// attributes.
TEST_F(SiteFixture, HeaderPictureAndTitleFollowThePictureAlignment) {
    struct Case {
        TPictureAlignment alignment;
        QString expected;
    };
    const QString title = "<FONT COLOR=\"#000000\">\r\n<H2 ALIGN=CENTER>\r\nStock\r\n</H2>\r\n"
                          "</FONT>\r\n";
    // The BelowTitle case includes the default BODY tag, so it also shows that the title follows
    // the body tag directly, with no picture between them.
    const QList<Case> cases = {
        {TPictureAlignment::Left,
         "<IMG SRC=\"logo.gif\" ALIGN=left> <BR>\r\n" + title + "<BR CLEAR=LEFT>\r\n"},
        {TPictureAlignment::Right,
         "<IMG SRC=\"logo.gif\" ALIGN=right> <BR>\r\n" + title + "<BR CLEAR=LEFT>\r\n"},
        {TPictureAlignment::AboveTitle,
         "<CENTER>\r\n<IMG SRC=\"logo.gif\">\r\n</CENTER>\r\n" + title + "<P>"},
        {TPictureAlignment::BelowTitle,
         "<BODY LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\" BGCOLOR=\"#c0c0c0\">\r\n" +
             title + "<CENTER>\r\n<IMG SRC=\"logo.gif\">\r\n</CENTER>\r\n<P>"},
    };
    m_setup.mainPage.header.title = "Stock";
    m_setup.mainPage.header.titleAttributes.centered = true;
    // The picture is given as a BMP, but the page refers to logo.gif, which is checked after the
    // loop.
    m_setup.mainPage.header.picture = pictureFile("logo.bmp", smallPicture(qRgb(200, 10, 10)));
    // Markup inside header lines passes through as written, while the italic attribute wraps the
    // whole paragraph.
    m_setup.mainPage.header.lines = QStringList{"Open <B>daily</B>"};
    m_setup.mainPage.header.textAttributes.italic = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        m_setup.mainPage.header.pictureAlignment = c.alignment;
        ASSERT_TRUE(generate());
        const QString text = page("index.htm");
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
        EXPECT_TRUE(text.contains("<P>\r\n<FONT COLOR=\"#000000\">\r\n<I>\r\nOpen <B>daily</B>\r\n"
                                  "</I>\r\n</FONT>\r\n</P>\r\n"));
    }
    // The bitmap was saved as a GIF picture under the name the page uses.
    const auto saved = imaging::loadPictureFile(siteDirectory() + "/logo.gif");
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // The saved GIF keeps the bitmap's 6 by 4 size.
    EXPECT_EQ(saved.image.size(), QSize(6, 4));
}

// A header naming a missing HTML file is left out without any message. The footer file's bytes are
// copied in, with its lone LF turned into CRLF. The check reads raw bytes rather than using
// page(), so the copied bytes are compared exactly as they were written.
TEST_F(SiteFixture, HeaderAndFooterFromHtmlFilesAreCopiedOrSkipped) {
    const QString footer = QString::fromStdString((m_dir / "footer.htm").string());
    QFile file(footer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The footer ends in a bare LF and holds bytes outside ASCII, so one check covers both
    // line-end conversion and byte-for-byte copying.
    file.write("<HR>\r\n<I>Prices in \xE9\x63us</I>\n");
    file.close();
    m_setup.mainPage.header.source = THFSource::HtmlFile;
    m_setup.mainPage.header.htmlFile = "missing.htm";
    m_setup.mainPage.footer.source = THFSource::HtmlFile;
    m_setup.mainPage.footer.htmlFile = footer;

    ASSERT_TRUE(generate());

    QFile written(siteDirectory() + "/index.htm");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The footer follows the body tag after an empty line and is closed by </BODY>.
    EXPECT_TRUE(written.readAll().contains(
        "\">\r\n\r\n<HR>\r\n<I>Prices in \xE9\x63us</I>\r\n</BODY>\r\n"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(SiteFixture, BodySettingsShapeTheTable) {
    struct Case {
        const char* name;
        std::function<void(THtmlData&)> change;
        QStringList present;
    };
    // Each case starts from a default setup over two records with Name and Cost shown, and the
    // Name column 150 wide.
    const QList<Case> cases = {
        {"width in per cent, no headers, no border, coloured table",
         [](THtmlData& s) {
             // A per-cent width with no border, headers or centring gives a TABLE tag with only
             // the colour and width, and the first row starts straight with data.
             s.body.widthMode = TTableWidth::Percent;
             s.body.widthPercent = 80;
             s.body.columnHeaders = false;
             s.body.borderWidth = 0;
             s.body.tableCentered = false;
             s.body.transparentTable = false;
             s.body.dataTableColor = 0x00FFFFFF;
         },
         {"<TABLE BGCOLOR=\"#ffffff\" WIDTH=\"80%\">\r\n<TR>\r\n<TD>\r\n"}},
        {"totals of numbers that ask for them",
         [](THtmlData& s) {
             // The total is 12.5 + 1234.0 = 1246.5, printed with one digit and a thousands
             // separator as 1,246.5. The Name column gets an empty right-aligned cell in the
             // totals row.
             s.fields[1].calculateTotal = true;
             s.fields[1].digits = 1;
         },
         {"<TR>\r\n<TD ALIGN=RIGHT><FONT COLOR=\"#000000\">\r\n<BR></FONT></TD>\r\n"
          "<TD ALIGN=RIGHT><FONT COLOR=\"#000000\">\r\n1,246.5\r\n<BR></FONT></TD>\r\n</TR>\r\n"
          "</TABLE>"}},
        {"alternate rows take the label background",
         [](THtmlData& s) {
             // With alternate rows, the first record keeps a plain cell and the second takes the
             // label table colour, the same colour the label cells use.
             s.body.alternateRowColors = true;
             s.body.labelTableColor = 0x00FFFF00;
         },
         {"<TD WIDTH=\"150\" BGCOLOR=\"#00ffff\">", "<TD>\r\n<FONT COLOR=\"#000000\">\r\nAnvil",
          "<TD BGCOLOR=\"#00ffff\">\r\n<FONT COLOR=\"#000000\">\r\nBolt"}},
        {"individual attributes of a field",
         [](THtmlData& s) {
             // Individual attributes replace the shared ones for this field. The label is centred
             // and bold, and the data cell gets its own background and a FONT carrying colour,
             // face and size, with 0x000000FF coming out as #ff0000.
             s.body.individualAttributes = true;
             TDataField& name = s.fields[0];
             name.labelAttributes.centered = true;
             name.labelAttributes.bold = true;
             name.dataAttributes.face = "Arial";
             name.dataAttributes.size = 4;
             name.dataAttributes.color = 0x000000FF;
             name.dataTableColor = 0x00EEEEEE;
         },
         {"<TD WIDTH=\"150\" ALIGN=CENTER>\r\n<FONT COLOR=\"#000000\">\r\n<B><CENTER>\r\nName\r\n"
          "</CENTER></B>\r\n</FONT>",
          "<TD BGCOLOR=\"#eeeeee\">\r\n<FONT COLOR=\"#ff0000\" FACE=\"Arial\" SIZE=\"4\">\r\n"
          "Anvil\r\n"}},
    };
    // Records are added once and kept across cases; only m_setup is reset.
    m_records.add({"Anvil", "", 12.5});
    m_records.add({"Bolt", "", 1234.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_setup = THtmlData();
        m_setup.reportDirectory = siteDirectory();
        showFields({"Name", "Cost"});
        m_setup.fields[0].width = 150;
        c.change(m_setup);
        ASSERT_TRUE(generate());
        const QString text = page("index.htm");
        for (const QString& part : c.present)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin\n"
                                             << text.toStdString();
    }
}
