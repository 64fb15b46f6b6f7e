#pragma once

#include "ChartModel.h"
#include "PageSetup.h"
#include "PageTarget.h"

#include <QRectF>
#include <QSize>

namespace chartengine {

// Where a chart stands on a printed page of `page` inches: a tenth of the page's width from the
// left and a tenth of its height from the top, as wide as the page less a tenth on each side,
// and as high as the window's proportions make it, but never into the bottom tenth.
QRectF chartRectangle(QSizeF page, QSize window);

// Prints the chart, as it looks in a window of `window` pixels, on one page of `setup` into
// `target`. False when the target failed (its errorText says why).
bool printChart(const ChartModel& model, QSize window, const reportengine::PageSetup& setup,
                reportengine::PageTarget& target, const QString& title);

} // namespace chartengine
