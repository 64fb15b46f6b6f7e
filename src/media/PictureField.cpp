/*
 * Keeps the editor's picture with two flags, modified and loaded from file, that decide whether
 * valueToStore returns bytes to write; loading from the record or clearing resets both.
 */
#include "PictureField.h"

#include "imaging/StoredPicture.h"

namespace media {

QString PictureField::loadFromField(const QByteArray& blob) {
    imaging::PictureResult result = imaging::fromStored(blob);
    m_image = std::move(result.image);
    // A picture just read from the record, damaged or not, needs no writing back.
    markStored();
    return result.error;
}

std::optional<QByteArray> PictureField::valueToStore() const {
    if (!m_modified && !m_loadedFromFile)
        return std::nullopt;
    return imaging::toStoredBitmap(m_image);
}

void PictureField::markStored() {
    m_modified = false;
    m_loadedFromFile = false;
}

void PictureField::clear() {
    m_image = QImage();
    markStored();
}

void PictureField::clearByUser() {
    m_image = QImage();
    m_modified = true;
}

void PictureField::replace(QImage image) {
    m_image = std::move(image);
    m_modified = true;
}

void PictureField::loadFromFile(QImage image) {
    m_image = std::move(image);
    m_loadedFromFile = true;
}

} // namespace media
