/*
 * Checks the header layout model and the header bar built on it. HeaderSections keeps an ordered
 * list of sections, each with a caption, a pixel width, the index of its field in the caption list
 * and a percentage share of the header width. The tests drive its insert, resize, drag, drop and
 * remove rules, its save and load to a file, and the default layout it falls back on. TVelkaHeader
 * adds named templates kept as files in a settings directory, and a context menu whose insert and
 * remove submenus follow which fields already have a section.
 */
#include "HeaderBar.h"

#include "CaptionPrompt.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "SettingsStream.h"
#include "TempDir.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Field captions in field order; a caption's position here is its field index.
const QStringList kCaptions{"Item Name", "Producer", "Category", "Notes"};

// Renders each section as "caption:width" so a whole layout compares as one list.
QStringList captionsOf(const HeaderSections& header) {
    QStringList captions;
    for (const auto& section : header.sections())
        captions << QString("%1:%2").arg(section.caption).arg(section.width);
    return captions;
}

// The field index comes from the caption's place in kCaptions, and an unknown caption gets -1.
HeaderSections headerWith(const QList<std::pair<QString, int>>& sections, int width) {
    HeaderSections header(kCaptions);
    QList<HeaderSections::Section> list;
    for (const auto& [caption, sectionWidth] : sections)
        list.append({caption, sectionWidth, static_cast<int>(kCaptions.indexOf(caption))});
    header.setSections(list);
    header.setHeaderWidth(width);
    return header;
}

QString pathIn(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir.path() / name).string());
}

} // namespace

TEST(HeaderSections, SharesRoundHalvesToTheEvenNeighbour) {
    struct Case {
        int width, headerWidth, share;
    };
    // The share is width * 100 / headerWidth rounded half to even: 5/200 is 2.5 and goes to 2,
    // 7/200 is 3.5 and goes to 4, and 200/300 is 66.7 and goes to 67. A zero header width gives 0,
    // and -10/100 gives -10.
    const Case cases[] = {
        {50, 200, 25}, {1, 200, 0}, {3, 200, 2}, // 0.5 goes to 0, 1.5 to 2
        {5, 200, 2},   {7, 200, 4}, {100, 300, 33}, {200, 300, 67}, {50, 0, 0}, {-10, 100, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderSections::share(c.width, c.headerWidth), c.share)
            << c.width << "/" << c.headerWidth;
}

TEST(HeaderSections, InsertTakesTheRoomLeftOrHalfOfAnEarlierSection) {
    // 300 - 100 leaves 200 pixels, all of which go to the new section, whose share is 200/300
    // rounded to 67.
    HeaderSections roomy = headerWith({{"Item Name", 100}}, 300);
    ASSERT_TRUE(roomy.insertField(2));
    EXPECT_EQ(captionsOf(roomy), (QStringList{"Item Name:100", "Category:200"}));
    EXPECT_EQ(roomy.sections().at(1).fieldIndex, 2);
    EXPECT_EQ(roomy.sections().at(1).share, 67);

    // No room: the nearest earlier section of at least 20 pixels gives up half its width.
    HeaderSections full = headerWith({{"Item Name", 150}, {"Producer", 15}}, 160);
    ASSERT_TRUE(full.insertField(3));
    EXPECT_EQ(captionsOf(full), (QStringList{"Item Name:75", "Producer:10", "Notes:75"}));

    // A last section of negative width refuses a new one.
    HeaderSections broken = headerWith({{"Item Name", 150}, {"Producer", -5}}, 160);
    EXPECT_FALSE(broken.insertField(3));
    EXPECT_EQ(broken.count(), 2);
}

TEST(HeaderSections, ResizingDraggingAndRemoving) {
    HeaderSections header =
        headerWith({{"Item Name", 2}, {"Producer", 100}, {"Category", 50}}, 200);
    // Category widens from 50 to 60, and its share becomes 60/200 = 30.
    header.resizeSection(2, 60);
    EXPECT_EQ(captionsOf(header), (QStringList{"Item Name:4", "Producer:100", "Category:60"}));
    EXPECT_EQ(header.sections().at(2).share, 30);

    // Dragging needs a press well inside a section.
    EXPECT_EQ(header.dragSectionAt(50), 1);
    EXPECT_EQ(header.dragSectionAt(102), -1);
    EXPECT_EQ(header.boundaryAt(105, 3), 1);
    header.dropSection(2, 10); // onto Producer, whose right edge is past 10
    EXPECT_EQ(captionsOf(header), (QStringList{"Item Name:4", "Category:60", "Producer:100"}));
    header.dropSection(0, 500); // past every section: to the end
    EXPECT_EQ(header.sections().last().caption, "Item Name");

    header.removeField("Category");
    header.removeField("Item Name");
    EXPECT_EQ(captionsOf(header), QStringList{"Producer:100"});
    EXPECT_EQ(header.dragSectionAt(50), -1); // a single section does not move
}

TEST(HeaderSections, FileRoundTripAndDamagedFiles) {
    TempDir dir;
    HeaderSections written = headerWith({{"Category", 80}, {"Item Name", 120}}, 400);
    ASSERT_TRUE(written.saveTo(pathIn(dir, "header.dat")));

    // The reading header's captions differ only in letter case. Loading still matches the stored
    // sections to fields 2 and 0 and recomputes 120/400 = 30; applyCaptions then puts in the
    // current caption.
    QStringList renamed = kCaptions;
    renamed[2] = "CATEGORY"; // matched without regard to letter case
    HeaderSections read(renamed);
    read.setHeaderWidth(400);
    EXPECT_TRUE(read.loadFrom(pathIn(dir, "header.dat")));
    EXPECT_EQ(captionsOf(read), (QStringList{"Category:80", "Item Name:120"}));
    EXPECT_EQ(read.sections().at(0).fieldIndex, 2);
    EXPECT_EQ(read.sections().at(1).share, 30);
    read.applyCaptions();
    EXPECT_EQ(read.sections().at(0).caption, "CATEGORY");

    const QByteArray whole = *readWholeFile(pathIn(dir, "header.dat"));
    StreamWriter emptyList;
    emptyList.BeginList();
    emptyList.EndList();
    // A truncated file, a valid but empty list, and bytes that are no stream at all each leave the
    // default two-section layout.
    const QList<QByteArray> damaged{whole.left(whole.size() - 3), emptyList.bytes(), "junk"};
    for (const QByteArray& bytes : damaged) {
        ASSERT_TRUE(writeWholeFile(pathIn(dir, "bad.dat"), bytes));
        HeaderSections fallback(kCaptions);
        fallback.loadFrom(pathIn(dir, "bad.dat"));
        EXPECT_EQ(captionsOf(fallback), (QStringList{"Item Name:50", "Producer:100"}))
            << bytes.size();
    }
    // A missing file returns false and keeps the default two sections.
    HeaderSections missing(kCaptions);
    EXPECT_FALSE(missing.loadFrom(pathIn(dir, "none.dat")));
    EXPECT_EQ(missing.count(), 2);
}

TEST(HeaderBar, TemplatesSaveLoadAndDelete) {
    TempDir dir;
    ScriptedMessages messages;
    CaptionPrompt prompt;
    const QString settings = QString::fromStdString(dir.path().string());
    TVelkaHeader header(kCaptions);
    header.resize(300, 20);
    header.setSettingsDirectory(settings);
    header.sections().setSections({{"Category", 90, 2}});

    // The first save as "wide" succeeds after one prompt. The same name again is refused with a
    // message, and an empty answer adds no message.
    prompt.answerNext("wide");
    header.SaveAsTemplate();
    EXPECT_EQ(prompt.titles(), QStringList{"Save Header As Template"});
    prompt.answerNext("wide");
    header.SaveAsTemplate();
    EXPECT_EQ(messages.texts(), QStringList{"Duplicate name - Template Not Saved!"});
    prompt.answerNext("");
    header.SaveAsTemplate(); // an empty name does nothing

    header.sections().setSections({{"Producer", 40, 1}});
    int changes = 0;
    QObject::connect(&header, &TVelkaHeader::columnsChanged, [&changes] { ++changes; });
    // Loading replaces the current sections with the saved layout and emits columnsChanged once.
    header.LoadFromTemplate("wide");
    EXPECT_EQ(captionsOf(header.sections()), QStringList{"Category:90"});
    EXPECT_EQ(changes, 1);

    // The list survives: a new header finds the template; a broken template file keeps the
    // header as it was.
    TVelkaHeader again(kCaptions);
    again.setSettingsDirectory(settings);
    QMenu* menu = again.headerMenu();
    QStringList loadable;
    for (QAction* action : menu->actions())
        if (action->text() == "&Load From Template")
            for (QAction* item : action->menu()->actions())
                loadable << item->text();
    EXPECT_EQ(loadable, QStringList{"wide"});
    // The template named "wide" is stored in tml1.hdr. Overwriting that file with junk makes the
    // next load fail and leaves the sections untouched.
    ASSERT_TRUE(writeWholeFile(settings + "/tml1.hdr", "junk"));
    again.sections().setSections({{"Producer", 40, 1}});
    again.LoadFromTemplate("wide");
    EXPECT_EQ(captionsOf(again.sections()), QStringList{"Producer:40"});
    EXPECT_EQ(messages.texts().last(), "Error Loading Template.");

    // Deleting removes the file, so a fresh header can no longer load that name.
    again.DeleteTemplate("wide");
    EXPECT_FALSE(QFile::exists(settings + "/tml1.hdr"));
    TVelkaHeader third(kCaptions);
    third.setSettingsDirectory(settings);
    third.LoadFromTemplate("wide");
    EXPECT_EQ(messages.texts().last(), "Error Loading Template.");
}

TEST(HeaderBar, MenuOffersFieldsByWhetherTheyHaveASection) {
    TVelkaHeader header(kCaptions);
    // Notes is not listable, so Insert offers only listable fields without a section, here just
    // Producer. Remove lists every section, and it is disabled, though still filled, once a single
    // section remains.
    header.setListableFields({true, true, true, false}); // Notes is a memo
    header.sections().setSections({{"Item Name", 50, 0}, {"Category", 50, 2}});
    const auto itemsOf = [&header](const QString& title) {
        QStringList items;
        for (QAction* action : header.headerMenu()->actions())
            if (action->text() == title) {
                items << (action->isEnabled() ? "enabled" : "disabled");
                for (QAction* item : action->menu()->actions())
                    items << item->text();
            }
        return items;
    };
    EXPECT_EQ(itemsOf("&Insert New Field"), (QStringList{"enabled", "Producer"}));
    EXPECT_EQ(itemsOf("&Remove Field"), (QStringList{"enabled", "Item Name", "Category"}));
    header.RemoveField("Item Name");
    EXPECT_EQ(itemsOf("&Remove Field"), (QStringList{"disabled", "Category"}));
}
