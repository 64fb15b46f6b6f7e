#pragma once

#include "_img.h"

#include <QByteArray>
#include <optional>

// The picture editor bound to its record field. The picture is decoded once when the record
// is shown; painting and resizing only rescale what was decoded.
class TDbMultiImgControl : public TMultiImgControl {
    Q_OBJECT
public:
    explicit TDbMultiImgControl(QWidget* parent = nullptr);

    // The picture of the shown record; an empty blob clears the editor. A damaged blob clears
    // it too and throws PictureFieldError.
    void loadFromField(const QByteArray& blob) { loadField(blob); }
    // A picture from another record (the copy buffer, a template): it belongs to the card's
    // record now, so it is stored with it.
    void loadCopiedField(const QByteArray& blob) {
        loadField(blob);
        field().replace(QImage(field().image()));
    }
    // Nothing when the field is to stay as it is: the picture was neither changed nor loaded
    // from a file since the record was shown. Empty bytes clear the field; otherwise the
    // picture as a bitmap.
    std::optional<QByteArray> valueToStore() const { return field().valueToStore(); }
    // The card stored the picture: it is the record's again.
    void markStored() { field().markStored(); }
    // Emptied as the card empties its editors for a new record; nothing to store.
    void clear();
};
