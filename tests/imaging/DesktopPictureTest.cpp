/*
 * Tests the desktop side of imaging: the clipboard round trip, the error when the screen cannot be
 * captured, the rule that sizes a picture for a printed page, and the drawing of that picture at
 * the page's corner. The clipboard and platform checks go through the running QGuiApplication, so
 * they share its clipboard and expect the offscreen platform.
 */
#include "PictureFixtures.h"
#include "imaging/ClipboardPicture.h"
#include "imaging/PicturePrinting.h"
#include "imaging/ScreenCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace imaging;
using fixtures::pixelDifference;

namespace {

TEST(Clipboard, PictureRoundTripsAndAnEmptyPictureLeavesTheClipboardAlone) {
    // Clearing first keeps the result independent of whatever was left on the shared clipboard.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(clipboardHasPicture());
    const PictureResult nothing = pastePictureFromClipboard();
    EXPECT_FALSE(nothing.ok());
    EXPECT_EQ(nothing.error, "The clipboard holds no picture.");

    QGuiApplication::clipboard()->setText("some text");
    EXPECT_FALSE(clipboardHasPicture());

    const QImage picture = fixtures::trueColourPicture();
    copyPictureToClipboard(picture);
    EXPECT_TRUE(clipboardHasPicture());
    // A null image must not replace the picture copied just before, so the paste below still
    // returns that picture unchanged.
    copyPictureToClipboard(QImage());
    const PictureResult pasted = pastePictureFromClipboard();
    ASSERT_TRUE(pasted.ok());
    EXPECT_EQ(pixelDifference(picture, pasted.image), QString());
}

TEST(ScreenCapture, SaysPlainlyWhenTheDesktopCannotBeRead) {
    // The capture checks only hold on the offscreen platform; anywhere else this assertion stops
    // the test instead of reading a real screen.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(screenCaptureSupported());
    const PictureResult captured = captureWholeScreen();
    EXPECT_FALSE(captured.ok());
    EXPECT_TRUE(captured.image.isNull());
    EXPECT_EQ(captured.error, "Screen capture is not supported on this desktop.");
}

struct SizingCase {
    const char* name;
    QSize natural;
    QSize page;
    QSize printed;
};

class PrintSizing : public ::testing::TestWithParam<SizingCase> {};

// Each case gives the picture's natural size and the page's printable size. For example, 100 x 50
// on a 4000 x 6000 page first grows to a quarter of the width, 1000 x 500, then to a fifth of the
// height, giving 2400 x 1200.
TEST_P(PrintSizing, FollowsTheGrowAndShrinkRule) {
    EXPECT_EQ(printedPictureSize(GetParam().natural, GetParam().page), GetParam().printed);
}

// On a 4000 x 6000 page a quarter of the width is 1000 and a fifth of the height 1200.
const SizingCase sizingCases[] = {
    {"FitsAtNaturalSize", {2000, 3000}, {4000, 6000}, {2000, 3000}},
    {"NarrowGrowsToAQuarterOfTheWidth", {100, 400}, {4000, 6000}, {1000, 4000}},
    {"ThenLowGrowsToAFifthOfTheHeight", {100, 50}, {4000, 6000}, {2400, 1200}},
    {"TooWideShrinksToThePageWidth", {8000, 4000}, {4000, 6000}, {4000, 2000}},
    {"TooHighShrinksToThePageHeight", {1000, 12000}, {4000, 6000}, {500, 6000}},
    {"TooHighAndTooWideFollowsTheHeight", {5000, 9000}, {4000, 6000}, {3333, 6000}},
    {"GrownPastTheWidthIsFittedAgain", {300, 1}, {4000, 6000}, {4000, 13}},
    {"EveryStepIsRounded", {7, 3}, {1001, 999}, {467, 200}},
    {"EmptyPicture", {0, 0}, {4000, 6000}, {}},
    {"NoPrintableArea", {10, 10}, {0, 0}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintSizing, ::testing::ValuesIn(sizingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintPicture, DrawsTheSizedPictureAtTheTopLeftCorner) {
    QImage page(40, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.fill(qRgb(200, 0, 0));
    {
        QPainter painter(&page);
        printPicture(painter, picture, page.size()); // grows to 10 x 5, then to 20 x 10
    }
    // The picture covers columns 0 to 19 and rows 0 to 9 from the top-left corner; the last two
    // checks sit one pixel past its right and bottom edges.
    EXPECT_EQ(page.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(page.pixel(19, 9), qRgb(200, 0, 0));
    EXPECT_EQ(page.pixel(20, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(0, 10), qRgb(255, 255, 255));
}

} // namespace
