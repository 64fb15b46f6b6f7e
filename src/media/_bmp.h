#pragma once

#include "PictureEditor.h"

// The bitmap-only picture editor, bound to its record field like the multi-image editor.
class TBmpControl : public media::PictureEditor {
    Q_OBJECT
public:
    explicit TBmpControl(QWidget* parent = nullptr);
};
