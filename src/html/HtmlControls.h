#pragma once

#include "_htmlhlp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QToolButton;
class TMultiImgControl;

// The controls the wizard and the attribute dialog share: colour boxes, heading style and font
// size boxes, font names, a group of text attributes, one-letter boxes and picture boxes.
namespace html {

QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

// A box painted in the colour it holds. Opening it opens the system colour dialog instead of
// a list; the colour confirmed there is taken.
class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);

    void showPopup() override;

signals:
    // The user confirmed a colour in the dialog.
    void colorChosen(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = 0;
};

// "Normal", "Heading 1" .. "Heading 6".
QComboBox* newStyleBox(QWidget* parent);
// "Normal", "Size 1 (Smallest)", "Size 2" .. "Size 6", "Size 7 (Largest)".
QComboBox* newSizeBox(QWidget* parent);
// A heading style and a font size other than Normal exclude each other.
void pairStyleAndSize(QComboBox* style, QComboBox* size);

// An editable box listing the screen fonts, with a button that opens the system font dialog.
// The text is kept as typed.
class FontNameBox : public QWidget {
    Q_OBJECT
public:
    explicit FontNameBox(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& face);
    QComboBox* box() const { return m_box; }

private:
    void chooseInDialog();

    QComboBox* m_box;
    QToolButton* m_dialogButton;
};

// Colour, style, font size, font name and the emphasis check boxes of one TTextAttributes,
// laid out as rows of a grid. Captions may carry a prefix ("Title Color:").
class TextAttributesEditor : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString prefix;
        bool color = true;
        bool underline = true;
        bool centered = true;
        QString fontNameCaption = QStringLiteral("Font Name:");
        QString attributesCaption = QStringLiteral("Text Attributes:");
    };
    explicit TextAttributesEditor(const Options& options, QWidget* parent = nullptr);

    void load(const TTextAttributes& attributes);
    // Writes the shown controls into `attributes`; what the editor does not show stays.
    void store(TTextAttributes& attributes) const;

    ColorBox* colorBox() const { return m_color; }
    QComboBox* styleBox() const { return m_style; }
    QComboBox* sizeBox() const { return m_size; }
    FontNameBox* fontName() const { return m_face; }
    QCheckBox* bold() const { return m_bold; }
    QCheckBox* italic() const { return m_italic; }
    QCheckBox* underline() const { return m_underline; }
    QCheckBox* centered() const { return m_centered; }

signals:
    void edited();

private:
    ColorBox* m_color = nullptr;
    QComboBox* m_style;
    QComboBox* m_size;
    FontNameBox* m_face;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_centered = nullptr;
};

// A box for one letter that starts file names; empty means none.
class LetterEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LetterEdit(QWidget* parent = nullptr);
    char letter() const;
    void setLetter(char letter);
};

// A picture box that knows its picture's file: the one it was loaded from or saved to. A
// picture pasted, captured or scanned has no file until it is saved; clearing the box leaves
// it without one.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // `path` as the set-up names it; the picture is shown when `resolved` can be read.
    void setFile(const QString& path, const QString& resolved);
    const QString& file() const { return m_file; }
    bool hasUnsavedPicture() const { return m_unsaved; }
    // When the picture changed and was not saved: asks `word` + " picture changed. Do you want
    // to save it?" and on Yes runs the box's Save.
    void offerToSave(const QString& word);

    TMultiImgControl* editor() const { return m_editor; }

private:
    void pictureEdited();

    TMultiImgControl* m_editor;
    QString m_file;
    bool m_unsaved = false;
    bool m_loading = false;
};

} // namespace html
