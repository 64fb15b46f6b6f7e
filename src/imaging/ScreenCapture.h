#pragma once

#include "PictureResult.h"

// The whole screen as a picture. Only an X11 desktop lets a program read the screen; on
// Wayland or without a real display the answer is screenCaptureNotSupportedMessage.
namespace imaging {

inline constexpr const char* screenCaptureNotSupportedMessage =
    "Screen capture is not supported on this desktop.";

bool screenCaptureSupported();
PictureResult captureWholeScreen();

} // namespace imaging
