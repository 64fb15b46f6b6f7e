/*
 * Unit tests for the markup helpers: colour text, link addresses, picture references and safe file
 * names, escaping, font, heading and style tags, and finding template markers. Each test runs a
 * table of inputs and expected strings and streams the input into any failure message.
 */
#include "HtmlMarkup.h"

#include "_html1.h"

#include <QList>
#include <gtest/gtest.h>
#include <optional>

using namespace html;

TEST(HtmlMarkup, ColoursAreWrittenRedFirstInLowerCase) {
    // TColor keeps red in its low byte, so 0x000080FF has red FF, green 80 and blue 00 and prints
    // as #ff8000.
    const QList<std::pair<TColor, QString>> cases = {
        {0x00FF0000, "#0000ff"},
        {0x00C0C0C0, "#c0c0c0"},
        {0x000080FF, "#ff8000"},
        {static_cast<TColor>(0x8000000F), "#d4d0c8"}, // the system's button face
        {static_cast<TColor>(0x80000063), "#000000"}, // a system colour beyond the known ones
        {0x1FFFFFFF, "#ffffff"},                      // "no colour": its RGB part
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(colorText(color), text) << std::hex << color;
}

TEST(HtmlMarkup, LinkAddressesGetTheSchemeTheirTextSuggests) {
    const QList<std::pair<QString, QString>> cases = {
        {"sales@acme.com", "mailto:sales@acme.com"},
        {"www.acme.com", "http://www.acme.com"},
        {"acme.com", "acme.com"},
        {"https://acme.com/a@b", "https://acme.com/a@b"},
        {"mailto:x@y.z", "mailto:x@y.z"},
        {"", ""},
    };
    for (const auto& [target, address] : cases)
        EXPECT_EQ(linkAddress(target), address) << target.toStdString();
}

TEST(HtmlMarkup, PictureReferencesAndFileNamesStayPlainNamesInTheDirectory) {
    struct Case {
        QString picture;
        TImageFormat format;
        QString reference;
    };
    // Only the last path part is kept, and only the text before its first dot, so my.best.logo.png
    // becomes my.gif. Markup-breaking characters and tabs become underscores.
    const QList<Case> cases = {
        {"C:\\Pictures\\logo.bmp", TImageFormat::Gif, "logo.gif"},
        {"/home/me/logo.bmp", TImageFormat::Jpeg, "logo.jpg"},
        {"photo.JPG", TImageFormat::Gif, "photo.JPG"},
        {"my.best.logo.png", TImageFormat::Gif, "my.gif"},
        {"noextension", TImageFormat::Jpeg, "noextension.jpg"},
        {"pics/..", TImageFormat::Gif, "_.gif"},
        {"a#b%c\"d<e>?.gif", TImageFormat::Gif, "a_b_c_d_e__.gif"},
        {QString("tab\there.bmp"), TImageFormat::Gif, "tab_here.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureReference(c.picture, c.format), c.reference) << c.picture.toStdString();

    // An empty name becomes _, and a leading dot is replaced, so .. becomes _. .
    const QList<std::pair<QString, QString>> names = {
        {"a1.htm", "a1.htm"},
        {"", "_"},
        {".", "_"},
        {"..", "_."},
        {".1.htm", "_1.htm"},
        {"/1.htm", "_1.htm"},
        {"x\\y:z|w*", "x_y_z_w_"},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(safeFileName(name), safe) << name.toStdString();
}

TEST(HtmlMarkup, EscapingCoversTheFourCharactersThatBreakMarkup) {
    EXPECT_EQ(escaped(R"(AT&T "<5 kg>" it's)"), "AT&amp;T &quot;&lt;5 kg&gt;&quot; it's");
    EXPECT_EQ(escaped("&amp;"), "&amp;amp;"); // record text is text, even when it looks like markup
}

TEST(HtmlMarkup, FontHeadingAndStyleTags) {
    EXPECT_EQ(fontTag(0x000000FF, 3, "Arial \"Black\""),
              "<FONT COLOR=\"#ff0000\" FACE=\"Arial &quot;Black&quot;\" SIZE=\"3\">");
    EXPECT_EQ(fontTag(0, 0, ""), "<FONT COLOR=\"#000000\">");
    // Here SIZE is unquoted, and a size of 0 writes no SIZE at all.
    EXPECT_EQ(fontTagWithSize(0, 7), "<FONT COLOR=\"#000000\" SIZE=7>");
    EXPECT_EQ(fontTagWithSize(0, 0), "<FONT COLOR=\"#000000\">");
    EXPECT_EQ(headingOpen(1, true), "<H1 ALIGN=CENTER>");
    EXPECT_EQ(headingOpen(0), "");
    EXPECT_EQ(headingOpen(9), ""); // a damaged set-up's style writes no tag
    EXPECT_EQ(headingClose(6), "</H6>");
    const Emphasis all{true, true, true, true};
    // Closing tags come in the reverse order of the opening ones.
    EXPECT_EQ(styleOpens(all), "<B><I><U><CENTER>");
    EXPECT_EQ(styleCloses(all), "</CENTER></U></I></B>");
    EXPECT_EQ(styleOpens({false, true, false, false}), "<I>");
}

TEST(HtmlMarkup, TemplateMarkersAreFoundInAnyLetterCase) {
    // A marker needs a comment opener before the marker word, and the letter must follow the colon
    // directly. A space there, or an unknown letter, finds nothing.
    const QList<std::pair<QString, std::optional<PageTemplate::Marker>>> cases = {
        {"<!-- norvantis:b -->", PageTemplate::Body},
        {"  <!--NORVANTIS:A-->", PageTemplate::Attributes},
        {"<p><!-- title: NorVantis:h --></p>", PageTemplate::Header},
        {"<!-- NORVANTIS:F", PageTemplate::Footer},
        {"<!-- NORVANTIS:X -->", std::nullopt},
        {"NORVANTIS:B <!-- -->", std::nullopt},
        {"<!-- NORVANTIS: B -->", std::nullopt},
    };
    for (const auto& [line, marker] : cases)
        EXPECT_EQ(PageTemplate::markerOf(line), marker) << line.toStdString();
}
