/*
 * Checks HelpWindow, which shows numbered help pages from a directory in a HelpBrowserWindow
 * reached through window() once a topic has been shown. The window keeps a history for back and
 * forward, finds text in the page with wrap-around in both directions, and closes on Escape. Given
 * a settings file, it saves its size for the next HelpWindow and opens centred over the active
 * window.
 */
#include "platform/HelpWindow.h"

#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A help directory with a contents page and two topics that link to each other.
struct HelpPages {
    TempDir dir;
    // Page 0 is the contents and page 1 links to page 2. Page 2 uses the word 'field' exactly
    // twice, for the find test.
    HelpPages() {
        page(0, "<h2>Contents</h2><a href='1.html'>Sorting</a>");
        page(1, "<h2>Sorting</h2><p>Primary field, secondary field.</p><a href='2.html'>Bar</a>");
        page(2, "<h2>Sort bar</h2><p>The bar shows the field; click the field to change it.</p>");
    }
    void page(int topic, const char* html) const {
        // File names come from HelpWindow::pageName, so they follow whatever naming the window
        // itself looks up.
        std::ofstream(dir / HelpWindow::pageName(topic).toStdString()) << html;
    }
    QDir directory() const { return QDir(QString::fromStdString(dir.path().string())); }
    // The settings file lives in the same temporary directory, so both HelpWindow objects of a
    // test share it.
    QString settings() const { return QString::fromStdString((dir / "help.ini").string()); }
};

// The pages have no <title>, so the first line of text, the <h2> heading, serves as the title.
QString title(const HelpBrowserWindow* window) {
    return window->browser()->documentTitle().isEmpty()
               ? window->browser()->toPlainText().section('\n', 0, 0)
               : window->browser()->documentTitle();
}

} // namespace

TEST(HelpWindow, GoesBackAndForwardThroughThePagesSeen) {
    HelpPages pages;
    HelpWindow help(pages.directory());
    help.showTopic(1);
    // Showing two topics in one window makes a history of two pages to step through.
    help.showTopic(2);
    HelpBrowserWindow* window = help.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(title(window), "Sort bar");
    window->browser()->backward();
    EXPECT_EQ(title(window), "Sorting");
    window->browser()->forward();
    EXPECT_EQ(title(window), "Sort bar");

    // An unknown topic still shows a page in the same window, and that page names the number.
    help.showTopic(77);
    EXPECT_TRUE(window->browser()->toPlainText().contains("no help page for this topic (77)"));
}

TEST(HelpWindow, FindsWithinThePageAndWrapsAround) {
    HelpPages pages;
    HelpWindow help(pages.directory());
    help.showTopic(2);
    HelpBrowserWindow* window = help.window();
    window->findBox()->setText("field");
    ASSERT_TRUE(window->findInPage());
    // Each hit leaves the match selected, so the cursor position marks it and the next search
    // starts after it.
    const int first = window->browser()->textCursor().position();
    ASSERT_TRUE(window->findInPage());
    const int second = window->browser()->textCursor().position();
    EXPECT_GT(second, first);
    // The page has the word twice: the third search starts again at the top.
    ASSERT_TRUE(window->findInPage());
    EXPECT_EQ(window->browser()->textCursor().position(), first);
    // Searching backward from the first hit wraps to the bottom and lands on the second hit.
    ASSERT_TRUE(window->findInPage(true));
    EXPECT_EQ(window->browser()->textCursor().position(), second);

    window->findBox()->setText("printer");
    // A failed search returns false and leaves the cursor on the last hit.
    EXPECT_FALSE(window->findInPage());
    EXPECT_EQ(window->browser()->textCursor().position(), second);
}

TEST(HelpWindow, ClosesWithEscapeKeepsItsSizeAndOpensOverTheActiveWindow) {
    HelpPages pages;
    {
        // This scope destroys the first HelpWindow before the second one reads the same settings.
        HelpWindow help(pages.directory(), pages.settings());
        help.showTopic(1);
        QPointer<HelpBrowserWindow> window = help.window();
        window->resize(400, 300);
        QApplication::setActiveWindow(window);
        // The close only shows in the QPointer after pending events are processed.
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull()) << "Esc should close the help window";
    }
    QWidget main;
    main.setGeometry(60, 50, 600, 450);
    main.show();
    QApplication::setActiveWindow(&main);
    HelpWindow again(pages.directory(), pages.settings());
    again.showTopic(0);
    const HelpBrowserWindow* window = again.window();
    // The size set before Escape is read back from the settings file by the new HelpWindow.
    EXPECT_EQ(window->size(), QSize(400, 300));
    // The centres may differ by at most 10 pixels, counted as x plus y distance.
    EXPECT_LE((window->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(),
              10);
}
