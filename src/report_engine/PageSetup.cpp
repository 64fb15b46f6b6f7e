/*
 * Gives the size in inches of each paper code, turns it for landscape, and builds the QPageLayout
 * a printer is told, so that the page laid out and the paper requested come from one paper code.
 */
#include "PageSetup.h"

#include <QPageSize>

namespace reportengine {

QSizeF PageSetup::paperSize() const {
    switch (paper) {
    case PaperCode::Letter:
        return {8.5, 11};
    case PaperCode::Legal:
        return {8.5, 14};
    case PaperCode::A4:
        // A4 is given in millimetres; dividing by 25.4 gives about 8.27 by 11.69 inches.
        return {210 / 25.4, 297 / 25.4};
    case PaperCode::Envelope10:
        return {4.125, 9.5};
    case PaperCode::Custom:
        break;
    }
    // Custom, and any value the switch does not name, gives customSize.
    return customSize;
}

QSizeF PageSetup::pageSize() const {
    const QSizeF size = paperSize();
    return orientation == Orientation::Landscape ? size.transposed() : size;
}

QPageLayout PageSetup::pageLayout() const {
    QPageSize size;
    switch (paper) {
    case PaperCode::Letter:
        size = QPageSize(QPageSize::Letter);
        break;
    case PaperCode::Legal:
        size = QPageSize(QPageSize::Legal);
        break;
    case PaperCode::A4:
        size = QPageSize(QPageSize::A4);
        break;
    case PaperCode::Envelope10:
        size = QPageSize(QPageSize::Comm10E);
        break;
    case PaperCode::Custom:
        // ExactMatch keeps the custom size as given rather than letting Qt pick a nearby standard
        // size.
        size = QPageSize(customSize, QPageSize::Inch, {}, QPageSize::ExactMatch);
        break;
    }
    // Zero margins in inches, so the painter's origin stays at the paper's edge.
    return QPageLayout(size,
                       orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Inch);
}

} // namespace reportengine
