#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class StreamReader;
class StreamWriter;

// The set-up of an HTML report: which fields appear and how, how records are grouped, the look
// of each page level. The blocks are kept in the files byte for byte as older versions wrote
// them, so every field has a fixed size there; strings hold at most 255 characters.

// A platform colour value, 0x00BBGGRR; values with the high byte 0x80 name a system colour.
using TColor = std::int32_t;
inline constexpr TColor kSilver = 0x00C0C0C0;

enum class TImageFormat : std::uint8_t { Gif = 0, Jpeg = 1 };
enum class TReportType : std::uint8_t { OneLevel = 0, TwoLevel = 1, ThreeLevel = 2 };
enum class TBodyFormat : std::int32_t { Plain = 0, Tabular = 1 };
enum class TTableWidth : std::uint8_t { AsNeeded = 0, Percent = 1, Pixels = 2 };
enum class TPageMenu : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
enum class THFSource : std::uint8_t { DefinedAttributes = 0, HtmlFile = 1 };
enum class TPictureAlignment : std::uint8_t { Left = 0, Right = 1, AboveTitle = 2, BelowTitle = 3 };

// The look of a piece of text. Style is a heading level (0 normal, 1..6), size a font size
// (0 normal, 1 smallest .. 7 largest).
struct TTextAttributes {
    TColor color = 0;
    std::uint8_t style = 0;
    std::uint8_t size = 0;
    QString face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centered = false;

    bool operator==(const TTextAttributes&) const = default;
};

// One field shown in the report, named by its caption.
struct TDataField {
    QString caption;
    QString label;
    std::int32_t width = 0; // pixels; 0 lets the browser decide
    TTextAttributes labelAttributes;
    TTextAttributes dataAttributes;
    std::uint8_t digits = 2; // after the decimal point, for numbers
    bool calculateTotal = false;
    TColor labelTableColor = kSilver;
    TColor dataTableColor = kSilver;

    TDataField() = default;
    explicit TDataField(const QString& fieldCaption) : caption(fieldCaption), label(fieldCaption) {}
    bool operator==(const TDataField&) const = default;
};

// How the records are written; shared by every page level.
struct TBodySettings {
    TBodyFormat format = TBodyFormat::Tabular;
    TTextAttributes data;
    std::int32_t borderWidth = 1;
    TColor dataTableColor = kSilver;
    bool columnHeaders = true;
    bool transparentTable = true;
    bool tableCentered = true;
    TTableWidth widthMode = TTableWidth::AsNeeded;
    std::int32_t widthPercent = 100;
    std::int32_t widthPixels = 800;
    TTextAttributes label;
    TColor labelTableColor = kSilver;
    bool includeFieldLabels = true; // plain format
    bool separateWithRule = true;   // plain format
    TTextAttributes groupHeader;
    bool individualAttributes = false;
    bool displayGroupHeader = false;
    bool alternateRowColors = false;

    bool operator==(const TBodySettings&) const = default;
};

struct TPageBlock {
    bool includeProlog = true; // the HTML, HEAD and TITLE elements
    QString title;
    QString backgroundPicture;
    TColor backgroundColor = kSilver;
    TColor linkColor = 0x00FF0000;
    TColor visitedLinkColor = 0x00800080;
    TColor activeLinkColor = 0x000000FF;
    bool embedInTable = false; // a layout table with margins and menus
    std::int32_t leftMargin = 0;
    std::int32_t topMargin = 0;
    TPageMenu menu = TPageMenu::None;
    TColor leftMarginColor = kSilver;
    TColor topMarginColor = kSilver;
    bool useLeftMarginColor = false;
    bool useTopMarginColor = false;

    bool operator==(const TPageBlock&) const = default;
};

// The list of links to the next level's pages.
struct TGroupIndexBlock {
    std::uint8_t columns = 0; // 0: a plain list; more: a table with that many columns
    std::uint8_t style = 0;
    std::uint8_t size = 0;
    QString face;
    bool bold = false;
    bool italic = false;
    bool centered = false;
    bool transparentTable = true;
    TColor tableColor = kSilver;

    bool operator==(const TGroupIndexBlock&) const = default;
};

// A page header or footer. The faces of title and text are kept but not written to pages.
struct THFData {
    THFSource source = THFSource::DefinedAttributes;
    QString htmlFile;
    QString title;
    TTextAttributes titleAttributes;
    QString picture;
    TPictureAlignment pictureAlignment = TPictureAlignment::Left;
    TTextAttributes textAttributes;
    QStringList lines; // HTML source typed by the user, written as it stands

    THFData() { titleAttributes.style = 2; }
    bool operator==(const THFData&) const = default;
};

struct THtmlMenuItem {
    QString text;
    QString hint;
    QString link;
    QString picture;
    bool displayText = true;

    bool operator==(const THtmlMenuItem&) const = default;
};

// A page menu; its attributes' centred flag is not used.
struct THtmlMenu {
    TTextAttributes attributes;
    QList<THtmlMenuItem> items;

    bool operator==(const THtmlMenu&) const = default;
};

// The look of one page level.
struct TPageData {
    TPageBlock page;
    TGroupIndexBlock groupIndex;
    bool includeAttributes = true;
    bool includeHeader = true;
    bool includeBody = true;
    bool includeFooter = true;
    THFData header;
    THFData footer;
    THtmlMenu verticalMenu;
    THtmlMenu horizontalMenu;
    QStringList keywords;
    QStringList description;
    QString templateFile; // an HTML file the page is built into

    bool operator==(const TPageData&) const = default;
};

// One complete set-up: the current one (no name) or a saved template.
struct THtmlData {
    QString name;
    QString reportDirectory;
    TImageFormat imageFormat = TImageFormat::Gif;
    bool generateImageFiles = true; // off: pages still refer to the picture files
    char imageLetter = 'a';         // starts picture file names; 0 for none
    TReportType reportType = TReportType::OneLevel;
    std::uint8_t groupBy1 = 0; // 1-based position in the group-field list; 0 for none
    std::uint8_t groupBy2 = 0;
    char level2Letter = 'a'; // starts level-2 page names; 0 for none
    char level3Letter = 'b';
    TBodySettings body;
    TPageData mainPage;
    TPageData level2Page;
    TPageData level3Page;
    QList<TDataField> fields;
    QStringList linkFields;  // captions of fields shown as hyperlinks
    QStringList linkTargets; // caption of the field holding each one's address
    QStringList description;

    bool operator==(const THtmlData&) const = default;
};

// The saved set-ups of "htmls1.dat", in order.
using THtmlList = QList<THtmlData>;

// Drops fields and link pairs whose caption is not in `captions` (compared without regard to
// letter case); when anything was dropped both group-bys become none. True when something was.
bool dropMissingFields(THtmlData& setup, const QStringList& captions);

// The record encodings of the set-up files; reading throws StreamReadError.
void writeHtmlData(StreamWriter& writer, const THtmlData& setup);
THtmlData readHtmlData(StreamReader& reader);
