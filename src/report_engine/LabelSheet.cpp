/*
 * Lays out one page of labels. At each position, taken row by row, it moves the engine's origin to
 * the label's corner, makes the label's height the current section, resets the print position and
 * tabs, draws the outline and asks the LabelEvents to print the label.
 */
#include "LabelSheet.h"

namespace reportengine {

bool LabelSheet::printPage(int) {
    int position = 0;
    for (int row = 0; row < m_layout.down; ++row) {
        for (int column = 0; column < m_layout.across; ++column) {
            // For example, leftOffset 0.5, horizontalPitch 2.75 and column 2 give an x of 6.0.
            m_engine.setOrigin({m_layout.leftOffset + column * m_layout.horizontalPitch,
                                m_layout.topOffset + row * m_layout.verticalPitch});
            m_engine.setSectionTop(0);
            m_engine.setSectionBottom(m_layout.height);
            m_engine.setPosition(0);
            m_engine.setHorizontalPosition(0);
            m_engine.clearTabs();
            m_engine.drawOutline({0, 0, m_layout.width, m_layout.height}, m_layout.shape);
            m_labels.printLabel(m_engine, ++position);
            // The page stops at once when no label follows, leaving its remaining positions empty.
            if (!m_labels.afterLabel())
                return false;
        }
    }
    // A sheet without positions could never finish.
    return position > 0;
}

} // namespace reportengine
