/*
 * Tests the quick access list of web sites, kept in a directory as two line files: titles in
 * qa1.lst and addresses in qa2.lst. QuickAccessSites reads the list and QuickAccessMenu manages
 * it. Lines pair by position; files whose line counts differ give no sites and are left untouched.
 * RecordingShell collects the requests the menu sends, so opening a site is checked without a
 * browser.
 */
#include "MenuTexts.h"
#include "QuickAccessMenu.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Writes the bytes unchanged in binary mode, so CRLF endings stay as given.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QString directoryOf(const TempDir& dir) {
    return QString::fromStdString(dir.path().string());
}

} // namespace

TEST(QuickAccessSites, ReadsTitlesAndAddressesOnlyWhenTheyPairUp) {
    struct Case {
        const char* name;
        std::optional<std::string> titles;
        std::optional<std::string> addresses;
        qsizetype sites;
    };
    const Case cases[] = {
        {"pairs", "Stock\r\nCaf\xe9\r\n", "www.example.org\r\nhttps://example.com/caf\r\n", 2},
        {"a last line without its end", "Stock\nParts", "www.example.org\nexample.com", 2},
        {"one title too many", "Stock\r\nParts\r\n", "www.example.org\r\n", 0},
        {"no addresses", "Stock\r\n", std::nullopt, 0},
        {"no files", std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.titles)
            writeFile(dir / "QA1.LST", *c.titles);
        if (c.addresses)
            writeFile(dir / "qa2.lst", *c.addresses);
        QuickAccessSites list;
        list.load(directoryOf(dir));
        EXPECT_EQ(list.sites().size(), c.sites);
    }
    // The single byte after Caf in the file comes back as é, so titles are read in a one-byte
    // encoding.
    TempDir dir;
    writeFile(dir / "qa1.lst", "Caf\xe9\r\n");
    writeFile(dir / "qa2.lst", "example.com/caf\r\n");
    QuickAccessSites list;
    list.load(directoryOf(dir));
    EXPECT_EQ(list.sites(),
              (QList<QuickAccessSites::Site>{{QString::fromUtf8("Café"), "example.com/caf"}}));
}

TEST(QuickAccessMenu, OpensAddsAndRemovesSitesAndKeepsThemForTheNextRun) {
    TempDir dir;
    writeFile(dir / "qa1.lst", "Stock\r\n");
    writeFile(dir / "qa2.lst", "www.example.org/stock\r\n");
    RecordingShell shell;
    ScriptedMessages messages;
    {
        QuickAccessMenu menu(directoryOf(dir));
        EXPECT_EQ(menuTexts(menu), (QStringList{"Stock", "-", "&Add Site...", "&Remove Site"}));
        menuItem(menu, "Stock")->trigger();
        EXPECT_EQ(shell.requests, QStringList{"web http://www.example.org/stock"});

        std::optional<QuickAccessSites::Site> answer;
        // The asker stands in for the dialog; an empty optional means the user cancelled.
        menu.setSiteAsker([&answer](QWidget*) { return answer; });
        menuItem(menu, "&Add Site...")->trigger(); // cancelled
        answer = QuickAccessSites::Site{" ", " https://parts.example.com/\n"};
        menuItem(menu, "&Add Site...")->trigger();
        answer = QuickAccessSites::Site{"Passwords", "file:///etc/passwd"};
        menuItem(menu, "&Add Site...")->trigger();
        EXPECT_EQ(menuTexts(menu), (QStringList{"Stock", "https://parts.example.com/", "-",
                                                "&Add Site...", "&Remove Site"}));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, platform::MessageKind::Error);
        EXPECT_TRUE(messages.shown()[0].text.startsWith("The address \"file:///etc/passwd\""));
        EXPECT_EQ(shell.requests.size(), 1);

        QMenu* remove = menuItem(menu, "&Remove Site")->menu();
        menuItem(*remove, "Stock")->trigger();
        EXPECT_EQ(menuTexts(menu),
                  (QStringList{"https://parts.example.com/", "-", "&Add Site...", "&Remove Site"}));
    }
    // Both files hold the remaining site, each line ended with CRLF.
    EXPECT_EQ(readFile(dir / "qa1.lst"), "https://parts.example.com/\r\n");
    EXPECT_EQ(readFile(dir / "qa2.lst"), "https://parts.example.com/\r\n");

    QuickAccessMenu reopened(directoryOf(dir));
    menuItem(*menuItem(reopened, "&Remove Site")->menu(), "https://parts.example.com/")->trigger();
    EXPECT_EQ(menuTexts(reopened), (QStringList{"&Add Site...", "&Remove Site"}));
    // With no sites left, Remove Site is disabled.
    EXPECT_FALSE(menuItem(reopened, "&Remove Site")->isEnabled());
}

// Two titles against one address cannot be paired, so the menu writes neither file back and both
// keep their bytes exactly.
TEST(QuickAccessMenu, LeavesListsItCouldNotPairUpAsTheyAre) {
    TempDir dir;
    writeFile(dir / "qa1.lst", "Stock\nParts\n");
    writeFile(dir / "qa2.lst", "www.example.org\n");
    { QuickAccessMenu menu(directoryOf(dir)); }
    EXPECT_EQ(readFile(dir / "qa1.lst"), "Stock\nParts\n");
    EXPECT_EQ(readFile(dir / "qa2.lst"), "www.example.org\n");
}
