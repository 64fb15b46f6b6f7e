/*
 * Generates sites from FakeRecords through SiteFixture and checks the written pages: one-level
 * tables and plain paragraphs, grouped sections, two- and three-level sites with index pages, the
 * grouping question and the empty set. Each test fills records and set-up fields, calls generate,
 * then compares pages by exact text, by substrings or by their link lists. hrefs turns a page into
 * "target text" pairs, so navigation can be checked in order.
 */
#include "SiteFixture.h"

#include <QRegularExpression>

namespace {

QStringList hrefs(const QString& page) {
    QStringList found;
    // Captures the target and the link text of each plain A tag. Being static, it is compiled
    // once.
    static const QRegularExpression link(R"re(<A HREF="([^"]*)">([^<]*)</A>)re");
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const auto match = it.next();
        found << match.captured(1) + " " + match.captured(2);
    }
    return found;
}

} // namespace

TEST_F(SiteFixture, OneLevelTabularPageIsWrittenLineByLine) {
    m_setup.mainPage.page.title = "Stock";
    showFields({"Name", "Cost"});
    m_records.add({"Anvil", "Tools", 12.5});
    m_records.add({"Bolt", "Tools", 1234.0});

    ASSERT_TRUE(generate());

    // Every tag and value sits on its own CR LF line. Number cells differ only in ALIGN=RIGHT.
    const QString cell = "<TD>\r\n<FONT COLOR=\"#000000\">\r\n%1\r\n</FONT>\r\n</TD>\r\n";
    const QString numberCell =
        "<TD ALIGN=RIGHT>\r\n<FONT COLOR=\"#000000\">\r\n%1\r\n</FONT>\r\n</TD>\r\n";
    const QString expected =
        "<HTML>\r\n<HEAD>\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
        "<TITLE>Stock</TITLE>\r\n</HEAD>\r\n"
        "<BODY LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\" BGCOLOR=\"#c0c0c0\">\r\n"
        "<CENTER>\r\n<TABLE ALIGN=CENTER BORDER=\"1\">\r\n" +
        ("<TR>\r\n" + cell.arg("Name") + numberCell.arg("Cost") + "</TR>\r\n") +
        ("<TR>\r\n" + cell.arg("Anvil") + numberCell.arg("12.50") + "</TR>\r\n") +
        ("<TR>\r\n" + cell.arg("Bolt") + numberCell.arg("1,234.00") + "</TR>\r\n") +
        "</TABLE>\r\n<BR>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(page("index.htm"), expected);
    // A one-level report writes only the main page.
    EXPECT_EQ(siteFiles(), QStringList{"index.htm"});
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(SiteFixture, PlainFormatWritesParagraphsWithLabelsRulesOrOneFont) {
    struct Case {
        bool labels;
        bool rule;
        QString expected;
    };
    const QList<Case> cases = {
        {true, true,
         "<P><DT><FONT COLOR=\"#000000\">\r\nName\r\n</FONT>\r\n<DD>\r\n"
         "<FONT COLOR=\"#000000\">\r\nAnvil\r\n</FONT>\r\n</P><HR>\r\n"},
        {false, false,
         "<BODY LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\" BGCOLOR=\"#c0c0c0\">\r\n"
         "<FONT COLOR=\"#000000\">\r\n<P>Anvil\r\n</P><BR>\r\n<P>Bolt\r\n</P><BR>\r\n"
         "</FONT>\r\n</BODY>"},
    };
    m_records.add({"Anvil"});
    m_records.add({"Bolt"});
    showFields({"Name"});
    m_setup.body.format = TBodyFormat::Plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // generate runs again for each case and rewrites index.htm, so cases do not see each
        // other's output.
        m_setup.body.includeFieldLabels = c.labels;
        m_setup.body.separateWithRule = c.rule;
        ASSERT_TRUE(generate());
        EXPECT_TRUE(page("index.htm").contains(c.expected)) << page("index.htm").toStdString();
        EXPECT_FALSE(page("index.htm").contains("<TABLE"));
    }
}

TEST_F(SiteFixture, OneLevelGroupsStartASectionWithItsHeaderAtEachChange) {
    showFields({"Name"});
    m_setup.groupBy1 = 2; // Category: the second of the text, number and date fields
    m_setup.body.displayGroupHeader = true;
    m_setup.body.groupHeader.style = 3;
    m_records.add({"Anvil", "Tools"});
    m_records.add({"Bolt", "Tools"});
    m_records.add({"Kite", "Toys"});

    ASSERT_TRUE(generate());

    const QString text = page("index.htm");
    // The two categories give two tables, one opened at each change of group.
    EXPECT_EQ(text.count("<TABLE"), 2);
    EXPECT_EQ(text.count("</TABLE>"), 2);
    const QString header = "<FONT COLOR=\"#000000\">\r\n<H3>\r\n%1<BR>\r\n</H3>\r\n</FONT>\r\n"
                           "<CENTER>\r\n<TABLE";
    EXPECT_TRUE(text.contains(header.arg("Tools")));
    EXPECT_TRUE(text.contains(header.arg("Toys")));
    // Both Tools records sit in the first table, Kite in the second.
    const QString tools = between(text, header.arg("Tools"), "</TABLE>");
    EXPECT_TRUE(tools.contains("Anvil") && tools.contains("Bolt") && !tools.contains("Kite"));
}

TEST_F(SiteFixture, TwoLevelSiteLinksEachGroupPageFromTheMainPage) {
    showFields({"Name", "Category"});
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    m_setup.mainPage.page.title = "Catalogue";
    m_setup.level2Page.page.title = "Group";
    m_records.add({"Apple", "Red"});
    m_records.add({"Cherry", "Red"});
    m_records.add({"Nameless", ""});
    m_records.add({"Sky", "Blue"});

    ASSERT_TRUE(generate());

    // Three groups give three pages numbered 1, 3 and 5, and the record with an empty category
    // still gets a page of its own.
    EXPECT_EQ(siteFiles(), (QStringList{"a1.htm", "a3.htm", "a5.htm", "index.htm"}));
    const QString main = page("index.htm");
    // The empty category is linked under the text Blank Group.
    EXPECT_EQ(hrefs(main), (QStringList{"a1.htm Red", "a3.htm Blank Group", "a5.htm Blue"}));
    EXPECT_TRUE(main.contains("<TITLE>Catalogue</TITLE>"));
    EXPECT_FALSE(main.contains("<TABLE"));
    const QString red = page("a1.htm");
    EXPECT_TRUE(red.contains("<TITLE>Group</TITLE>"));
    EXPECT_TRUE(red.contains("Apple") && red.contains("Cherry"));
    EXPECT_FALSE(red.contains("Nameless") || red.contains("Sky"));
    EXPECT_TRUE(page("a3.htm").contains("Nameless"));
    EXPECT_TRUE(page("a5.htm").contains("Sky"));
    EXPECT_TRUE(page("a5.htm").endsWith("</TABLE>\r\n<BR>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(SiteFixture, TwoLevelGroupIndexAsATableFillsTheLastRow) {
    showFields({"Name"});
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    // With level2Letter set to 0, the test expects page names without a letter: 1.htm, 3.htm,
    // 5.htm.
    m_setup.level2Letter = 0;
    m_setup.mainPage.groupIndex.columns = 2;
    m_setup.mainPage.groupIndex.transparentTable = false;
    m_setup.mainPage.groupIndex.tableColor = 0x00FFFFFF;
    for (const char* group : {"A", "B", "C"})
        m_records.add({"x", group});

    ASSERT_TRUE(generate());

    EXPECT_EQ(siteFiles(), (QStringList{"1.htm", "3.htm", "5.htm", "index.htm"}));
    // Three links in two columns leave the second row with one empty cell written as
    // <TD><BR></TD>.
    EXPECT_TRUE(page("index.htm")
                    .contains("<TABLE CELLPADDING=\"8\" BORDER=\"1\" BGCOLOR=\"#ffffff\">\r\n"
                              "<TR>\r\n<TD>\r\n<LI> <A HREF=\"1.htm\">A</A>\r\n"
                              "<TD>\r\n<LI> <A HREF=\"3.htm\">B</A>\r\n</TR>\r\n"
                              "<TR>\r\n<TD>\r\n<LI> <A HREF=\"5.htm\">C</A>\r\n"
                              "<TD><BR></TD>\r\n</TR>\r\n</TABLE>\r\n"))
        << page("index.htm").toStdString();
}

TEST_F(SiteFixture, TwoLevelPagesStartASectionWhereTheSubgroupChanges) {
    showFields({"Name"});
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2; // Category
    m_setup.groupBy2 = 4; // Web
    m_setup.body.displayGroupHeader = true;
    m_records.add({"Anvil", "Tools", 0.0, QVariant(), QVariant(), "hand"});
    m_records.add({"Drill", "Tools", 0.0, QVariant(), QVariant(), "power"});

    ASSERT_TRUE(generate());

    const QString tools = page("a1.htm");
    // Within one group page, the change of subgroup from hand to power opens a second table.
    EXPECT_EQ(tools.count("<TABLE"), 2);
    EXPECT_TRUE(tools.contains("Tools<BR>") && tools.contains("hand\r\n") &&
                tools.contains("power\r\n"));
}

TEST_F(SiteFixture, ThreeLevelSiteHasGroupPagesThatListTheirSubgroupPages) {
    showFields({"Name"});
    m_setup.reportType = TReportType::ThreeLevel;
    m_setup.groupBy1 = 2; // Category
    m_setup.groupBy2 = 4; // Web
    m_records.add({"Saw", "Tools", 0.0, QVariant(), QVariant(), "Hand"});
    m_records.add({"File", "Tools", 0.0, QVariant(), QVariant(), "Hand"});
    m_records.add({"Drill", "Tools", 0.0, QVariant(), QVariant(), "Power"});
    m_records.add({"Kite", "Toys", 0.0, QVariant(), QVariant(), ""});

    ASSERT_TRUE(generate());

    // The a pages are numbered per group (a1, a2) and the b pages per subgroup, 1, 3 and 5 across
    // the whole site.
    EXPECT_EQ(siteFiles(),
              (QStringList{"a1.htm", "a2.htm", "b1.htm", "b3.htm", "b5.htm", "index.htm"}));
    EXPECT_EQ(hrefs(page("index.htm")), (QStringList{"a1.htm Tools", "a2.htm Toys"}));
    EXPECT_EQ(hrefs(page("a1.htm")), (QStringList{"b1.htm Hand", "b3.htm Power"}));
    EXPECT_EQ(hrefs(page("a2.htm")), QStringList{"b5.htm Blank Group"});
    // A three-level group page lists links only, no records.
    EXPECT_FALSE(page("a1.htm").contains("Saw"));
    const QString hand = page("b1.htm");
    EXPECT_TRUE(hand.contains("Saw") && hand.contains("File") && !hand.contains("Drill"));
    EXPECT_TRUE(page("b3.htm").contains("Drill"));
    EXPECT_TRUE(page("b5.htm").contains("Kite"));
}

TEST_F(SiteFixture, GroupsFollowTheOrderOfTheSetAndGroupingAsksForASortedSet) {
    showFields({"Name"});
    m_setup.reportType = TReportType::TwoLevel;
    m_setup.groupBy1 = 2;
    m_records.add({"Apple", "Red"});
    m_records.add({"Sky", "Blue"});
    m_records.add({"Cherry", "Red"});
    const QString question = "When you want to Group records by a data field your database "
                             "MUST BE SORTED by this field. Do you want to Continue?";

    THtmlGenerator generator(m_setup, m_records, captions());
    // Only the next question gets No. The second confirmGrouping is expected to see a yes and
    // return true.
    m_messages.answerNext(platform::MessageAnswer::No);
    EXPECT_FALSE(generator.confirmGrouping());
    EXPECT_TRUE(generator.confirmGrouping());
    EXPECT_EQ(m_messages.texts(), (QStringList{question, question}));
    ASSERT_TRUE(generate());

    // An unsorted set splits a group: Red comes twice, as the set holds it.
    EXPECT_EQ(hrefs(page("index.htm")), (QStringList{"a1.htm Red", "a3.htm Blue", "a5.htm Red"}));

    m_setup.groupBy1 = 0;
    THtmlGenerator ungrouped(m_setup, m_records, captions());
    // Without a grouping field nothing is asked, so the count of messages stays at two.
    EXPECT_TRUE(ungrouped.confirmGrouping());
    EXPECT_EQ(m_messages.texts().size(), 2);
}

TEST_F(SiteFixture, AnEmptySetWritesOnlyThePageAroundTheBody) {
    showFields({"Name"});
    m_setup.mainPage.header.title = "Stock";
    m_setup.mainPage.footer.lines = QStringList{"(c) Shop"};
    for (const TReportType type : {TReportType::OneLevel, TReportType::TwoLevel}) {
        m_setup.reportType = type;
        // Two-level needs a grouping field, so it gets Category.
        m_setup.groupBy1 = type == TReportType::OneLevel ? 0 : 2;
        ASSERT_TRUE(generate());
        const QString text = page("index.htm");
        EXPECT_TRUE(text.startsWith("<HTML>\r\n"));
        EXPECT_TRUE(text.contains("Stock") && text.contains("(c) Shop"));
        EXPECT_FALSE(text.contains("<TABLE") || text.contains("<LI>"));
        EXPECT_TRUE(text.endsWith("</BODY>\r\n</HTML>\r\n"));
        // Even the two-level report writes no group pages when there are no records.
        EXPECT_EQ(siteFiles(), QStringList{"index.htm"});
    }
}
