#pragma once

#include "FieldModel.h"
#include "Options.h"

#include <QFont>

class ColorScheme;

// The fonts and colours of the card's editors, by the kind of their field.
namespace FieldAppearance {

QFont fontOf(const FontRecord& record);
FontRecord recordOf(const QFont& font);

// Multi-line editors take `multiLine`, every other editor except pictures `singleLine`; an
// editor that has the font already keeps it. True when a single-line editor changed.
bool applyFonts(const FieldModel& fields, const FontRecord& singleLine,
                const FontRecord& multiLine);

// The colour roles of each editor's kind; a locked card (read-only, or its record in use
// elsewhere) shows every editor in the desktop's colours for text that cannot be changed.
void applyColors(const FieldModel& fields, const ColorScheme& colors, bool locked);

// The field Find matched: yellow text on red, until the card's colours are applied again.
void highlight(const FieldModel::Field& field);

} // namespace FieldAppearance
