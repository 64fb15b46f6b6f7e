#include "_imgdb.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TDbMultiImgControl::TDbMultiImgControl(QWidget* parent) : QFrame(parent), m_view(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(64, 64);
    m_view->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
    showPicture();
}

void TDbMultiImgControl::setPictureData(const QByteArray& data) {
    m_data = data;
    // Decoded once per shown record; resizing only rescales.
    m_image = data.isEmpty() ? QImage() : QImage::fromData(data);
    showPicture();
}

void TDbMultiImgControl::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    showPicture();
}

void TDbMultiImgControl::showPicture() {
    if (m_image.isNull()) {
        m_view->setPixmap({});
        m_view->setText(m_data.isEmpty() ? tr("No picture") : tr("Picture cannot be shown"));
        return;
    }
    m_view->setPixmap(QPixmap::fromImage(m_image.scaled(m_view->size(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation)));
}
