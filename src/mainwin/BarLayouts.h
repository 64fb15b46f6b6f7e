#pragma once

#include <array>
#include <vector>

// The speed bar's pages: buttons in their recorded order, 4 pixels from the page's left edge
// and 4 pixels apart. When the last button of a page reaches the page's edge every button of
// both pages drops its caption and turns square; the captions come back only once the full
// buttons fit on both pages with room to spare, so that the bar does not flicker between the
// two modes at one width.
namespace SpeedBarLayout {

inline constexpr int kGap = 4;

struct Page {
    std::vector<int> fullWidths; // the buttons with their captions
    int width = 0;
};

bool narrowAfter(bool narrow, const std::vector<Page>& pages, int squareWidth);
// Left edges of buttons of these widths.
std::vector<int> lefts(const std::vector<int>& widths);

} // namespace SpeedBarLayout

// The bottom bar of the left page: First and PgUp from the left, PgDn and Last from the
// right, the site button centred between them. When they do not fit with their captions,
// the four page buttons drop them and turn square.
namespace PageBarLayout {

enum Button { First, PageUp, PageDown, Last, ButtonCount };

struct Placement {
    bool narrow = false;
    std::array<int, ButtonCount> lefts{};
    std::array<int, ButtonCount> widths{};
    int siteLeft = 0;
};

Placement place(int barWidth, const std::array<int, ButtonCount>& fullWidths, int squareWidth,
                int siteWidth);

} // namespace PageBarLayout
