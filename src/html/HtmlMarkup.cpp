/*
 * Builds the small pieces of markup the page generator writes: colour text, escaped text, FONT and
 * heading tags, emphasis opens and closes, and the file names and link addresses that go into
 * attributes. Colours pass through resolved so that a system-colour reference becomes a plain
 * colour before colorText formats it. fontTag relies on both colorText and escaped.
 * pictureReference runs through fileNameOf and safeFileName, so the name it returns is a single
 * path component with blocked characters replaced. None of the functions keep state.
 */
#include "HtmlMarkup.h"

#include <array>

namespace html {
namespace {

// The classic desktop scheme's system colours (0x00BBGGRR), by system colour index: set-ups
// made on Windows may name them instead of a colour.
constexpr std::array<TColor, 29> kSystemColors = {
    0x00C8D0D4, // scroll bar
    0x00A56E3A, // desktop
    0x006A240A, // active caption
    0x00808080, // inactive caption
    0x00C8D0D4, // menu
    0x00FFFFFF, // window
    0x00000000, // window frame
    0x00000000, // menu text
    0x00000000, // window text
    0x00FFFFFF, // caption text
    0x00C8D0D4, // active border
    0x00C8D0D4, // inactive border
    0x00808080, // application workspace
    0x006A240A, // highlight
    0x00FFFFFF, // highlight text
    0x00C8D0D4, // button face
    0x00808080, // button shadow
    0x00808080, // grey text
    0x00000000, // button text
    0x00C8D0D4, // inactive caption text
    0x00FFFFFF, // button highlight
    0x00404040, // 3D dark shadow
    0x00C8D0D4, // 3D light
    0x00000000, // tooltip text
    0x00E1FFFF, // tooltip background
    0x00000000, // (unused)
    0x00800000, // hot-tracked item
    0x00F0CAA6, // active caption gradient
    0x00C0C0C0, // inactive caption gradient
};

// A colour whose top byte is 0x80 names a system colour by its low byte, so 0x80000005 reads entry
// 5 of the table, and an index past the table's end gives 0. Any other value keeps only its low
// three bytes, so a top byte other than 0x80 is dropped.
TColor resolved(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0x80000000u) {
        const std::uint32_t index = value & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return static_cast<TColor>(value & 0x00FFFFFFu);
}

// Writes two lower-case hex digits of the low byte, zero padded, so 10 gives "0a".
QString hexByte(std::uint32_t value) {
    return QStringLiteral("%1").arg(value & 0xFFu, 2, 16, QLatin1Char('0'));
}

// Control characters below 0x20 and DEL are blocked as well as the listed path separators,
// wildcards, quote and address characters.
bool isBlockedInFileName(QChar c) {
    static const QString blocked = QStringLiteral("/\\:*?\"<>|#%");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || blocked.contains(c);
}

} // namespace

// The value is laid out as 0x00BBGGRR, so red is the low byte and is written first: 0x00336699
// gives "#996633".
QString colorText(TColor color) {
    const auto value = static_cast<std::uint32_t>(resolved(color));
    return '#' + hexByte(value) + hexByte(value >> 8) + hexByte(value >> 16);
}

// Only &, <, > and " are replaced, so a single quote passes unchanged and the result fits element
// text or an attribute quoted with double quotes.
QString escaped(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '"':
            result += QLatin1String("&quot;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

// The face is escaped because it sits inside quotes, and a size of 0 leaves SIZE out. For example,
// colour 0x000000FF, size 3 and face "Arial" give <FONT COLOR="#ff0000" FACE="Arial" SIZE="3">.
QString fontTag(TColor color, int size, const QString& face) {
    QString tag = QStringLiteral("<FONT COLOR=\"%1\"").arg(colorText(color));
    if (!face.isEmpty())
        tag += QStringLiteral(" FACE=\"%1\"").arg(escaped(face));
    if (size != 0)
        tag += QStringLiteral(" SIZE=\"%1\"").arg(size);
    return tag + '>';
}

// Unlike fontTag, this writes the size unquoted and never writes a face.
QString fontTagWithSize(TColor color, int size) {
    if (size == 0)
        return QStringLiteral("<FONT COLOR=\"%1\">").arg(colorText(color));
    return QStringLiteral("<FONT COLOR=\"%1\" SIZE=%2>").arg(colorText(color)).arg(size);
}

// Style 2 with centering gives "<H2 ALIGN=CENTER>". Style 0 gives an empty string, which the
// writer's lineIfAny then skips.
QString headingOpen(int style, bool centered) {
    if (style < 1 || style > 6)
        return {};
    return QStringLiteral("<H%1%2>").arg(style).arg(centered ? " ALIGN=CENTER" : "");
}

// The range check matches headingOpen's, so for a given style either both tags are written or both
// are empty.
QString headingClose(int style) {
    if (style < 1 || style > 6)
        return {};
    return QStringLiteral("</H%1>").arg(style);
}

Emphasis emphasisOf(const TTextAttributes& attributes) {
    return {attributes.bold, attributes.italic, attributes.underline, attributes.centered};
}

// The tags open in the order B, I, U, CENTER, and styleCloses tests the same flags in reverse so
// that the tags nest.
QString styleOpens(const Emphasis& emphasis) {
    QString opens;
    if (emphasis.bold)
        opens += QLatin1String("<B>");
    if (emphasis.italic)
        opens += QLatin1String("<I>");
    if (emphasis.underline)
        opens += QLatin1String("<U>");
    if (emphasis.centered)
        opens += QLatin1String("<CENTER>");
    return opens;
}

QString styleCloses(const Emphasis& emphasis) {
    QString closes;
    if (emphasis.centered)
        closes += QLatin1String("</CENTER>");
    if (emphasis.underline)
        closes += QLatin1String("</U>");
    if (emphasis.italic)
        closes += QLatin1String("</I>");
    if (emphasis.bold)
        closes += QLatin1String("</B>");
    return closes;
}

// Whichever separator comes last wins, so "C:\pics/a.gif" gives "a.gif". With no separator, both
// searches return -1 and mid(0) returns the whole path.
QString fileNameOf(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(separator + 1);
}

// Each blocked character becomes '_'. An empty name becomes "_" and a leading dot becomes '_', so
// ".." turns into "_.".
QString safeFileName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (isBlockedInFileName(c))
            c = '_';
    // A leading dot would hide the file and makes "." and "..".
    if (safe.isEmpty())
        return QStringLiteral("_");
    if (safe.startsWith('.'))
        safe[0] = '_';
    return safe;
}

// Every format other than Jpeg maps to ".gif".
QString pictureExtension(TImageFormat format) {
    return format == TImageFormat::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".gif");
}

// A name already ending in .gif or .jpg, in any case, keeps its extension as written. Any other
// name is cut at its first dot and given the format's extension: "photo.old.bmp" with Jpeg gives
// "photo.jpg", and ".bmp" with Gif gives "_.gif".
QString pictureReference(const QString& pictureFile, TImageFormat format) {
    QString name = fileNameOf(pictureFile);
    if (!name.endsWith(".gif", Qt::CaseInsensitive) &&
        !name.endsWith(".jpg", Qt::CaseInsensitive)) {
        const qsizetype dot = name.indexOf('.');
        if (dot >= 0)
            name.truncate(dot);
        if (name.isEmpty())
            name = QStringLiteral("_");
        name += pictureExtension(format);
    }
    return safeFileName(name);
}

QString linkAddress(const QString& target) {
    if (target.contains(':'))
        return target;
    if (target.contains('@'))
        return "mailto:" + target;
    if (target.count('.') > 1)
        return "http://" + target;
    return target;
}

} // namespace html
