#pragma once

#include "PageItems.h"

#include <QFontMetricsF>
#include <map>
#include <tuple>

namespace reportengine {

// Widths and heights of texts in inches, measured at a fixed fine resolution so that the same
// text takes the same room on every output.
class TextMeasure {
public:
    double width(const FontSpec& font, const QString& text);
    // From one line's top to the next line's top.
    double lineHeight(const FontSpec& font);
    double ascent(const FontSpec& font);

private:
    using Key = std::tuple<QString, double, bool, bool>;
    const QFontMetricsF& metrics(const FontSpec& font);

    std::map<Key, QFontMetricsF> m_metrics;
    const QFontMetricsF* m_last = nullptr;
    Key m_lastKey;
};

} // namespace reportengine
