#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the card's editors and their caption labels sit on the card pages, and how they follow
// a change of a page's size or of the single-line fields' height. Plain geometry, no widgets.
class CardLayout {
public:
    enum class Shape { SingleLine, MultiLine, Picture };

    // One field: its editor and its caption label (an empty rect when it has none).
    struct Item {
        int page = 0;
        Shape shape = Shape::SingleLine;
        QRect editor;
        QRect label;
    };

    // Editors whose tops are closer than this share a row.
    static constexpr int kRowTolerance = 5;
    // The space kept below the lowest editor of a page.
    static constexpr int kBottomMargin = 8;
    // A multi-line editor's least height when the record has no single-line editor.
    static constexpr int kDefaultLineHeight = 24;
    // A picture beside other editors follows a wider page only when it stands this far right.
    static constexpr int kPictureFollowsFromLeft = 41;

    // `items` in field order; `pageSizes` the size each page was designed for.
    CardLayout(QList<Item> items, QList<QSize> pageSizes);

    const QList<Item>& items() const { return m_items; }
    QSize pageSize(int page) const { return m_pageSizes.at(page); }

    // The page now has `size`: its editors share the width change and fill its height.
    void resizePage(int page, const QSize& size);
    // Every single-line editor takes `height`; the rows below move so that the gaps between
    // rows stay, and every page fills its height again.
    void setSingleLineHeight(int height);

private:
    QList<int> itemsOn(int page) const;
    int minimumMultiLineHeight() const;
    void widen(int page, int change);
    void fitHeight(int page);
    // Moves every editor of `page` whose top lies at or below `edge`, except `except`.
    void moveBelow(int page, int edge, int by, int except);
    void move(Item& item, int dx, int dy);

    QList<Item> m_items;
    QList<QSize> m_pageSizes;
};
