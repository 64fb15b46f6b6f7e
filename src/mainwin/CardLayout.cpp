/*
 * Keeps the card's geometry as plain rectangles, apart from any widget: each item has a page, a
 * shape and an editor and a label rectangle. Widening a page stretches multi-line editors, splits
 * the change among the single-line editors of each row and moves or stretches pictures. Fitting a
 * page's height shares its spare height among the multi-line editors and pushes down what lies
 * below each one. A new single-line height first measures the rows on the old geometry, then moves
 * and resizes, then fits every page again.
 */
#include "CardLayout.h"

#include <algorithm>

namespace {

// The first pixel below the rectangle, one more than QRect::bottom().
int bottomEdge(const QRect& rect) {
    return rect.y() + rect.height();
}

} // namespace

CardLayout::CardLayout(QList<Item> items, QList<QSize> pageSizes)
    : m_items(std::move(items)), m_pageSizes(std::move(pageSizes)) {}

QList<int> CardLayout::itemsOn(int page) const {
    QList<int> indexes;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].page == page)
            indexes << i;
    return indexes;
}

// The first single-line editor's height, in item order, is the floor for editors that grow or
// shrink; with no single-line item, the default line height.
int CardLayout::minimumMultiLineHeight() const {
    for (const Item& item : m_items)
        if (item.shape == Shape::SingleLine)
            return item.editor.height();
    return kDefaultLineHeight;
}

void CardLayout::move(Item& item, int dx, int dy) {
    item.editor.translate(dx, dy);
    item.label.translate(dx, dy);
}

// Moves down by `by` every item of the page whose editor starts at or below `edge`, except the one
// that grew.
void CardLayout::moveBelow(int page, int edge, int by, int except) {
    for (int i : itemsOn(page))
        if (i != except && m_items[i].editor.top() >= edge)
            move(m_items[i], 0, by);
}

void CardLayout::resizePage(int page, const QSize& size) {
    // The width change is measured against the stored size before it is replaced; the height is
    // not compared, since fitHeight works from the new height alone.
    const int widthChange = size.width() - m_pageSizes[page].width();
    m_pageSizes[page] = size;
    if (widthChange != 0)
        widen(page, widthChange);
    fitHeight(page);
}

void CardLayout::widen(int page, int change) {
    const QList<int> onPage = itemsOn(page);
    for (int i : onPage) {
        Item& item = m_items[i];
        switch (item.shape) {
        case Shape::MultiLine:
            item.editor.setWidth(item.editor.width() + change);
            break;
        case Shape::Picture:
            // A picture alone on its page stretches with it; among others it moves with the page's
            // right edge only when it starts at or right of kPictureFollowsFromLeft, and otherwise
            // stays where it is.
            if (onPage.size() == 1)
                item.editor.setWidth(item.editor.width() + change);
            else if (item.editor.left() >= kPictureFollowsFromLeft)
                move(item, change, 0);
            break;
        case Shape::SingleLine: {
            // The editors of one row share the change from left to right; the last one takes
            // what the truncated shares leave.
            QList<int> row;
            // A row is the single-line editors whose tops differ by less than kRowTolerance;
            // horizontal moves keep the tops, so rebuilding the row for each item finds the same
            // members.
            for (int j : onPage)
                if (m_items[j].shape == Shape::SingleLine &&
                    std::abs(m_items[j].editor.top() - item.editor.top()) < kRowTolerance)
                    row << j;
            std::sort(row.begin(), row.end(), [this](int a, int b) {
                return m_items[a].editor.left() < m_items[b].editor.left();
            });
            const int position = static_cast<int>(row.indexOf(i));
            const int count = static_cast<int>(row.size());
            // Example: a change of 10 over a row of three gives a share of 3; the editors move
            // right by 0, 3 and 6 and widen by 3, 3 and 4, the last one taking the remainder.
            const int share = change / count;
            const int own = position == count - 1 ? change - share * (count - 1) : share;
            move(item, share * position, 0);
            item.editor.setWidth(item.editor.width() + own);
            break;
        }
        }
    }
}

void CardLayout::fitHeight(int page) {
    const QList<int> onPage = itemsOn(page);
    if (onPage.isEmpty())
        return;
    int contentBottom = 0;
    QList<int> multiLine;
    for (int i : onPage) {
        contentBottom = std::max(contentBottom, bottomEdge(m_items[i].editor));
        if (m_items[i].shape == Shape::MultiLine)
            multiLine << i;
    }
    // spare may be negative: editors then shrink, but never below least.
    const int spare = m_pageSizes[page].height() - (contentBottom + kBottomMargin);
    const int least = minimumMultiLineHeight();
    const auto grow = [&](int i, int by) {
        QRect& editor = m_items[i].editor;
        const int oldBottom = bottomEdge(editor);
        // growth is the height actually gained after the floor, so the items below move by that
        // and not by the amount asked.
        const int height = std::max(least, editor.height() + by);
        const int growth = height - editor.height();
        editor.setHeight(height);
        moveBelow(page, oldBottom, growth, i);
    };
    if (!multiLine.isEmpty()) {
        // Integer division can leave up to one pixel per multi-line editor unused. Example: a
        // spare of 7 over two multi-line editors grows each by 3.
        const int share = spare / static_cast<int>(multiLine.size());
        for (int i : multiLine)
            grow(i, share);
    } else if (onPage.size() == 1 && m_items[onPage.first()].shape == Shape::Picture) {
        grow(onPage.first(), spare);
    }
    // A picture among other editors ends where the editor before it ends.
    for (int k = 1; k < onPage.size(); ++k) {
        QRect& picture = m_items[onPage[k]].editor;
        if (m_items[onPage[k]].shape == Shape::Picture)
            picture.setHeight(
                std::max(least, bottomEdge(m_items[onPage[k - 1]].editor) - picture.top()));
    }
}

void CardLayout::setSingleLineHeight(int height) {
    for (int page = 0; page < m_pageSizes.size(); ++page) {
        const QList<int> onPage = itemsOn(page);
        // Each row's growth moves what lies below the row's old bottom; the shifts are found
        // on the old geometry first, so that a row of two editors moves the rest only once.
        struct Row {
            int top;
            int bottom;
        };
        QList<Row> rows;
        for (int i : onPage) {
            const Item& item = m_items[i];
            if (item.shape != Shape::SingleLine)
                continue;
            auto row = std::find_if(rows.begin(), rows.end(), [&item](const Row& r) {
                return std::abs(r.top - item.editor.top()) < kRowTolerance;
            });
            if (row == rows.end())
                rows << Row{item.editor.top(), bottomEdge(item.editor)};
            else
                row->bottom = std::max(row->bottom, bottomEdge(item.editor));
        }
        // An item's shift is the sum of the growth of every row whose old bottom lies at or above
        // the item's top. Example: height 24 and rows 20 high at tops 0 and 30 move an item at top
        // 50 by 8.
        QList<int> shifts;
        for (int i : onPage) {
            int shift = 0;
            for (const Row& row : rows)
                if (m_items[i].editor.top() >= row.bottom)
                    shift += height - (row.bottom - row.top);
            shifts << shift;
        }
        for (int k = 0; k < onPage.size(); ++k) {
            Item& item = m_items[onPage[k]];
            move(item, 0, shifts[k]);
            if (item.shape == Shape::SingleLine) {
                // The caption stays centred beside its editor.
                item.label.translate(0, (height - item.editor.height()) / 2);
                item.editor.setHeight(height);
            }
        }
    }
    // Runs after every page's rows have moved, and grows or shrinks the multi-line editors to fit
    // the new content bottom.
    for (int page = 0; page < m_pageSizes.size(); ++page)
        fitHeight(page);
}
