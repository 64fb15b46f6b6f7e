#pragma once

#include "CaptionCommands.h"
#include "ColorScheme.h"
#include "Options.h"

#include <QFont>
#include <QObject>
#include <memory>

class CardArranger;
class FieldModel;
class QMenu;
class TEditMenu;

// Everything the card shows around its fields' values: the caption labels with their menu,
// the editors' shared menus, the field fonts and colours and the layout that follows them.
// The engine window builds it once the field model has been discovered.
class CardDecorations : public QObject {
    Q_OBJECT
public:
    // What the window does when the decorations change something it shows.
    struct Hooks {
        std::function<void()> applyCaptions; // labels, header and sort bar
        std::function<void()> applyColors;   // the whole window from its colour scheme
        std::function<void()> fontsApplied;  // the record list follows the new fonts
        std::function<void(QWidget*)> editList;
    };
    // The colour dialog's title, first role and role names.
    struct ColorChoice {
        QString title;
        ColorScheme::Role first;
        QStringList choices;
    };
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial)>;
    // Edits the roles of a choice in the scheme; true when confirmed with a role changed.
    using ColorChooser = std::function<bool(ColorScheme& scheme, const ColorChoice& choice)>;

    // Completes the caption list from the product's captions, reads the caption templates,
    // attaches the menus and applies the field fonts. `window` parents the menus.
    CardDecorations(const FieldModel& fields, QList<QWidget*> pagePanels, ColorScheme& colors,
                    Hooks hooks, QWidget* window);
    ~CardDecorations() override;

    static ColorChoice colorChoiceFor(const QWidget* editor);
    static ColorChoice labelColorChoice();
    // The record list's colours, for its own menu.
    static ColorChoice recordButtonColorChoice();

    CaptionCommands& captions() { return m_captions; }
    QMenu* captionMenu() const { return m_captionMenu; }
    const CardArranger& arranger() const { return *m_arranger; }
    void popUpCaptionMenu(int fieldIndex);

    // The field fonts of the options; the card is laid out again when single-line ones changed.
    void applyFonts();
    // Colours the editors; `locked` while the card cannot be edited.
    void applyColors(bool locked);
    // Marks the captions of the fields (0-based) whose stored value could not be read, and
    // takes the mark off every other.
    void markDamagedFields(const QList<int>& fields);

    // "&Font..." and "C&olor..." of an editor's menu, and "&Color..." of the caption menu.
    void fieldFontCommand(QWidget* editor);
    void fieldColorCommand(QWidget* editor);
    void labelColorCommand();
    // The font dialog on `setting`; true when the user chose a font. The record list's font
    // command uses it too.
    bool editFont(FontRecord& setting);
    // The colour dialog on `choice`; the window takes the colours when a role changed.
    void colorCommand(const ColorChoice& choice);

    // Dialogs replaced in tests.
    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }
    void setColorChooser(ColorChooser chooser) { m_chooseColors = std::move(chooser); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCaptionMenu(QWidget* window);
    void attachEditorMenus(QWidget* window);

    const FieldModel& m_fields;
    ColorScheme& m_colors;
    Hooks m_hooks;
    CaptionCommands m_captions;
    std::unique_ptr<CardArranger> m_arranger;
    QMenu* m_captionMenu = nullptr;
    int m_captionMenuField = -1;
    FontChooser m_chooseFont;
    ColorChooser m_chooseColors;
};
