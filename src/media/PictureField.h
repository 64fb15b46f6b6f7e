#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <stdexcept>

// A picture field that holds no readable picture.
class PictureFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace media {

// What a picture editor holds for its record field, and whether the field must be written:
// only a picture the user changed or loaded from a file is encoded again, so moving through
// records never rewrites their pictures.
class PictureField {
public:
    // The picture stored in the field. A damaged blob leaves the picture empty and answers why.
    QString loadFromField(const QByteArray& blob);
    // Nothing to write: the field keeps whatever it holds.
    std::optional<QByteArray> valueToStore() const;
    void markStored();

    // Emptied as a blank card is; the field is not touched.
    void clear();
    // Emptied by the user; the field is cleared when stored.
    void clearByUser();
    // A picture pasted, captured or scanned.
    void replace(QImage image);
    void loadFromFile(QImage image);

    const QImage& image() const { return m_image; }
    bool isEmpty() const { return m_image.isNull(); }
    bool isModified() const { return m_modified; }
    bool isLoadedFromFile() const { return m_loadedFromFile; }

private:
    QImage m_image;
    bool m_modified = false;
    bool m_loadedFromFile = false;
};

} // namespace media
