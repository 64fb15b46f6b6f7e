#include "CardLayout.h"

#include <gtest/gtest.h>

namespace {

using Shape = CardLayout::Shape;
using Item = CardLayout::Item;

// A caption label left of its editor, as the product places them.
Item field(int page, Shape shape, const QRect& editor) {
    return Item{page, shape, editor, QRect(editor.x() - 100, editor.y(), 96, 24)};
}

const QRect& editorOf(const CardLayout& layout, int index) {
    return layout.items().at(index).editor;
}

} // namespace

TEST(CardLayout, WidthChangeIsSharedByRowsAndFollowedByPictures) {
    // Page 0: a row alone, a row of two, a picture beside them; page 1: a memo;
    // page 2: a picture alone; page 3: a picture left of 41 pixels beside another editor.
    const QList<Item> items{
        field(0, Shape::SingleLine, QRect(110, 8, 200, 24)),
        field(0, Shape::SingleLine, QRect(110, 38, 90, 24)),
        field(0, Shape::SingleLine, QRect(250, 41, 60, 24)),
        field(0, Shape::Picture, QRect(320, 8, 100, 54)),
        field(1, Shape::MultiLine, QRect(110, 8, 300, 200)),
        field(2, Shape::Picture, QRect(110, 8, 300, 200)),
        field(3, Shape::Picture, QRect(40, 8, 100, 100)),
        field(3, Shape::SingleLine, QRect(150, 8, 100, 24)),
    };
    for (const int change : {7, -7}) {
        SCOPED_TRACE(change);
        CardLayout layout(items, QList<QSize>(4, QSize(430, 300)));
        for (int page = 0; page < 4; ++page)
            layout.resizePage(page, QSize(430 + change, 300));
        const int half = change / 2; // toward zero: 3 or -3
        EXPECT_EQ(editorOf(layout, 0), QRect(110, 8, 200 + change, 24));
        EXPECT_EQ(editorOf(layout, 1), QRect(110, 38, 90 + half, 24));
        EXPECT_EQ(editorOf(layout, 2), QRect(250 + half, 41, 60 + change - half, 24));
        EXPECT_EQ(layout.items().at(2).label.x(), 150 + half);
        EXPECT_EQ(editorOf(layout, 3).x(), 320 + change);
        EXPECT_EQ(layout.items().at(3).label.x(), 220 + change);
        EXPECT_EQ(editorOf(layout, 4).width(), 300 + change);
        EXPECT_EQ(editorOf(layout, 5).width(), 300 + change);
        EXPECT_EQ(editorOf(layout, 6), QRect(40, 8, 100, 100));
    }
}

TEST(CardLayout, SpareHeightGoesToMultiLineEditorsAndLonePictures) {
    // Page 0: a row, two memos and a row below them; page 1: a picture alone.
    CardLayout layout({field(0, Shape::SingleLine, QRect(110, 8, 200, 24)),
                       field(0, Shape::MultiLine, QRect(110, 38, 200, 50)),
                       field(0, Shape::MultiLine, QRect(110, 94, 200, 50)),
                       field(0, Shape::SingleLine, QRect(110, 150, 200, 24)),
                       field(1, Shape::Picture, QRect(110, 8, 200, 100))},
                      {QSize(320, 190), QSize(320, 190)});

    // Content bottom 174 + 8; 101 spare pixels give each memo 50.
    layout.resizePage(0, QSize(320, 283));
    EXPECT_EQ(editorOf(layout, 1), QRect(110, 38, 200, 100));
    EXPECT_EQ(editorOf(layout, 2), QRect(110, 144, 200, 100));
    EXPECT_EQ(editorOf(layout, 3).top(), 250);
    EXPECT_EQ(layout.items().at(3).label.top(), 250);
    EXPECT_EQ(editorOf(layout, 0).top(), 8);

    // Shrinking stops at the height of the record's first single-line editor.
    layout.resizePage(0, QSize(320, 100));
    EXPECT_EQ(editorOf(layout, 1).height(), 24);
    EXPECT_EQ(editorOf(layout, 2), QRect(110, 68, 200, 24));
    EXPECT_EQ(editorOf(layout, 3).top(), 98);

    layout.resizePage(1, QSize(320, 300));
    EXPECT_EQ(editorOf(layout, 4), QRect(110, 8, 200, 284));
}

TEST(CardLayout, LargerSingleLineFontMovesRowsOnceAndKeepsTheGaps) {
    // Page 0: a row, a row of two, a row, a picture beside the last two rows; page 1: a memo.
    CardLayout layout({field(0, Shape::SingleLine, QRect(110, 8, 200, 24)),
                       field(0, Shape::SingleLine, QRect(110, 38, 90, 24)),
                       field(0, Shape::SingleLine, QRect(250, 38, 60, 24)),
                       field(0, Shape::SingleLine, QRect(110, 68, 100, 24)),
                       field(0, Shape::Picture, QRect(220, 38, 90, 54)),
                       field(1, Shape::MultiLine, QRect(110, 8, 200, 40))},
                      {QSize(320, 200), QSize(320, 40)});
    layout.setSingleLineHeight(30);

    EXPECT_EQ(editorOf(layout, 0), QRect(110, 8, 200, 30));
    EXPECT_EQ(editorOf(layout, 1), QRect(110, 44, 90, 30));
    EXPECT_EQ(editorOf(layout, 2), QRect(250, 44, 60, 30));
    EXPECT_EQ(editorOf(layout, 3), QRect(110, 80, 100, 30));
    // The caption stays centred beside its grown editor.
    EXPECT_EQ(layout.items().at(3).label.top(), 83);
    // The picture moved with the rows above it and ends where the editor before it ends.
    EXPECT_EQ(editorOf(layout, 4), QRect(220, 44, 90, 66));
    // The memo on the small page shrinks no lower than one single-line row.
    EXPECT_EQ(editorOf(layout, 5).height(), 30);
}
