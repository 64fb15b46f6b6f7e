/*
 * Sets up the picture editor for bitmaps only, using the same filter for loading and saving. Its
 * commands are registered in menu order, with Help after a separator.
 */
#include "_bmp.h"

TBmpControl::TBmpControl(QWidget* parent)
    : PictureEditor(tr("Bitmaps (*.bmp)"), tr("Bitmaps (*.bmp)"), parent) {
    addCommand(Command::Clear, tr("Clear"), tr("Clear"), true);
    addCommand(Command::Load, tr("Load"), tr("Load"), true);
    addCommand(Command::Save, tr("Save"), tr("Save"), true);
    addCommand(Command::FullScreen, tr("Zoom"), tr("Zoom"), true);
    addCommand(Command::Capture, tr("Screen Capture"), tr("Capture"), true);
    addCommand(Command::Copy, tr("Copy"), tr("Copy"), false);
    addCommand(Command::Paste, tr("Paste"), tr("Paste"), false);
    addMenuSeparator();
    addCommand(Command::Help, tr("Help"), {}, false);
}
