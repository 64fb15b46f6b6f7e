/*
 * Measures fonts in inches through QFontMetricsF made against a one-pixel image set to 1200 dots
 * per inch, so the results come from that fixed resolution. Metrics are cached by family, size,
 * bold and italic; underline, strike-out and colour are not in the key and share one entry. The
 * most recent lookup is remembered, so repeated measuring in one font skips the map search.
 */
#include "TextMeasure.h"

#include <QImage>

namespace reportengine {
namespace {

constexpr double kDotsPerInch = 1200;

// Fonts are sized for the device they are measured on: this one has the resolution above.
const QImage& referenceDevice() {
    // Built once, on first use, and shared by every measurement.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // QImage takes its resolution per metre: 1200 / 0.0254 is about 47244 dots per metre.
        const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

const QFontMetricsF& TextMeasure::metrics(const FontSpec& font) {
    Key key{font.family, font.points, font.bold, font.italic};
    if (m_last && key == m_lastKey)
        return *m_last;
    auto found = m_metrics.find(key);
    if (found == m_metrics.end()) {
        found = m_metrics.emplace(key, QFontMetricsF(font.toFont(), &referenceDevice())).first;
    }
    m_lastKey = std::move(key);
    m_last = &found->second;
    return *m_last;
}

double TextMeasure::width(const FontSpec& font, const QString& text) {
    if (text.isEmpty())
        return 0;
    // Empty text gives 0 without a metrics lookup. Device dots divided by 1200 give inches: 600
    // dots are 0.5 inch.
    return metrics(font).horizontalAdvance(text) / kDotsPerInch;
}

double TextMeasure::lineHeight(const FontSpec& font) {
    return metrics(font).lineSpacing() / kDotsPerInch;
}

double TextMeasure::ascent(const FontSpec& font) {
    return metrics(font).ascent() / kDotsPerInch;
}

} // namespace reportengine
