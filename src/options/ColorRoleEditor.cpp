/*
 * Edits go straight into the caller's scheme; the copy taken at construction serves restore() and
 * changed().
 */
#include "ColorRoleEditor.h"

#include <algorithm>

ColorRoleEditor::ColorRoleEditor(ColorScheme& scheme, ColorScheme::Role first, int count)
    : m_scheme(scheme), m_original(scheme), m_first(first),
      m_count(std::clamp(count, 1, ColorScheme::kRoleCount - first)) {}

void ColorRoleEditor::choose(int choice) {
    // -1 becomes 0 and 9 becomes count - 1.
    m_choice = std::clamp(choice, 0, m_count - 1);
}

void ColorRoleEditor::pick(int index) {
    if (index >= 0 && index < ColorScheme::kPaletteSize)
        m_scheme.setIndex(role(), static_cast<std::uint8_t>(index));
}

void ColorRoleEditor::restore() {
    m_scheme = m_original;
}

bool ColorRoleEditor::changed() const {
    for (int i = 0; i < m_count; ++i) {
        const auto role = static_cast<ColorScheme::Role>(m_first + i);
        if (m_scheme.index(role) != m_original.index(role))
            return true;
    }
    return false;
}
