/*
 * Displays a pixmap in a label inside a scroll area. The image is converted once in setPicture
 * and, with auto-stretch on, rescaled to fittedSize of the viewport on each resize or mode change.
 */
#include "PictureView.h"

#include "PictureGeometry.h"

#include <QLabel>
#include <QResizeEvent>

namespace media {

PictureView::PictureView(QWidget* parent) : QScrollArea(parent), m_label(new QLabel) {
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_label);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is sized by showPicture itself, so the scroll area shows scroll bars when the
    // label outgrows the viewport.
    setWidgetResizable(false);
}

void PictureView::setPicture(const QImage& image) {
    m_pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    showPicture();
}

void PictureView::setAutoStretch(bool on) {
    m_autoStretch = on;
    // A fitted picture never needs scroll bars, and their room would only shrink it.
    const auto policy = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    showPicture();
}

QSize PictureView::shownSize() const {
    return m_label->pixmap().size();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_autoStretch)
        showPicture();
}

void PictureView::showPicture() {
    if (m_pixmap.isNull()) {
        m_label->setPixmap({});
        // Shrinking the empty label to nothing removes any scroll range left from the previous
        // picture.
        m_label->resize(0, 0);
        return;
    }
    const QPixmap shown = m_autoStretch
                              ? m_pixmap.scaled(fittedSize(m_pixmap.size(), viewport()->size()),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              : m_pixmap;
    m_label->setPixmap(shown);
    m_label->resize(shown.size());
}

} // namespace media
