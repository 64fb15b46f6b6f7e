/*
 * Pins down the byte layout of the HTML set-up files that SaveCurrentSetup, LoadCurrentSetup,
 * SaveTemplates and LoadTemplates write and read in a temporary settings directory. A one-field
 * default set-up gives a file of fixed size with blocks at known offsets. Each FieldCase changes
 * one group of members, and the test checks the default and changed bytes at that place and that
 * the file reads back equal. Further tests cover the variable-length lists and tagged strings, how
 * damaged, foreign, newer or missing files are reported through the captured messages, and
 * dropMissingFields.
 */
#include "HtmlSetupFiles.h"
#include "QtPrinting.h"
#include "ScriptedMessages.h"
#include "SettingsStream.h"
#include "TempDir.h"
#include "_htmlhlp.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace html;

namespace {

// Where the blocks of a set-up with an empty name and directory and one field lie in
// "html1.dat": the 8-byte file header, two empty tagged strings, eight bytes, then the blocks.
constexpr int kBody = 20;
// The body block runs 840 bytes, from 20 to 860, and each page level after it takes 3484 bytes:
// 4344 - 860 and 7828 - 4344 both give 3484.
constexpr int kMainPage = 860;
constexpr int kLevel2Page = 4344;
constexpr int kLevel3Page = 7828;
// One byte past the end of the level-3 block (7828 + 3484 = 11312): that byte, checked as 01 in
// the first test, comes just before the single field's block.
constexpr int kField = 11313;
// The field block takes 1060 bytes, since the last case ends at kField + 1060 = 12373, and seven
// trailing bytes follow, which makes 12380.
constexpr int kFileSize = 12380;
// Within a page level.
constexpr int kGroupIndex = 560;
// These offsets count from the start of a page level; the header and the footer each take 1310
// bytes (2142 - 832 and 3452 - 2142).
constexpr int kIncludeFlags = 828;
constexpr int kHeader = 832;
constexpr int kFooter = 2142;
constexpr int kVerticalMenu = 3452;

// Turns hex text into bytes; every expected byte pattern below is written this way.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The set-up the layout offsets are measured for: all defaults plus one field. Its label bytes
// default to the same bytes as its caption, as the field cases show.
THtmlData oneFieldSetup() {
    THtmlData setup;
    setup.fields << TDataField("Item Name:");
    return setup;
}

class SetupFiles : public ::testing::Test {
protected:
    // The temporary directory serves as the settings directory for every save and load in a test.
    QString settings() const { return QString::fromStdString(m_dir.path().string()); }
    QString path(const char* name) const { return settings() + '/' + name; }

    // Saves the set-up as the current one and returns the whole file, so the cases can compare
    // bytes at fixed offsets.
    QByteArray saved(const THtmlData& setup) {
        EXPECT_TRUE(SaveCurrentSetup(settings(), setup));
        return fileBytes(path(kCurrentSetupFileName));
    }
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Overwrites a file with the given bytes; the tests use it to plant damaged files before
    // loading.
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TempDir m_dir;
    // Captures the messages shown during the test, so warnings can be checked and their absence
    // confirmed.
    ScriptedMessages m_messages;
};

// One checked spot in the file: a name for the trace, its offset, its bytes for the default
// set-up, a change to make and the bytes that change must leave at the same offset.
struct FieldCase {
    const char* name;
    int offset;
    QByteArray byDefault;
    std::function<void(THtmlData&)> change;
    QByteArray changed;
};

QList<FieldCase> fieldCases() {
    // The bytes a face of Arial leaves at the start of its slot, compared with the zeros an empty
    // face leaves there.
    const auto arial = hex("05417269616c00");
    const auto zeros = hex("0000000000");
    return {
        {"image format", 12, hex("00"), [](THtmlData& s) { s.imageFormat = TImageFormat::Jpeg; },
         hex("01")},
        {"image files", 13, hex("00"), [](THtmlData& s) { s.generateImageFiles = false; },
         hex("01")},
        {"image letter", 14, hex("61"), [](THtmlData& s) { s.imageLetter = 'x'; }, hex("78")},
        {"report type", 15, hex("00"), [](THtmlData& s) { s.reportType = TReportType::ThreeLevel; },
         hex("02")},
        {"group by 1 and 2", 16, hex("0000"), [](THtmlData& s) { s.groupBy1 = 3, s.groupBy2 = 4; },
         hex("0304")},
        {"level letters", 18, hex("6162"),
         [](THtmlData& s) { s.level2Letter = 0, s.level3Letter = 'q'; }, hex("0071")},

        {"body format", kBody, hex("01000000"),
         [](THtmlData& s) { s.body.format = TBodyFormat::Plain; }, hex("00000000")},
        {"data colour, style, size", kBody + 4, hex("000000000000"),
         [](THtmlData& s) {
             // Colours take four little-endian bytes: 0x123456 gives 56 34 12 00, followed by one
             // byte each for style and size.
             s.body.data.color = 0x123456, s.body.data.style = 3, s.body.data.size = 5;
         },
         hex("563412000305")},
        {"data face", kBody + 10, zeros, [](THtmlData& s) { s.body.data.face = "Arial"; }, arial},
        {"data emphasis", kBody + 266, hex("00000000"),
         [](THtmlData& s) { s.body.data.bold = s.body.data.centered = true; }, hex("01000001")},
        {"border and data table colour", kBody + 272, hex("01000000c0c0c000"),
         [](THtmlData& s) { s.body.borderWidth = 9, s.body.dataTableColor = 0xFF; },
         hex("09000000ff000000")},
        {"headers, transparent, centred, width mode", kBody + 280, hex("01010100"),
         [](THtmlData& s) {
             s.body.columnHeaders = s.body.transparentTable = s.body.tableCentered = false;
             // Pixels is written as 02 in the fourth byte, after the three cleared flags.
             s.body.widthMode = TTableWidth::Pixels;
         },
         hex("00000002")},
        {"widths", kBody + 284, hex("6400000020030000"),
         [](THtmlData& s) { s.body.widthPercent = 10, s.body.widthPixels = 10000; },
         hex("0a00000010270000")},
        {"label colour, style, size", kBody + 292, hex("000000000000"),
         [](THtmlData& s) {
             // 0xFF written little-endian is ff 00 00 00, then style 1 and size 7 take a byte
             // each.
             s.body.label.color = 0xFF, s.body.label.style = 1, s.body.label.size = 7;
         },
         hex("ff0000000107")},
        {"label face", kBody + 298, zeros, [](THtmlData& s) { s.body.label.face = "Arial"; },
         arial},
        {"label emphasis", kBody + 554, hex("00000000"),
         [](THtmlData& s) { s.body.label.underline = true; }, hex("00000100")},
        {"label table colour, labels, rule", kBody + 560, hex("c0c0c0000101"),
         [](THtmlData& s) {
             s.body.labelTableColor = 0;
             // Both flags share a byte each after the four-byte label table colour, so the six
             // bytes all become zero.
             s.body.includeFieldLabels = s.body.separateWithRule = false;
         },
         hex("000000000000")},
        {"group header colour, style, size", kBody + 568, hex("000000000000"),
         [](THtmlData& s) { s.body.groupHeader.color = 0x10, s.body.groupHeader.style = 6; },
         hex("100000000600")},
        {"group header face", kBody + 574, zeros,
         [](THtmlData& s) { s.body.groupHeader.face = "Arial"; }, arial},
        {"group header emphasis", kBody + 830, hex("00000000"),
         [](THtmlData& s) { s.body.groupHeader.italic = true; }, hex("00010000")},
        {"individual, group header shown, alternate rows", kBody + 834, hex("000000"),
         [](THtmlData& s) {
             // Three one-byte flags close the body block at kBody + 836, which leaves kBody + 837
             // as padding before the main page at kBody + 840.
             s.body.individualAttributes = s.body.displayGroupHeader = true;
             s.body.alternateRowColors = true;
         },
         hex("010101")},

        {"prolog and title", kMainPage, hex("0100"),
         [](THtmlData& s) { s.mainPage.page.includeProlog = false, s.mainPage.page.title = "Hi"; },
         hex("00024869")},
        {"background picture", kMainPage + 257, hex("0000"),
         [](THtmlData& s) { s.mainPage.page.backgroundPicture = "b"; }, hex("0162")},
        {"page colours", kMainPage + 516, hex("c0c0c0000000ff0080008000ff000000"),
         [](THtmlData& s) {
             TPageBlock& p = s.mainPage.page;
             p.backgroundColor = p.linkColor = p.visitedLinkColor = p.activeLinkColor = 1;
         },
         hex("01000000010000000100000001000000")},
        {"embedding, margins, menu", kMainPage + 532, hex("00000000000000000000000000000000"),
         [](THtmlData& s) {
             TPageBlock& p = s.mainPage.page;
             // Each value takes four bytes here: a left margin of 120 becomes 78 00 00 00, and
             // menu Both becomes 03 00 00 00.
             p.embedInTable = true, p.leftMargin = 120, p.topMargin = 2;
             p.menu = TPageMenu::Both;
         },
         hex("01000000780000000200000003000000")},
        {"margin colours and their use", kMainPage + 548, hex("c0c0c000c0c0c0000000"),
         [](THtmlData& s) {
             TPageBlock& p = s.mainPage.page;
             p.leftMarginColor = 0, p.topMarginColor = 0xFF;
             // Each margin colour takes four bytes and each use flag one: 0xFF appears as ff 00 00
             // 00, and the two flags as 01 01.
             p.useLeftMarginColor = p.useTopMarginColor = true;
         },
         hex("00000000ff0000000101")},
        {"group index columns, style, size, face", kMainPage + kGroupIndex, hex("00000000"),
         [](THtmlData& s) {
             TGroupIndexBlock& g = s.mainPage.groupIndex;
             // Columns, style and size take a byte each here, so 99 is written as 63.
             g.columns = 99, g.style = 1, g.size = 2, g.face = "A";
         },
         hex("63010201")},
        {"group index emphasis, transparency, colour", kMainPage + kGroupIndex + 259,
         hex("00000001"
             "00"
             "c0c0c000"),
         [](THtmlData& s) {
             TGroupIndexBlock& g = s.mainPage.groupIndex;
             g.bold = g.italic = g.centered = true, g.transparentTable = false;
             // tableColor 0x00FFFFFF is written as ff ff ff 00, after the four emphasis flags and
             // one byte for transparency.
             g.tableColor = 0x00FFFFFF;
         },
         hex("01010100"
             "00"
             "ffffff00")},
        {"include flags", kMainPage + kIncludeFlags, hex("01010101"),
         [](THtmlData& s) { s.mainPage.includeHeader = s.mainPage.includeFooter = false; },
         hex("01000100")},
        {"header source and file", kMainPage + kHeader, hex("0000"),
         [](THtmlData& s) {
             s.mainPage.header.source = THFSource::HtmlFile, s.mainPage.header.htmlFile = "h";
         },
         hex("010168")},
        {"header title", kMainPage + kHeader + 257, hex("00"),
         [](THtmlData& s) { s.mainPage.header.title = "T"; }, hex("0154")},
        {"header title attributes", kMainPage + kHeader + 516, hex("000000000200"),
         [](THtmlData& s) { s.mainPage.header.titleAttributes = TTextAttributes{}; },
         hex("000000000000")},
        {"header title emphasis, picture", kMainPage + kHeader + 778, hex("0000000000"),
         [](THtmlData& s) {
             // Bold is the first of the title's emphasis bytes, and the picture starts four bytes
             // later.
             s.mainPage.header.titleAttributes.bold = true, s.mainPage.header.picture = "p";
         },
         hex("0100000001")},
        {"header picture alignment", kMainPage + kHeader + 1038, hex("00"),
         [](THtmlData& s) { s.mainPage.header.pictureAlignment = TPictureAlignment::BelowTitle; },
         hex("03")},
        {"header text attributes", kMainPage + kHeader + 1040, hex("000000000000"),
         [](THtmlData& s) { s.mainPage.header.textAttributes.style = 4; }, hex("000000000400")},
        {"header text emphasis", kMainPage + kHeader + 1302, hex("00000000"),
         [](THtmlData& s) { s.mainPage.header.textAttributes.centered = true; }, hex("00000001")},
        {"footer title style", kMainPage + kFooter + 520, hex("02"),
         [](THtmlData& s) { s.mainPage.footer.titleAttributes.style = 5; }, hex("05")},
        {"level-2 background", kLevel2Page + 516, hex("c0c0c000"),
         [](THtmlData& s) { s.level2Page.page.backgroundColor = 0; }, hex("00000000")},
        {"level-3 title", kLevel3Page + 1, hex("00"),
         [](THtmlData& s) { s.level3Page.page.title = "3"; }, hex("0133")},

        {"field caption", kField, hex("0a4974656d204e616d653a00"),
         [](THtmlData& s) { s.fields[0].caption = "Cost"; }, hex("04436f737400")},
        {"field label", kField + 256, hex("0a4974656d204e616d653a00"),
         [](THtmlData& s) { s.fields[0].label = "Price"; }, hex("05507269636500")},
        {"field width", kField + 512, hex("00000000"),
         [](THtmlData& s) { s.fields[0].width = 300; }, hex("2c010000")},
        {"field label attributes", kField + 516, hex("000000000000"),
         [](THtmlData& s) { s.fields[0].labelAttributes.color = 0xFF0000; }, hex("0000ff000000")},
        {"field label face and emphasis", kField + 778, hex("00000000"),
         [](THtmlData& s) { s.fields[0].labelAttributes.italic = true; }, hex("00010000")},
        {"field data attributes", kField + 784, hex("000000000000"),
         [](THtmlData& s) { s.fields[0].dataAttributes.size = 2; }, hex("000000000002")},
        {"field data face", kField + 790, zeros,
         [](THtmlData& s) { s.fields[0].dataAttributes.face = "Arial"; }, arial},
        {"field data emphasis", kField + 1046, hex("00000000"),
         [](THtmlData& s) { s.fields[0].dataAttributes.bold = true; }, hex("01000000")},
        {"digits, total, table colours", kField + 1050, hex("0200c0c0c000c0c0c000"),
         [](THtmlData& s) {
             // digits and calculateTotal take a byte each (02 and 00 by default), then the two
             // four-byte colours: 1 and 2 become 01 00 00 00 and 02 00 00 00.
             s.fields[0].digits = 0, s.fields[0].calculateTotal = true;
             s.fields[0].labelTableColor = 1, s.fields[0].dataTableColor = 2;
         },
         hex("00010100000002000000")},
    };
}

} // namespace

// Each case is checked alone against the default bytes and by a reload, while everything collects
// all the changes for a final combined pass.
TEST_F(SetupFiles, EveryFieldAndDefaultLiesAtItsPlaceByteForByte) {
    const QByteArray defaults = saved(oneFieldSetup());
    // Every case below must also keep the file at this size.
    ASSERT_EQ(defaults.size(), kFileSize);
    // Byte 7 of the 8-byte header is the version that the loader checks; the damaged-file test
    // shows that 02 there is refused.
    EXPECT_EQ(defaults.left(12), hex("06"
                                     "4078392a335e"
                                     "01"
                                     "0600"
                                     "0600"));
    // For a set-up with one field, the byte just before the field block is 01.
    EXPECT_EQ(defaults.mid(kField - 1, 1), hex("01"));
    // After the field come a zero byte and three empty lists, each written as 01 00; the next test
    // fills them with linkFields, linkTargets and description.
    EXPECT_EQ(defaults.right(7), hex("00"
                                     "0100"
                                     "0100"
                                     "0100"));

    THtmlData everything = oneFieldSetup();
    for (const FieldCase& c : fieldCases()) {
        SCOPED_TRACE(c.name);
        // The default bytes are checked first, so a case whose offset has slipped fails here
        // before its change is tested.
        EXPECT_EQ(defaults.mid(c.offset, c.byDefault.size()).toHex(), c.byDefault.toHex());
        THtmlData setup = oneFieldSetup();
        c.change(setup);
        // The same change also goes into everything for the combined check after the loop.
        c.change(everything);
        const QByteArray bytes = saved(setup);
        ASSERT_EQ(bytes.size(), kFileSize);
        EXPECT_EQ(bytes.mid(c.offset, c.changed.size()).toHex(), c.changed.toHex());
        // Reading back must give an equal set-up, so the changed members survive the round trip.
        EXPECT_EQ(LoadCurrentSetup(settings()), setup);
    }

    // With every field changed at once, the padding is still zeros and all of it reads back.
    const QByteArray bytes = saved(everything);
    // Each of these bytes lies between two written values. For example, kBody + 270 follows the
    // data emphasis bytes at kBody + 266 to 269 and comes before the border at kBody + 272.
    for (const int padding :
         {kBody + 270, kBody + 558, kBody + 566, kBody + 837, kMainPage + 513, kMainPage + 558,
          kMainPage + kGroupIndex + 263, kMainPage + kHeader + 513, kMainPage + kHeader + 1039,
          kMainPage + kHeader + 1306, kField + 782})
        EXPECT_EQ(bytes.at(padding), '\0') << padding;
    EXPECT_EQ(LoadCurrentSetup(settings()), everything);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(SetupFiles, ListsAndTaggedStringsAreWrittenInTheStreamEncoding) {
    THtmlData setup = oneFieldSetup();
    // Unlike the fixed-width face slots in the body, the menu face is written as a tagged string,
    // so it starts with 06.
    setup.mainPage.verticalMenu.attributes = {0xFF, 1, 2, "Arial", true, false, true, false};
    setup.mainPage.verticalMenu.items = {{"Home", "Go!", "a.htm", "", false}};
    QByteArray bytes = saved(setup);
    // The 52 bytes from the start of the vertical menu cover its attributes and the one-item list.
    EXPECT_EQ(bytes.mid(kMainPage + kVerticalMenu, 52).toHex(), hex("ff000000"
                                                                    "01"
                                                                    "02"
                                                                    "0605417269616c"
                                                                    "01"
                                                                    "00"
                                                                    "01"
                                                                    "01"
                                                                    "0604486f6d65"
                                                                    "0603476f21"
                                                                    "0605612e68746d"
                                                                    "0600"
                                                                    "00"
                                                                    "00"
                                                                    "00000000"
                                                                    "00"
                                                                    "00"
                                                                    "0600"
                                                                    "000000"
                                                                    "0100")
                                                                    .toHex());

    setup.name = "Cars";
    setup.reportDirectory = "C:\\web";
    setup.mainPage.header.lines = QStringList{"Hi"};
    setup.mainPage.templateFile = "t.htm";
    setup.linkFields = QStringList{"Item Name:"};
    setup.linkTargets = QStringList{"Web"};
    setup.description = QStringList{"d1", "d2"};
    // The name now grows by 4 bytes and the directory by 6 over their empty 06 00 forms, which
    // moves every later block 10 bytes on.
    bytes = saved(setup);
    EXPECT_TRUE(bytes.startsWith(hex("064078392a335e01"
                                     "060443617273"
                                     "0606433a5c776562")));
    // This offset includes those 10 bytes. header.lines is written here as a list that holds Hi.
    EXPECT_EQ(bytes.mid(10 + kMainPage + kHeader + 1308, 6).toHex(), hex("0106024869"
                                                                         "00")
                                                                         .toHex());
    // The file ends with the field's data table colour and a zero byte, then linkFields,
    // linkTargets and description, each as 01, its tagged strings and 00.
    EXPECT_TRUE(bytes.endsWith(hex("c0c0c000"
                                   "00"
                                   "01"
                                   "060a4974656d204e616d653a"
                                   "00"
                                   "01"
                                   "0603576562"
                                   "00"
                                   "01"
                                   "06026431"
                                   "06026432"
                                   "00")));
    EXPECT_EQ(LoadCurrentSetup(settings()), setup);

    // The template file: the header, then the set-ups as one list.
    THtmlList templates{setup, oneFieldSetup()};
    // The second entry gets its own name so the two set-ups differ.
    templates[1].name = "Second";
    ASSERT_TRUE(SaveTemplates(settings(), templates));
    const QByteArray list = fileBytes(path(kTemplateFileName));
    // The template file has the same 8-byte header, then 01 opening the list, then each set-up in
    // the same form as the current-setup file.
    EXPECT_TRUE(list.startsWith(hex("064078392a335e01"
                                    "01"
                                    "060443617273")));
    // The last set-up's description is an empty list, and a final 00 closes the template list.
    EXPECT_TRUE(list.endsWith(hex("0100"
                                  "00")));
    EXPECT_EQ(LoadTemplates(settings()), templates);
    ASSERT_TRUE(SaveTemplates(settings(), {}));
    // An empty template list is just the header followed by 01 00.
    EXPECT_EQ(fileBytes(path(kTemplateFileName)), hex("064078392a335e01"
                                                      "0100"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(SetupFiles, ADamagedSetupGivesTheDefaultsSaysSoAndKeepsTheFile) {
    THtmlData setup = oneFieldSetup();
    setup.name = "Mine";
    setup.reportType = TReportType::TwoLevel;
    const QByteArray good = saved(setup);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    // Each case plants bytes made from a good file, and the reason in the message depends on how
    // the file is wrong.
    const QList<Case> cases = {
        {"cut short", good.left(good.size() / 2), "it is damaged or cut short"},
        {"wrong tag", QByteArray(good).replace(8, 1, hex("04")), "it is damaged or cut short"},
        {"another program's file", "@x9*3X\x01" + good.mid(8), "it is not an HTML settings file"},
        {"a later version", QByteArray(good).replace(7, 1, hex("02")),
         "its version 2 is not known"},
        {"three bytes", good.left(3), "it is damaged or cut short"},
    };
    const QString file = path(kCurrentSetupFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the kept copy first makes each case write .bad again; otherwise the name moves
        // on, as the end of the test shows.
        QFile::remove(file + ".bad");
        writeBytes(file, c.bytes);
        const int before = static_cast<int>(m_messages.shown().size());

        // Every failure falls back to the whole default set-up, never to partly read data.
        EXPECT_EQ(LoadCurrentSetup(settings()), THtmlData());

        ASSERT_EQ(m_messages.shown().size(), before + 1);
        const platform::Message& message = m_messages.shown().last();
        EXPECT_EQ(message.kind, platform::MessageKind::Warning);
        EXPECT_EQ(message.text, "The HTML report settings in " + file +
                                    " were not loaded because " + c.reason +
                                    "; the default settings are used. The damaged file was "
                                    "kept as " +
                                    file + ".bad.");
        EXPECT_EQ(fileBytes(file + ".bad"), c.bytes);
        // The damaged file itself stays in place and is not overwritten with defaults.
        EXPECT_EQ(fileBytes(file), c.bytes);
    }
    // A second damaged file does not replace the first one kept.
    writeBytes(file, "junk");
    // With .bad still kept from the last case, this copy goes to .bad2.
    LoadCurrentSetup(settings());
    EXPECT_EQ(fileBytes(file + ".bad2"), "junk");

    // A missing file is the normal first start: defaults, not a word.
    QFile::remove(file);
    // A missing file must not add a message, for either loader.
    const auto shown = m_messages.shown().size();
    EXPECT_EQ(LoadCurrentSetup(settings()), THtmlData());
    EXPECT_EQ(LoadTemplates(settings()), THtmlList());
    EXPECT_EQ(m_messages.shown().size(), shown);
}

TEST_F(SetupFiles, ADamagedTemplateFileKeepsTheTemplatesBeforeTheDamage) {
    THtmlList templates{oneFieldSetup(), oneFieldSetup()};
    templates[0].name = "First";
    templates[1].name = "Second";
    ASSERT_TRUE(SaveTemplates(settings(), templates));
    const QString file = path(kTemplateFileName);
    const QByteArray whole = fileBytes(file);
    // Cutting 100 bytes from the end damages only the second template, so the first still loads
    // and the message reports how many came through.
    writeBytes(file, whole.left(whole.size() - 100));

    EXPECT_EQ(LoadTemplates(settings()), THtmlList{templates[0]});
    EXPECT_EQ(m_messages.texts(),
              QStringList{"The HTML report templates in " + file +
                          " could not all be loaded because it is damaged or cut short; only "
                          "those before the damage (1) were loaded. The damaged file was kept "
                          "as " +
                          file + ".bad."});

    // Saving into a directory that does not exist fails and says so, naming the full path of the
    // file.
    EXPECT_FALSE(SaveTemplates(settings() + "/missing", templates));
    EXPECT_EQ(m_messages.texts().last(), "The HTML report settings could not be saved to " +
                                             settings() + "/missing/htmls1.dat.");
}

// A field is kept when its caption matches one of the captions given, ignoring letter case (cost:
// against Cost:). Colour: loses both its field and its link, and the Cost: link, whose target
// Gone: is not among the captions, is dropped as well. Since something was dropped, both grouping
// levels return to 0 and the call returns true.
TEST(HtmlSetup, FieldsAndLinksOfCaptionsNoLongerThereAreDroppedWithTheGrouping) {
    THtmlData setup;
    setup.fields = {TDataField("Item Name:"), TDataField("Colour:"), TDataField("cost:")};
    setup.linkFields = QStringList{"Item Name:", "Colour:", "Cost:"};
    setup.linkTargets = QStringList{"Web:", "Web:", "Gone:"};
    setup.groupBy1 = 2;
    setup.groupBy2 = 1;
    const QStringList captions{"Item Name:", "Cost:", "Web:"};

    EXPECT_TRUE(dropMissingFields(setup, captions));
    EXPECT_EQ(setup.fields, (QList<TDataField>{TDataField("Item Name:"), TDataField("cost:")}));
    EXPECT_EQ(setup.linkFields, QStringList{"Item Name:"});
    EXPECT_EQ(setup.linkTargets, QStringList{"Web:"});
    EXPECT_EQ(setup.groupBy1, 0);
    EXPECT_EQ(setup.groupBy2, 0);

    setup.groupBy1 = 1;
    // When nothing is dropped, the call returns false and leaves the grouping alone.
    EXPECT_FALSE(dropMissingFields(setup, captions));
    EXPECT_EQ(setup.groupBy1, 1);
}
