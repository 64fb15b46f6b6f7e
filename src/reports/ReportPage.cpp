/*
 * Turns a report definition's stored page and font settings into the engine's page setup and body
 * font, and checks that the margins leave room to print. Lengths are stored as text with either
 * decimal mark. The margin check works in the definition's own unit, while the page setup divides
 * centimetres into inches. Colours convert both ways between QColor and the stored integer.
 */
#include "ReportPage.h"

#include "TextHelpers.h"

#include <QCoreApplication>
#include <algorithm>

namespace reports {
namespace {

constexpr double kCentimetresPerInch = 2.54;

} // namespace

double lengthValue(const QString& text) {
    // Definitions may come from a system with the other decimal mark.
    return ParseNumber(NumberText(text));
}

std::optional<QString> marginProblem(const TReportRec& definition) {
    // In landscape the stored height runs across the page, so width and height swap before the
    // margins are taken off. For example, an 8.5 by 11 page in landscape with left and right
    // margins of 5 leaves 11 - 10 = 1 across, which just passes.
    const bool landscape = definition.orientation == TReportRec::Landscape;
    const double width = lengthValue(landscape ? definition.pageHeight : definition.pageWidth);
    const double height = lengthValue(landscape ? definition.pageWidth : definition.pageHeight);
    if (width - lengthValue(definition.leftMargin) - lengthValue(definition.rightMargin) < 1)
        return QCoreApplication::translate("reports",
                                           "Left/Right Margins too large or Page Width too small!");
    if (height - lengthValue(definition.topMargin) - lengthValue(definition.bottomMargin) < 1)
        return QCoreApplication::translate("reports",
                                           "Top/Bottom Margins too large or Page Heiht too small!");
    return std::nullopt;
}

reportengine::PageSetup pageSetupOf(const TReportRec& definition) {
    using reportengine::PaperCode;
    // Lengths are divided only when the definition is in centimetres: 21 cm gives 21 / 2.54 ≈ 8.27
    // inches.
    const double divisor = definition.inCentimetres() ? kCentimetresPerInch : 1;
    const auto inches = [divisor](const QString& text) { return lengthValue(text) / divisor; };
    reportengine::PageSetup setup;
    switch (definition.pageSize) {
    case TReportRec::Letter:
        setup.paper = PaperCode::Letter;
        break;
    case TReportRec::Legal:
        setup.paper = PaperCode::Legal;
        break;
    case TReportRec::A4:
        setup.paper = PaperCode::A4;
        break;
    case TReportRec::Envelope10:
        setup.paper = PaperCode::Envelope10;
        break;
    default:
        setup.paper = PaperCode::Custom;
        break;
    }
    // The custom size is filled in for every paper kind and keeps the stored width and height
    // unswapped; the orientation is carried separately.
    setup.customSize = {inches(definition.pageWidth), inches(definition.pageHeight)};
    setup.orientation = definition.orientation == TReportRec::Landscape
                            ? reportengine::Orientation::Landscape
                            : reportengine::Orientation::Portrait;
    setup.margins = {inches(definition.leftMargin), inches(definition.rightMargin),
                     inches(definition.topMargin), inches(definition.bottomMargin)};
    return setup;
}

reportengine::FontSpec bodyFontOf(const TReportRec& definition) {
    reportengine::FontSpec font;
    font.family = definition.fontName.isEmpty() ? QString("Arial") : definition.fontName;
    // A size of zero or less falls back to 10 points, and anything above 999 is cut to 999, so
    // 1200 prints at 999.
    font.points = definition.fontSize > 0 ? std::min(definition.fontSize, 999) : 10;
    font.bold = definition.fontStyle & TReportRec::Bold;
    font.italic = definition.fontStyle & TReportRec::Italic;
    font.underline = definition.fontStyle & TReportRec::Underline;
    font.strikeOut = definition.fontStyle & TReportRec::StrikeOut;
    font.color = colorFromStored(definition.fontColor);
    return font;
}

QColor colorFromStored(std::int32_t stored) {
    const auto value = static_cast<std::uint32_t>(stored);
    // The low byte is red, the next is green and the third is blue; the top byte is ignored. So
    // 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::int32_t storedColor(const QColor& color) {
    return static_cast<std::int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

} // namespace reports
