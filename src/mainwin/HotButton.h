#pragma once

#include <QTimer>
#include <QToolButton>

// A button whose caption turns red while the mouse is over it. Leaving does not always reach
// the button (a menu or dialog may open on the click), so a moment after turning red it
// looks again where the pointer is.
class THotBtn : public QToolButton {
    Q_OBJECT
public:
    explicit THotBtn(QWidget* parent = nullptr);

    QColor captionColor() const;
    // Black again unless the pointer is still over the button.
    void checkPointer();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setCaptionColor(const QColor& color);

    QTimer m_check;
};
