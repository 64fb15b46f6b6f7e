#pragma once

#include "_html1.h"
#include "_htmlhlp.h"

// The pictures the pages themselves show (backgrounds, menu items, header and footer
// pictures), put into the report directory before any page is written, so that no page refers
// to a picture that is not there.
namespace html {

class GeneratedFiles;

// GIF and JPEG files are copied as they are; other pictures are saved in the chosen format
// under their picture reference. False, with the messages shown, when one is missing, holds
// no picture or cannot be written: the report is then not generated. Each file written is
// added to `written`.
bool preparePagePictures(const THtmlData& setup, const SetupFiles& files, GeneratedFiles& written);

} // namespace html
