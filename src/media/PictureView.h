#pragma once

#include <QImage>
#include <QPixmap>
#include <QScrollArea>

class QLabel;

namespace media {

// Shows a picture at its natural size with scroll bars where it exceeds the box, or, with
// auto-stretch, fitted to the box. The picture is converted for the screen when it is set and
// rescaled only when the box or the mode changes, never while painting.
class PictureView : public QScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& image);
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool on);
    // The size the picture is shown at.
    QSize shownSize() const;
    // The same whatever the picture, so that the card's layout does not move from record to
    // record.
    QSize sizeHint() const override { return {200, 150}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    QLabel* m_label;
    QPixmap m_pixmap;
    bool m_autoStretch = false;
};

} // namespace media
