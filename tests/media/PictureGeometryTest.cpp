/*
 * Checks two pure size helpers: fittedSize scales a picture to fill a box while keeping its
 * aspect, and capturedArea turns the two corners of a drag into a rectangle.
 */
#include "PictureGeometry.h"

#include <gtest/gtest.h>

using media::capturedArea;
using media::fittedSize;

// Truncation example: 3x2 into 100x100 gives a height of 100 * 2 / 3 = 66.67, kept as 66. An empty
// picture or a box with no width gives an empty size.
TEST(FittedSize, FillsTheBoxWidthFirstThenItsHeightTruncatingSides) {
    struct Case {
        QSize natural, box, expected;
    };
    const Case cases[] = {
        {{400, 100}, {300, 300}, {300, 75}}, // wide: the width decides
        {{100, 400}, {300, 300}, {75, 300}}, // tall: the height decides
        {{3, 2}, {100, 100}, {100, 66}},     // 66.67 truncated, not rounded
        {{2, 3}, {100, 100}, {66, 100}},     // 66.67 truncated on the other side
        {{10, 10}, {1000, 20}, {20, 20}},    // small pictures grow
        {{0, 0}, {100, 100}, {}},            // empty picture
        {{10, 10}, {0, 100}, {}},            // no room
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedSize(c.natural, c.box), c.expected)
            << c.natural.width() << "x" << c.natural.height();
}

// The corners may come in any order; a drag with no width or no height gives an empty rectangle.
TEST(CapturedArea, NormalisesTheDragAndRefusesAreasWithoutWidthOrHeight) {
    EXPECT_EQ(capturedArea({10, 20}, {50, 60}), QRect(10, 20, 40, 40));
    EXPECT_EQ(capturedArea({50, 60}, {10, 20}), QRect(10, 20, 40, 40));
    EXPECT_EQ(capturedArea({50, 20}, {10, 60}), QRect(10, 20, 40, 40));
    EXPECT_TRUE(capturedArea({10, 20}, {10, 60}).isEmpty());
    EXPECT_TRUE(capturedArea({10, 20}, {50, 20}).isEmpty());
}
