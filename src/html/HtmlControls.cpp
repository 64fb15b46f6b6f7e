/*
 * Qt widgets for editing HTML report attributes. They include a combo box that paints a colour
 * swatch and opens the colour dialog, and style and size boxes kept consistent by
 * pairStyleAndSize. There is also a font-family box with a dialog button and an editor built from
 * these that loads and stores TTextAttributes. A one-letter edit and a picture box that tracks
 * whether its picture is saved complete the set.
 */
#include "HtmlControls.h"

#include "HtmlMarkup.h"
#include "PageAttributesModel.h"
#include "_img.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace html {

QColor toQColor(TColor color) {
    return QColor(colorText(color));
}

TColor fromQColor(const QColor& color) {
    // Red goes in the low byte and blue in the third: QColor(0x12, 0x34, 0x56) gives 0x563412.
    return static_cast<TColor>((color.blue() << 16) | (color.green() << 8) | color.red());
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    // A single empty item gives the box something to draw; paintEvent clears its text.
    addItem(QString());
    setFixedWidth(120);
    setToolTip(tr("Click to choose a colour"));
}

void ColorBox::setColor(TColor color) {
    m_color = color;
    update();
}

// The combo's own list is never shown; the modal colour dialog takes its place. A cancelled dialog
// gives an invalid colour, which leaves the colour unchanged and emits nothing.
void ColorBox::showPopup() {
    const QColor chosen = QColorDialog::getColor(toQColor(m_color), window(), tr("Color"));
    hidePopup();
    if (!chosen.isValid())
        return;
    setColor(fromQColor(chosen));
    emit colorChosen(m_color);
}

void ColorBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn without text, then the edit field, inset 2 pixels, is filled
    // with the swatch.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .adjusted(2, 2, -2, -2);
    painter.fillRect(field, isEnabled() ? toQColor(m_color) : palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(field.adjusted(0, 0, -1, -1));
}

QComboBox* newStyleBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItem(QObject::tr("Normal"));
    // Index 0 is Normal and 1 to 6 are heading levels, matching the clamp in load.
    for (int level = 1; level <= 6; ++level)
        box->addItem(QObject::tr("Heading %1").arg(level));
    return box;
}

QComboBox* newSizeBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItem(QObject::tr("Normal"));
    box->addItem(QObject::tr("Size 1 (Smallest)"));
    for (int size = 2; size <= 6; ++size)
        box->addItem(QObject::tr("Size %1").arg(size));
    box->addItem(QObject::tr("Size 7 (Largest)"));
    return box;
}

void pairStyleAndSize(QComboBox* style, QComboBox* size) {
    // activated fires only on a user choice, so setting the other box here does not loop back into
    // these handlers.
    QObject::connect(style, &QComboBox::activated, size, [style, size](int) {
        size->setCurrentIndex(sizeAfterStyleChosen(style->currentIndex(), size->currentIndex()));
    });
    QObject::connect(size, &QComboBox::activated, style, [style, size](int) {
        style->setCurrentIndex(styleAfterSizeChosen(size->currentIndex(), style->currentIndex()));
    });
}

FontNameBox::FontNameBox(QWidget* parent)
    : QWidget(parent), m_box(new QComboBox(this)), m_dialogButton(new QToolButton(this)) {
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // The empty first item lets the box show no face. NoInsert keeps typed names out of the list,
    // though the text may still name any family.
    m_box->addItem(QString());
    m_box->addItems(QFontDatabase::families());
    m_box->setMinimumContentsLength(14);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMaxVisibleItems(16);
    m_dialogButton->setText(QStringLiteral("..."));
    m_dialogButton->setToolTip(tr("Choose a font"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_dialogButton);
    connect(m_dialogButton, &QToolButton::clicked, this, &FontNameBox::chooseInDialog);
}

QString FontNameBox::text() const {
    return m_box->currentText();
}

void FontNameBox::setText(const QString& face) {
    m_box->setCurrentText(face);
}

void FontNameBox::chooseInDialog() {
    bool ok = false;
    // The dialog starts from the widget's font, with only the family replaced by the typed name.
    QFont initial = font();
    if (!text().isEmpty())
        initial.setFamily(text());
    const QFont chosen = QFontDialog::getFont(&ok, initial, window(), tr("Font"));
    if (ok)
        setText(chosen.family());
}

TextAttributesEditor::TextAttributesEditor(const Options& options, QWidget* parent)
    : QWidget(parent), m_style(newStyleBox(this)), m_size(newSizeBox(this)),
      m_face(new FontNameBox(this)), m_bold(new QCheckBox(tr("Bold"), this)),
      m_italic(new QCheckBox(tr("Italic"), this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Each label gets options.prefix and becomes its control's buddy, so its mnemonic focuses the
    // control.
    const auto addRow = [&](const QString& caption, QWidget* control) {
        auto* label = new QLabel(options.prefix + caption, this);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    // The colour, underline and centred controls exist only when asked for. load and store leave
    // their fields alone when the pointers are null.
    if (options.color) {
        m_color = new ColorBox(this);
        addRow(tr("Color:"), m_color);
        connect(m_color, &ColorBox::colorChosen, this, &TextAttributesEditor::edited);
    }
    addRow(tr("Style:"), m_style);
    addRow(tr("Font Size:"), m_size);
    addRow(options.fontNameCaption, m_face);
    pairStyleAndSize(m_style, m_size);

    auto* flags = new QWidget(this);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(m_bold);
    flagRow->addWidget(m_italic);
    if (options.underline) {
        m_underline = new QCheckBox(tr("Underlined"), this);
        flagRow->addWidget(m_underline);
    }
    if (options.centered) {
        m_centered = new QCheckBox(tr("  <<Centered>>"), this);
        flagRow->addWidget(m_centered);
    }
    flagRow->addStretch();
    addRow(options.attributesCaption, flags);
    grid->setColumnStretch(1, 1);
}

void TextAttributesEditor::load(const TTextAttributes& attributes) {
    if (m_color)
        m_color->setColor(attributes.color);
    // Out-of-range values show as the last item: a stored size of 9 selects index 7.
    m_style->setCurrentIndex(std::clamp<int>(attributes.style, 0, 6));
    m_size->setCurrentIndex(std::clamp<int>(attributes.size, 0, 7));
    m_face->setText(attributes.face);
    m_bold->setChecked(attributes.bold);
    m_italic->setChecked(attributes.italic);
    if (m_underline)
        m_underline->setChecked(attributes.underline);
    if (m_centered)
        m_centered->setChecked(attributes.centered);
}

void TextAttributesEditor::store(TTextAttributes& attributes) const {
    if (m_color)
        attributes.color = m_color->color();
    // Item order is the encoding: the indices are stored as they stand.
    attributes.style = static_cast<std::uint8_t>(m_style->currentIndex());
    attributes.size = static_cast<std::uint8_t>(m_size->currentIndex());
    attributes.face = m_face->text();
    attributes.bold = m_bold->isChecked();
    attributes.italic = m_italic->isChecked();
    if (m_underline)
        attributes.underline = m_underline->isChecked();
    if (m_centered)
        attributes.centered = m_centered->isChecked();
}

LetterEdit::LetterEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(1);
    // The optional pattern lets the field be cleared, while setMaxLength keeps it to one letter.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), this));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
}

char LetterEdit::letter() const {
    const QString shown = text();
    // An empty field gives 0, which setLetter maps back to an empty text.
    return shown.isEmpty() ? 0 : shown[0].toLatin1();
}

void LetterEdit::setLetter(char letter) {
    setText(letter == 0 ? QString() : QString(QChar::fromLatin1(letter)));
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_editor(new TMultiImgControl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setMinimumSize(230, 120);
    m_editor->setAutoStretch(true);
    connect(m_editor, &TMultiImgControl::pictureEdited, this, &PictureBox::pictureEdited);
    // A file the editor reports outside setFile becomes the picture's file and marks it saved.
    connect(m_editor, &TMultiImgControl::pictureFileUsed, this, [this](const QString& path) {
        if (m_loading)
            return;
        m_file = path;
        m_unsaved = false;
    });
}

void PictureBox::setFile(const QString& path, const QString& resolved) {
    // m_loading silences both editor handlers during clear and load. The file is loaded only when
    // the resolved path is a regular file, yet m_file keeps the given path either way.
    m_loading = true;
    m_editor->clear();
    if (!path.isEmpty() && QFileInfo(resolved).isFile())
        m_editor->loadPictureFile(resolved);
    m_loading = false;
    m_file = path;
    m_unsaved = false;
}

void PictureBox::pictureEdited() {
    if (m_loading)
        return;
    // A picture loaded from a file is told of right after this, which makes it saved.
    m_unsaved = !m_editor->isEmpty();
    // An emptied picture has nothing to save and forgets its file.
    if (!m_unsaved)
        m_file.clear();
}

void PictureBox::offerToSave(const QString& word) {
    if (!m_unsaved)
        return;
    if (!platform::confirm(word + tr(" picture changed. Do you want to save it?")))
        return;
    // Saving runs the editor's own Save action; when the editor has none, nothing happens.
    if (QAction* save = m_editor->commandAction(TMultiImgControl::Command::Save))
        save->trigger();
}

} // namespace html
