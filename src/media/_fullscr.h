#pragma once

#include <QDialog>
#include <QPixmap>

class QAction;

// A picture alone on a black screen, at its natural size or fitted to the screen; a click or
// a key closes it.
class TFullSlide : public QDialog {
    Q_OBJECT
public:
    explicit TFullSlide(const QImage& picture, QWidget* parent = nullptr);

    bool autoStretch() const;
    void setAutoStretch(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void scalePicture();

    QPixmap m_picture;
    QPixmap m_shown;
    QAction* m_autoStretch;
};
