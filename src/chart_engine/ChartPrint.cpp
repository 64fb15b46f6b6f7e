/*
 * Prints a chart model on one page. chartRectangle places the chart in inches on the page. The
 * chart is rendered into an image at 200 dots per inch, laid out at the window's width. A one-page
 * report engine then draws that image into the rectangle. ChartPage answers the engine's page
 * callback by drawing the image and returning false.
 */
#include "ChartPrint.h"

#include "ChartView.h"
#include "ReportEngine.h"

#include <algorithm>
#include <cmath>

namespace chartengine {
namespace {

constexpr double kPrintDotsPerInch = 200;
const QSize kUsualWindow(800, 600);

class ChartPage : public reportengine::PageEvents {
public:
    ChartPage(reportengine::ReportEngine& engine, QRectF rect, QImage image)
        : m_engine(engine), m_rect(rect), m_image(std::move(image)) {}

    bool printPage(int) override {
        m_engine.drawImage(m_rect, m_image);
        return false;
    }

private:
    reportengine::ReportEngine& m_engine;
    QRectF m_rect;
    QImage m_image;
};

} // namespace

QRectF chartRectangle(QSizeF page, QSize window) {
    if (window.isEmpty())
        window = kUsualWindow;
    const double width = page.width() * 0.8;
    // An 8.5 × 11 inch page gives a width of 6.8; an 800 × 600 window then makes the chart 5.1
    // high, well under the 8.8 limit.
    const double height = std::min(width * window.height() / window.width(), page.height() * 0.8);
    return {page.width() / 10, page.height() / 10, width, height};
}

bool printChart(const ChartModel& model, QSize window, const reportengine::PageSetup& setup,
                reportengine::PageTarget& target, const QString& title) {
    if (window.isEmpty())
        window = kUsualWindow;
    const QRectF rect = chartRectangle(setup.pageSize(), window);
    // Drawn as the window shows it, at the rectangle's proportions.
    const QSize logical(window.width(), static_cast<int>(std::lround(
                                            window.width() * rect.height() / rect.width())));
    // At 200 dots per inch, a 6.8 × 5.1 inch rectangle becomes an image of 1360 × 1020 pixels.
    const QSize pixels(static_cast<int>(std::lround(rect.width() * kPrintDotsPerInch)),
                       static_cast<int>(std::lround(rect.height() * kPrintDotsPerInch)));
    reportengine::ReportEngine engine;
    engine.setPageSetup(setup);
    engine.setTitle(title);
    ChartPage page(engine, rect, renderChart(model, logical, pixels));
    return engine.run(page, target);
}

} // namespace chartengine
