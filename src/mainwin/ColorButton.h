#pragma once

#include <QAbstractButton>
#include <QColor>

// A flat button in colours of its own, with selected colours for its selected (down) state:
// the record list's rows and the letter tabs. A stay-down button becomes selected when
// clicked. Enter clicks only the default button and goes no further otherwise.
class TColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    void setColors(const QColor& text, const QColor& background, const QColor& selectedText,
                   const QColor& selectedBackground);
    void setStayDown(bool stayDown) { setCheckable(stayDown); }
    void setDefault(bool isDefault) { m_default = isDefault; }
    bool isSelected() const { return isChecked(); }
    // Down or selected: drawn in the selected colours.
    bool looksDown() const { return isChecked() || isDown(); }
    QColor textColor() const;
    QColor backgroundColor() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The face: the button's rectangle filled; subclasses draw their text on it.
    void paintFace(QPainter& painter) const;

private:
    QColor m_text = Qt::black;
    QColor m_background = QColor(0xC0, 0xC0, 0xC0);
    QColor m_selectedText = Qt::black;
    QColor m_selectedBackground = QColor(0xC0, 0xC0, 0xC0);
    bool m_default = false;
};
