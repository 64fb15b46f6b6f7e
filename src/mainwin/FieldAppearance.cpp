/*
 * Converts between the stored font records and QFont, and paints the field editors by kind. The
 * single-line and multi-line fonts go to the matching editors, and pictures are always skipped.
 * Amount editors take a positive text colour, a negative text colour and a background through
 * their own setColors. Every other editor gets a one-rule style sheet. A locked card takes system
 * palette colours, and highlight paints a field yellow on red until applyColors paints it again.
 */
#include "FieldAppearance.h"

#include "ColorScheme.h"
#include "FieldModel.h"
#include "_Curred.h"
#include "_calced.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>

namespace FieldAppearance {
namespace {

bool isMultiLine(FieldKind kind) {
    return kind == FieldKind::MultiLineText;
}

// The editor's own rule wins over the window's rules for every line edit.
void paintEditor(QWidget* editor, const QColor& text, const QColor& background) {
    // The rule names the editor's own class, so it fits that editor. For example, a plain text
    // edit gets "QPlainTextEdit { background-color: … ; color: … }".
    const char* selector = qobject_cast<QComboBox*>(editor)        ? "QComboBox"
                           : qobject_cast<QPlainTextEdit*>(editor) ? "QPlainTextEdit"
                                                                   : "QLineEdit";
    // QColor::name gives #rrggbb, so any transparency in the scheme's colours is dropped.
    editor->setStyleSheet(QString("%1 { background-color: %2; color: %3; }")
                              .arg(selector, background.name(), text.name()));
}

} // namespace

QFont fontOf(const FontRecord& record) {
    QFont font(record.name);
    // A stored size of 0 or below becomes 1 point, since QFont takes only positive point sizes.
    font.setPointSize(std::max(1, static_cast<int>(record.size)));
    font.setBold(record.style & FontRecord::Bold);
    font.setItalic(record.style & FontRecord::Italic);
    font.setUnderline(record.style & FontRecord::Underline);
    font.setStrikeOut(record.style & FontRecord::StrikeOut);
    return font;
}

FontRecord recordOf(const QFont& font) {
    FontRecord record;
    // The family is cut to 255 characters.
    record.name = font.family().left(255);
    // pointSize() is -1 for a font sized in pixels; the fresh record's default size is then kept.
    record.size = font.pointSize() > 0 ? font.pointSize() : record.size;
    record.style = (font.bold() ? FontRecord::Bold : 0) | (font.italic() ? FontRecord::Italic : 0) |
                   (font.underline() ? FontRecord::Underline : 0) |
                   (font.strikeOut() ? FontRecord::StrikeOut : 0);
    return record;
}

// Answers true only when some single-line editor's font changed; a changed multi-line font is
// applied but does not count.
bool applyFonts(const FieldModel& fields, const FontRecord& singleLine,
                const FontRecord& multiLine) {
    const QFont single = fontOf(singleLine);
    const QFont multi = fontOf(multiLine);
    bool singleLineChanged = false;
    for (const FieldModel::Field& field : fields.fields()) {
        if (field.kind == FieldKind::Picture)
            continue;
        const QFont& font = isMultiLine(field.kind) ? multi : single;
        // Editors already in the wanted font are skipped, so a second call with the same records
        // returns false.
        if (field.editor->font() == font)
            continue;
        field.editor->setFont(font);
        singleLineChanged = singleLineChanged || !isMultiLine(field.kind);
    }
    return singleLineChanged;
}

void applyColors(const FieldModel& fields, const ColorScheme& colors, bool locked) {
    using R = ColorScheme;
    const QPalette system = QGuiApplication::palette();
    // A locked card takes the system's disabled text colour.
    const QColor lockedText = system.color(QPalette::Disabled, QPalette::Text);
    // The window's colour, not the editors' white: an empty field must not look editable.
    const QColor lockedBackground = system.color(QPalette::Active, QPalette::Window);
    for (const FieldModel::Field& field : fields.fields()) {
        switch (field.kind) {
        case FieldKind::Picture:
            break;
        case FieldKind::Amount:
        case FieldKind::CalculatedAmount: {
            // Amounts show their sign by their text colour; a total has a background of its own.
            const R::Role background =
                field.kind == FieldKind::Amount ? R::TextFieldsBackground : R::CurrencyBackground;
            // When locked, both signs share the disabled text colour; otherwise positive and
            // negative amounts take their own text colours.
            const AmountColors amount =
                locked
                    ? AmountColors{lockedText, lockedText, lockedBackground}
                    : AmountColors{colors.color(R::CurrencyPositiveText),
                                   colors.color(R::CurrencyNegativeText), colors.color(background)};
            // An amount editor of neither class is left unpainted.
            if (auto* currency = qobject_cast<TCurrencyEdit*>(field.editor))
                currency->setColors(amount);
            else if (auto* calculated = qobject_cast<TCalcEdit*>(field.editor))
                calculated->setColors(amount);
            break;
        }
        case FieldKind::MultiLineText:
            paintEditor(field.editor, locked ? lockedText : colors.color(R::MultiLineText),
                        locked ? lockedBackground : colors.color(R::MultiLineBackground));
            break;
        default:
            paintEditor(field.editor, locked ? lockedText : colors.color(R::TextFieldsText),
                        locked ? lockedBackground : colors.color(R::TextFieldsBackground));
            break;
        }
    }
}

// Amount editors show both signs in the same yellow. Multi-line editors fall to the default
// branch, whose selector still picks QPlainTextEdit.
void highlight(const FieldModel::Field& field) {
    const QColor text = Qt::yellow;
    const QColor background = Qt::red;
    switch (field.kind) {
    case FieldKind::Picture:
        break;
    case FieldKind::Amount:
    case FieldKind::CalculatedAmount:
        if (auto* currency = qobject_cast<TCurrencyEdit*>(field.editor))
            currency->setColors({text, text, background});
        else if (auto* calculated = qobject_cast<TCalcEdit*>(field.editor))
            calculated->setColors({text, text, background});
        break;
    default:
        paintEditor(field.editor, text, background);
    }
}

} // namespace FieldAppearance
