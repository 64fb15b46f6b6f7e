#include "_imgdb.h"

TDbMultiImgControl::TDbMultiImgControl(QWidget* parent) : TMultiImgControl(parent) {}

void TDbMultiImgControl::clear() {
    field().clear();
    showPicture();
}
