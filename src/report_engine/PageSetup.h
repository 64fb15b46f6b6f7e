#pragma once

#include <QPageLayout>
#include <QSizeF>

// The paper, its orientation and the margins of a printed page. Every length is in inches.
namespace reportengine {

// The paper codes printer drivers know these sizes by.
enum class PaperCode : int { Letter = 1, Legal = 5, A4 = 9, Envelope10 = 20, Custom = 256 };

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 1;
    double right = 1;
    double top = 1;
    double bottom = 1;
};

struct PageSetup {
    PaperCode paper = PaperCode::Letter;
    // Width and height of a custom paper held upright; unused for the other codes.
    QSizeF customSize{8.5, 11};
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    // The paper held upright.
    QSizeF paperSize() const;
    // The page as printed: the paper turned when landscape.
    QSizeF pageSize() const;
    double pageWidth() const { return pageSize().width(); }
    double pageHeight() const { return pageSize().height(); }
    // What a printer is told: the paper and orientation, no margins (the engine places
    // everything from the paper's edge itself).
    QPageLayout pageLayout() const;
};

} // namespace reportengine
