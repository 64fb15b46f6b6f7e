/*
 * Builds the card's surroundings once: caption commands over the program's caption list, an
 * arranger over the page panels, the caption labels' menu, the editors' right-click menus and the
 * option fonts. Font and colour commands go through replaceable chooser functions, dialogs by
 * default, and report back through the window's hooks. A left click on a caption reaches the menu
 * through an event filter on each label. The field of the caption menu last opened is remembered,
 * so its Text command renames that field.
 */
#include "CardDecorations.h"

#include "AddressEdit.h"
#include "CardArranger.h"
#include "Directories.h"
#include "FieldAppearance.h"
#include "FieldLists.h"
#include "FieldModel.h"
#include "Options.h"
#include "SetColorsDialog.h"
#include "_DateEd.h"
#include "_EMenu.h"
#include "_MMEd.h"
#include "platform/FileLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Indexes into the options' font array for single-line and multi-line fields.
constexpr int kSingleLineFont = 1;
constexpr int kMultiLineFont = 2;
// The caption menu opens this far right of and below its label's corner.
constexpr QPoint kCaptionMenuOffset(10, 10);

// Role names shared by every choice with one text role and one background role.
const QStringList kTextAndBackground{QObject::tr("Text Color"), QObject::tr("Bgnd Color")};

std::optional<QFont> fontDialog(const QFont& initial) {
    bool confirmed = false;
    const QFont font = QFontDialog::getFont(&confirmed, initial, QApplication::activeWindow());
    // A cancelled dialog gives no font, so no option changes.
    return confirmed ? std::optional<QFont>(font) : std::nullopt;
}

bool colorDialog(ColorScheme& scheme, const CardDecorations::ColorChoice& choice) {
    // The colour list file, color.lst in the database directory, is resolved through the
    // platform's file lookup.
    const std::string file =
        platform::resolvePath((directories().databaseDirectory + "/color.lst").toStdString());
    SetColorsDialog dialog(scheme, choice.title, choice.first, choice.choices,
                           QString::fromStdString(file), QApplication::activeWindow());
    // Confirming without changing a role counts as no change, so the window is not recoloured.
    return dialog.exec() == QDialog::Accepted && dialog.changed();
}

// An editor with a menu of its own asks for the window's field font and colour commands.
template <typename Editor>
void followOwnMenu(CardDecorations* decorations, Editor* editor, void (Editor::*fontSignal)(),
                   void (Editor::*colorSignal)()) {
    // The decorations are the connection's context, so the connection ends when they are
    // destroyed.
    QObject::connect(editor, fontSignal, decorations,
                     [decorations, editor] { decorations->fieldFontCommand(editor); });
    QObject::connect(editor, colorSignal, decorations,
                     [decorations, editor] { decorations->fieldColorCommand(editor); });
}

} // namespace

// m_hooks is declared before m_captions, so the captions' apply callback finds it built. The body
// then attaches the menus and applies the fonts, which may lay the card out again through the
// arranger.
CardDecorations::CardDecorations(const FieldModel& fields, QList<QWidget*> pagePanels,
                                 ColorScheme& colors, Hooks hooks, QWidget* window)
    : QObject(window), m_fields(fields), m_colors(colors), m_hooks(std::move(hooks)),
      m_captions(fieldCaptions(), fields.layoutCaptions(), directories().settingsDirectory,
                 [this] { m_hooks.applyCaptions(); }),
      m_arranger(std::make_unique<CardArranger>(fields, std::move(pagePanels))),
      m_chooseFont(fontDialog), m_chooseColors(colorDialog) {
    createCaptionMenu(window);
    attachEditorMenus(window);
    applyFonts();
}

CardDecorations::~CardDecorations() = default;

void CardDecorations::createCaptionMenu(QWidget* window) {
    // The menu is parented to the window, so Qt deletes it with the window.
    m_captionMenu = new QMenu(window);
    m_captionMenu->setObjectName("PopupMenu4");
    m_captionMenu->addAction(tr("&Text..."), this,
                             [this] { m_captions.renameCaption(m_captionMenuField); });
    m_captionMenu->addSeparator();
    m_captionMenu->addAction(tr("&Save As Template..."), this,
                             [this] { m_captions.saveAsTemplate(); });
    m_captionMenu->addAction(tr("&Load From Template..."), this,
                             [this] { m_captions.loadFromTemplate(); });
    m_captionMenu->addSeparator();
    m_captionMenu->addAction(tr("&Color..."), this, &CardDecorations::labelColorCommand);
    for (const FieldModel::Field& field : m_fields.fields()) {
        if (!field.label)
            continue;
        field.label->setToolTip(tr("Click to Display Popup Menu"));
        // A left-button release on the label opens the menu through eventFilter.
        field.label->installEventFilter(this);
    }
}

bool CardDecorations::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Labels are matched by pointer in field order; the first match opens the menu and
        // consumes the release, and every other event passes on.
        for (int i = 0; i < m_fields.count(); ++i)
            if (m_fields.field(i).label == watched) {
                popUpCaptionMenu(i);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

void CardDecorations::popUpCaptionMenu(int fieldIndex) {
    QLabel* label = m_fields.field(fieldIndex).label;
    if (!label)
        return;
    m_captionMenuField = fieldIndex;
    // popup returns at once; the chosen command runs later with the remembered field.
    m_captionMenu->popup(label->mapToGlobal(kCaptionMenuOffset));
}

void CardDecorations::attachEditorMenus(QWidget* window) {
    // Two menus serve every editor; only the list menu asks to edit a drop-down's list.
    auto* editMenu = new TEditMenu(TEditMenu::Kind::Edit, window);
    auto* listMenu = new TEditMenu(TEditMenu::Kind::List, window);
    for (TEditMenu* menu : {editMenu, listMenu}) {
        connect(menu, &TEditMenu::fontRequested, this, &CardDecorations::fieldFontCommand);
        connect(menu, &TEditMenu::colorRequested, this, &CardDecorations::fieldColorCommand);
    }
    connect(listMenu, &TEditMenu::editListRequested, this,
            [this](QWidget* editor) { m_hooks.editList(editor); });
    for (const FieldModel::Field& field : m_fields.fields()) {
        QWidget* editor = field.editor;
        // Date, address and attachment editors show menus of their own, so only their font and
        // colour requests are connected. These checks come before the picture check, so such an
        // editor is handled whatever its field kind.
        if (auto* date = qobject_cast<TDateEdit*>(editor)) {
            followOwnMenu(this, date, &TDateEdit::fontRequested, &TDateEdit::colorRequested);
            continue;
        }
        if (auto* address = qobject_cast<AddressEdit*>(editor)) {
            followOwnMenu(this, address, &AddressEdit::fontRequested, &AddressEdit::colorRequested);
            continue;
        }
        if (auto* attachment = qobject_cast<TMultiMediaEdit*>(editor)) {
            followOwnMenu(this, attachment, &TMultiMediaEdit::setFontRequested,
                          &TMultiMediaEdit::setColorRequested);
            continue;
        }
        // Pictures get no menu.
        if (field.kind == FieldKind::Picture)
            continue;
        // A drop-down list always takes the list menu; another editor keeps a menu of its own.
        auto* combo = qobject_cast<QComboBox*>(editor);
        TEditMenu* menu = combo ? listMenu : editMenu;
        // An editable combo takes the menu request on its line edit; every other editor takes it
        // on itself.
        QWidget* target = combo && combo->lineEdit() ? combo->lineEdit() : editor;
        // An editor other than a combo that is already set to a custom context menu keeps its own
        // handler.
        if (!combo && editor->contextMenuPolicy() == Qt::CustomContextMenu)
            continue;
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [menu, editor, target](const QPoint& at) {
                    // The menu is handed the editor, not the line edit, so its commands can find
                    // the field.
                    menu->popUpFor(editor, target->mapToGlobal(at));
                });
    }
}

void CardDecorations::applyFonts() {
    const auto& fonts = generalOptions().fonts;
    // Only when FieldAppearance::applyFonts answers true are the single-line heights taken again
    // and the card laid out anew.
    if (FieldAppearance::applyFonts(m_fields, fonts[kSingleLineFont], fonts[kMultiLineFont]))
        m_arranger->followSingleLineFont();
    // fontsApplied is optional; an empty hook is skipped.
    if (m_hooks.fontsApplied)
        m_hooks.fontsApplied();
}

void CardDecorations::applyColors(bool locked) {
    FieldAppearance::applyColors(m_fields, m_colors, locked);
}

void CardDecorations::markDamagedFields(const QList<int>& fields) {
    for (int i = 0; i < m_fields.count(); ++i) {
        QLabel* label = m_fields.field(i).label;
        if (!label)
            continue;
        const bool damaged = fields.contains(i);
        // The label's own rule wins over the window's colours for labels.
        label->setStyleSheet(damaged ? "color: #c00000; font-weight: bold;" : QString());
        label->setToolTip(damaged ? tr("The value stored in this field is damaged and cannot be "
                                       "shown. It is kept unless you type a new one.")
                                  : QString());
    }
}

void CardDecorations::fieldFontCommand(QWidget* editor) {
    // An editor the model does not know is ignored.
    const int index = m_fields.indexOfEditor(editor);
    if (index < 0)
        return;
    // Multi-line editors edit the multi-line font; every other kind, pictures included, edits the
    // single-line font.
    const int which =
        m_fields.field(index).kind == FieldKind::MultiLineText ? kMultiLineFont : kSingleLineFont;
    if (editFont(generalOptions().fonts[which]))
        applyFonts();
}

bool CardDecorations::editFont(FontRecord& setting) {
    const auto font = m_chooseFont(FieldAppearance::fontOf(setting));
    if (!font)
        return false;
    // The setting is written only on a confirmed choice; the caller decides whether to apply the
    // fonts again.
    setting = FieldAppearance::recordOf(*font);
    return true;
}

CardDecorations::ColorChoice CardDecorations::colorChoiceFor(const QWidget* editor) {
    using R = ColorScheme;
    // An editor of unknown kind is treated as a text field and gets the single-line choice.
    switch (FieldModel::kindOf(editor).value_or(FieldKind::Text)) {
    case FieldKind::MultiLineText:
        return {tr("Multi-Line Fields"), R::MultiLineText, kTextAndBackground};
    case FieldKind::Amount:
    case FieldKind::CalculatedAmount:
        // Currency fields take three role names, starting at the positive text role.
        return {tr("Currency Fields"),
                R::CurrencyPositiveText,
                {tr("Positive Color"), tr("Negative Color"), tr("Bgnd Color")}};
    default:
        return {tr("Single-Line Fields"), R::TextFieldsText, kTextAndBackground};
    }
}

CardDecorations::ColorChoice CardDecorations::labelColorChoice() {
    return {tr("Labels"), ColorScheme::CardLabelsText, kTextAndBackground};
}

CardDecorations::ColorChoice CardDecorations::recordButtonColorChoice() {
    // Four role names: text and background, then the selected button's text and background.
    return {tr("Record Buttons"), ColorScheme::RecordButtonText,
            kTextAndBackground +
                QStringList{tr("Selected Button Text Color"), tr("Selected Button Bgnd Color")}};
}

void CardDecorations::fieldColorCommand(QWidget* editor) {
    colorCommand(colorChoiceFor(editor));
}

void CardDecorations::labelColorCommand() {
    colorCommand(labelColorChoice());
}

void CardDecorations::colorCommand(const ColorChoice& choice) {
    // The window is recoloured only when the chooser reports a change and the hook is set.
    if (m_chooseColors(m_colors, choice) && m_hooks.applyColors)
        m_hooks.applyColors();
}
