/*
 * Sets up the picture editor for several image formats. The load filters begin with an all-images
 * entry; the save filters list single formats only. The commands are registered in menu order,
 * with & marking each accelerator and Help after a separator.
 */
#include "_img.h"

TMultiImgControl::TMultiImgControl(QWidget* parent)
    : PictureEditor(tr("All Images (*.jpg *.gif *.pcx *.bmp *.png);;BMP Images (*.bmp);;"
                       "GIF Images (*.gif);;PCX Images (*.pcx);;JPG Images (*.jpg);;"
                       "PNG Images (*.png)"),
                    tr("BMP Images (*.bmp);;GIF Images (*.gif);;PCX Images (*.pcx);;"
                       "JPG Images (*.jpg);;PNG Images (*.png)"),
                    parent) {
    addCommand(Command::Clear, tr("&Clear"), tr("Clear"), true);
    addCommand(Command::Load, tr("&Load"), tr("Load"), true);
    addCommand(Command::Save, tr("&Save"), tr("Save"), true);
    addCommand(Command::Copy, tr("C&opy"), tr("Copy"), true);
    addCommand(Command::Paste, tr("P&aste"), tr("Paste"), true);
    addCommand(Command::Capture, tr("Sc&reen Capture"), tr("Screen Capture"), true);
    addCommand(Command::Print, tr("&Print"), tr("Print"), true);
    addCommand(Command::Scan, tr("Sca&n"), tr("Scan"), true);
    addCommand(Command::SelectScanner, tr("S&elect Scanner"), tr("Select Scanner"), false);
    addCommand(Command::FullScreen, tr("&Full Screen"), tr("Full Screen"), true);
    addCommand(Command::AutoStretch, tr("A&uto Stretch"), tr("Auto Stretch"), true);
    // Like Help, this command gets no short caption.
    addCommand(Command::ToggleToolBar, tr("Hide &Tool Bar"), {}, false);
    addMenuSeparator();
    addCommand(Command::Help, tr("&Help"), {}, false);
}
