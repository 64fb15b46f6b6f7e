#pragma once

#include "ColorScheme.h"

// Edits a run of consecutive colour roles of a scheme in place, keeping a copy of the whole
// scheme so that the edit can be undone.
class ColorRoleEditor {
public:
    ColorRoleEditor(ColorScheme& scheme, ColorScheme::Role first, int count);

    const ColorScheme& scheme() const { return m_scheme; }
    int count() const { return m_count; }
    int choice() const { return m_choice; }
    void choose(int choice);
    ColorScheme::Role role() const { return static_cast<ColorScheme::Role>(m_first + m_choice); }
    int paletteIndex() const { return m_scheme.index(role()); }
    // The current role takes palette entry `index` at once.
    void pick(int index);
    void restore();
    // Whether one of the edited roles differs from the copy.
    bool changed() const;

private:
    ColorScheme& m_scheme;
    const ColorScheme m_original;
    int m_first;
    int m_count;
    int m_choice = 0;
};
