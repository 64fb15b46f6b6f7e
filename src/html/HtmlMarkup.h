#pragma once

#include "_htmlhlp.h"

#include <QString>

// The small pieces of markup the pages are made of, and the rules for names and addresses.
namespace html {

// "#rrggbb" in lower case, red first; system colours as the classic desktop scheme shows them.
QString colorText(TColor color);

// Text from records, captions and set-ups, made safe inside an element or a quoted attribute.
QString escaped(const QString& text);

// <FONT COLOR="#rrggbb" FACE="face" SIZE="n">, the face and size only when set.
QString fontTag(TColor color, int size, const QString& face);
// <FONT COLOR="#rrggbb" SIZE=n>, or without the size when it is 0.
QString fontTagWithSize(TColor color, int size);
// "<H1>".."<H6>" (with ALIGN=CENTER when asked), empty for style 0 or one out of range.
QString headingOpen(int style, bool centered = false);
QString headingClose(int style);

struct Emphasis {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centered = false;
};
Emphasis emphasisOf(const TTextAttributes& attributes);
// "<B><I><U><CENTER>" for those set, and their closes in the reverse order.
QString styleOpens(const Emphasis& emphasis);
QString styleCloses(const Emphasis& emphasis);

// The last part of a path written with "/" or "\" (set-ups may come from a Windows disk).
QString fileNameOf(const QString& path);
// A name that stays a plain, visible file in the report directory: no directory parts, control
// characters, characters that would end a quoted attribute or break an address, no leading dot.
QString safeFileName(const QString& name);
// The name a page refers to a picture by: its file name, with an extension other than ".gif"
// or ".jpg" (any case) replaced from the first "." on by the chosen format's.
QString pictureReference(const QString& pictureFile, TImageFormat format);
QString pictureExtension(TImageFormat format);

// A link field's address from its target's text: kept when it holds ":", "mailto:" before an
// address with "@", "http://" before one with more than one ".", else kept.
QString linkAddress(const QString& target);

} // namespace html
