/*
 * Tests WindowPlacement and PageOrder. WindowPlacement keeps the window's position, size and right
 * page width in a fixed 20-byte file and fits them onto the current screens. PageOrder orders a
 * tab widget's pages by the last character of their captions and keeps that order in a file named
 * after the database.
 */
#include "WindowSettings.h"

#include "TempDir.h"

#include <QFile>
#include <QTabWidget>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QString pathIn(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(WindowPlacement, KeepsTwentyLittleEndianBytes) {
    TempDir dir;
    const QString path = pathIn(dir, "wnd.dat");
    // The five 32-bit values are written in field order, giving exactly twenty bytes, and reading
    // them back yields the same fields.
    ASSERT_TRUE((WindowPlacement{1, 300, 900, 600, 420}.write(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::fromHex("010000002c01000084030000580200"
                                                  "00a4010000"));
    const auto read = WindowPlacement::read(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->left, 300);
    EXPECT_EQ(read->rightPageWidth, 420);
    EXPECT_TRUE(read->isUsable());
    EXPECT_FALSE(read->isMaximized());
}

TEST(WindowPlacement, ZerosMaximiseAndIncompletePlacementsAreIgnored) {
    TempDir dir;
    const QString path = pathIn(dir, "wnd.dat");
    // A full file of zeros reads as a maximised window and still counts as usable.
    writeBytes(path, QByteArray(20, '\0'));
    EXPECT_TRUE(WindowPlacement::read(path)->isMaximized());
    EXPECT_TRUE(WindowPlacement::read(path)->isUsable());

    EXPECT_FALSE((WindowPlacement{1, 1, 0, 600, 400}.isUsable())); // zero width, real height

    // A file one byte short of twenty is rejected, as is a missing file.
    writeBytes(path, QByteArray(19, '\1'));
    EXPECT_FALSE(WindowPlacement::read(path).has_value());
    EXPECT_FALSE(WindowPlacement::read(pathIn(dir, "missing.dat")).has_value());
}

TEST(WindowPlacement, ComesWhollyOntoTheScreensThereAreNow) {
    const QRect left(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1920, 1080);
    struct Case {
        const char* what;
        WindowPlacement saved; // top, left, width, height, right page width
        QList<QRect> screens;
        QRect expected;
    };
    // Saved values are top, left, width and height, while the expected QRect is x, y, width and
    // height. Off-screen parts are moved back: a left of 2000 with width 800 on a 1280-wide screen
    // becomes 480, and a top of 900 with height 600 on a 1024-high screen becomes 424. A window
    // mostly on the second monitor moves there, and one touching no screen goes to the first
    // screen listed.
    const Case cases[] = {
        {"already on the screen stays", {10, 20, 800, 600, 300}, {left}, {20, 10, 800, 600}},
        {"on a monitor that is gone", {100, 2000, 800, 600, 300}, {left}, {480, 100, 800, 600}},
        {"half off the bottom", {900, 100, 800, 600, 300}, {left}, {100, 424, 800, 600}},
        {"above and left of the screen", {-50, -3000, 800, 600, 300}, {left}, {0, 0, 800, 600}},
        {"larger than a smaller screen", {0, 0, 1600, 1200, 300}, {left}, {0, 0, 1280, 1024}},
        {"mostly on the second monitor", {50, 1200, 800, 600, 300}, {left, right},
         {1280, 50, 800, 600}},
        {"far away: the first screen", {5000, 9000, 800, 600, 300}, {right, left},
         {2400, 480, 800, 600}},
        {"values no screen has", {INT32_MAX, INT32_MAX, INT32_MAX, 600, 300}, {left},
         {0, 424, 1280, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.saved.onScreen(c.screens), c.expected) << c.what;
}

TEST(PageOrder, ReordersPagesByTheLastCharacterOfTheirCaption) {
    QTabWidget pages;
    for (int i = 1; i <= 4; ++i)
        pages.addTab(new QWidget, QString("Part %1").arg(i));
    pages.setCurrentIndex(2);

    // After apply, current() reads the captions' last characters in tab order, and the first tab
    // is current.
    PageOrder::apply(pages, "4321");
    EXPECT_EQ(PageOrder::current(pages), "4321");
    EXPECT_EQ(pages.currentIndex(), 0);

    PageOrder::apply(pages, "2913"); // no page ends in "9": that step does nothing
    EXPECT_EQ(PageOrder::current(pages).left(1), "2");

    TempDir dir;
    const QString path = pathIn(dir, "data.tab");
    // save and load restore the order. Loading a missing file leaves the order as it is, and
    // fileNameFor swaps the extension for .tab.
    PageOrder::apply(pages, "3124");
    ASSERT_TRUE(PageOrder::save(pages, path));
    PageOrder::apply(pages, "1234");
    PageOrder::load(pages, path);
    EXPECT_EQ(PageOrder::current(pages), "3124");
    PageOrder::load(pages, pathIn(dir, "missing.tab"));
    EXPECT_EQ(PageOrder::current(pages), "3124");
    EXPECT_EQ(PageOrder::fileNameFor("data_12.dbf"), "data_12.tab");
}
