#pragma once

#include "ReportEngine.h"

namespace reportengine {

// A sheet of labels: so many across and down, each of one size, repeated at a pitch (size plus
// gap) from an offset at the paper's top left corner.
struct LabelLayout {
    double width = 1;
    double height = 1;
    double horizontalPitch = 1;
    double verticalPitch = 1;
    double leftOffset = 0;
    double topOffset = 0;
    int across = 1;
    int down = 1;
    OutlineShape shape = OutlineShape::RoundedRectangle;
};

class LabelEvents {
public:
    virtual ~LabelEvents() = default;
    virtual void beforePrint() {}
    // Prints the label at `position` (from 1 on every page, row by row). Positions are the
    // label's own: its top left corner is the origin, its height the section.
    virtual void printLabel(ReportEngine& engine, int position) = 0;
    // After every position: whether another label follows.
    virtual bool afterLabel() = 0;
    virtual void afterPrint() {}
};

// Visits the label positions of each page for `labels` and shows the labels' edges in the
// preview.
class LabelSheet : public PageEvents {
public:
    LabelSheet(ReportEngine& engine, const LabelLayout& layout, LabelEvents& labels)
        : m_engine(engine), m_layout(layout), m_labels(labels) {}

    void beforePrint() override { m_labels.beforePrint(); }
    bool printPage(int page) override;
    void afterPrint() override { m_labels.afterPrint(); }

private:
    ReportEngine& m_engine;
    LabelLayout m_layout;
    LabelEvents& m_labels;
};

} // namespace reportengine
