/*
 * Lays out button bars. The speed bar decides between full-width and square buttons, and lefts()
 * places buttons from the left with kGap between them. The page bar puts two buttons at each end
 * and centres a site between them.
 */
#include "BarLayouts.h"

#include <algorithm>
#include <numeric>

namespace SpeedBarLayout {

namespace {

int rightEdgeOfLast(const std::vector<int>& widths) {
    const std::vector<int> x = lefts(widths);
    return x.empty() ? 0 : x.back() + widths.back();
}

int sum(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0);
}

} // namespace

// Goes narrow whenever the last button reaches the page's right edge. Once narrow, it returns to
// full width only when the full widths plus a gap after the last button still fit. This is
// stricter than the test for going narrow, so the choice does not flip back and forth.
bool narrowAfter(bool narrow, const std::vector<Page>& pages, int squareWidth) {
    const bool lastButtonOut = std::any_of(pages.begin(), pages.end(), [&](const Page& page) {
        const std::vector<int> shown =
            narrow ? std::vector<int>(page.fullWidths.size(), squareWidth) : page.fullWidths;
        return !shown.empty() && rightEdgeOfLast(shown) >= page.width;
    });
    if (lastButtonOut)
        return true;
    if (!narrow)
        return false;
    const bool fullButtonsFit = std::all_of(pages.begin(), pages.end(), [](const Page& page) {
        const int count = static_cast<int>(page.fullWidths.size());
        return sum(page.fullWidths) + kGap * count + kGap < page.width;
    });
    return !fullButtonsFit;
}

std::vector<int> lefts(const std::vector<int>& widths) {
    std::vector<int> result;
    int x = kGap;
    for (int width : widths) {
        result.push_back(x);
        x += width + kGap;
    }
    return result;
}

} // namespace SpeedBarLayout

namespace PageBarLayout {

namespace {
constexpr int kEdge = 4;
constexpr int kGap = 2;
constexpr int kSpare = 12;
} // namespace

// With barWidth 300, four full widths of 50 and a 80-wide site, needed is 292, so the buttons stay
// full. First is at 4, PageUp at 56, Last at 246 and PageDown at 194, and the site goes at 106 +
// (194 - 106 - 80) / 2 = 110.
Placement place(int barWidth, const std::array<int, ButtonCount>& fullWidths, int squareWidth,
                int siteWidth) {
    Placement p;
    const int needed =
        std::accumulate(fullWidths.begin(), fullWidths.end(), 0) + siteWidth + kSpare;
    p.narrow = barWidth < needed;
    for (int i = 0; i < ButtonCount; ++i)
        p.widths[i] = p.narrow ? squareWidth : fullWidths[i];
    p.lefts[First] = kEdge;
    p.lefts[PageUp] = p.lefts[First] + p.widths[First] + kGap;
    p.lefts[Last] = barWidth - kEdge - p.widths[Last];
    p.lefts[PageDown] = p.lefts[Last] - kGap - p.widths[PageDown];
    const int spaceLeft = p.lefts[PageUp] + p.widths[PageUp];
    p.siteLeft = spaceLeft + (p.lefts[PageDown] - spaceLeft - siteWidth) / 2;
    return p;
}

} // namespace PageBarLayout
