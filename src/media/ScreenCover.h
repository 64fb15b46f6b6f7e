#pragma once

class QWidget;

namespace media {

// Makes a window cover its whole screen, also where no window manager honours full-screen
// requests; a dialog would otherwise be centred on its parent at its default size.
void coverScreen(QWidget* window);

} // namespace media
