#pragma once

#include "PictureEditor.h"

#include <QByteArray>

// The bitmap-only picture editor. The card loads and stores it itself: an empty picture
// clears its field, any other is written as a bitmap.
class TBmpControl : public media::PictureEditor {
    Q_OBJECT
public:
    explicit TBmpControl(QWidget* parent = nullptr);

    // A damaged blob clears the editor and throws PictureFieldError.
    void loadFromField(const QByteArray& blob) { loadField(blob); }
    QByteArray fieldValue() const;
};
