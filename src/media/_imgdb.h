#pragma once

#include "_img.h"

// The picture editor bound to its record field. The picture is decoded once when the record
// is shown; painting and resizing only rescale what was decoded.
class TDbMultiImgControl : public TMultiImgControl {
    Q_OBJECT
public:
    explicit TDbMultiImgControl(QWidget* parent = nullptr);
};
