#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

// Lets the user drag a rectangle over a still copy of the whole screen; the area dragged is
// the result.
class TCaptureForm : public QDialog {
    Q_OBJECT
public:
    explicit TCaptureForm(QImage screen, QWidget* parent = nullptr);

    // The captured area of the screen; empty when the drag had no width or height.
    const QImage& capturedPicture() const { return m_captured; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_screen;
    QImage m_captured;
    QPoint m_start;
    QRect m_dragged;
    bool m_dragging = false;
};

namespace media {

inline constexpr const char* emptyCaptureMessage =
    "Both Width and Height of Captured Area must be > 0 !";

// Hides `window` while the user picks an area of the screen and shows it again. Says why when
// the desktop cannot be captured or the area is empty, and answers nothing then, or when the
// user pressed Escape.
std::optional<QImage> captureScreenArea(QWidget* window);

} // namespace media
