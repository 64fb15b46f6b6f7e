/*
 * Adds nothing to the multi-image editor and reuses its formats and commands.
 */
#include "_imgdb.h"

TDbMultiImgControl::TDbMultiImgControl(QWidget* parent) : TMultiImgControl(parent) {}
