#pragma once

#include "ChartModel.h"
#include "SummaryGroups.h"

#include <vector>

// The graph of a summary: what the bars, the line and the pie show of its groups.
namespace summary {

// The program's palette in the order graphs use it: strong colours first; white, which would
// not show on the page, and silver, kept for the pie's "OTHER", are left out.
chartengine::PointColors summaryColors();

// One point per group, in the list's order: the group's text and its sum as the list shows it.
// A group keeps its colour in every graph.
std::vector<chartengine::ChartPoint> summaryPoints(const SummaryGroups& groups);

// The pie: a group is a slice of its own when the sums add up to 0 or it holds more than 2 per
// cent of their total; the smaller ones are added together into "OTHER" at the end, shown when
// that amount is above 0.
std::vector<chartengine::ChartPoint> summarySlices(const SummaryGroups& groups);

} // namespace summary
