#pragma once

#include "PictureEditor.h"

// The picture editor for pictures of any format the picture library reads.
class TMultiImgControl : public media::PictureEditor {
    Q_OBJECT
public:
    explicit TMultiImgControl(QWidget* parent = nullptr);
};
