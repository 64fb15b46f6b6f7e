/*
 * Unit tests for the menu-editing model and for the style and tag helpers, run without generating
 * a page. The MenuEditing fixture fills a page with a three-item horizontal menu and a one-item
 * vertical menu, then binds a MenuEditModel to that page. Each test drives the model as a dialog
 * would, passing in the item its controls currently show. It then checks both the model's view and
 * the page data the model writes back into. The remaining tests check that heading and font size
 * exclude each other, and what each tag-menu entry inserts around a selection.
 */
#include "PageAttributesModel.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

using namespace html;

namespace {

// Builds a menu item with only text and link set, leaving every other field at its default.
THtmlMenuItem item(const QString& text, const QString& link = {}) {
    THtmlMenuItem made;
    made.text = text;
    made.link = link;
    return made;
}

class MenuEditing : public ::testing::Test {
protected:
    // m_menus is built from m_page, which works because m_page is declared first. The menus are
    // filled afterwards and the horizontal one shown, so the model starts on item 0.
    MenuEditing() : m_menus(m_page) {
        m_page.horizontalMenu.items << item("Home", "index.htm") << item("Shop") << item("Help");
        m_page.verticalMenu.items << item("Rooms");
        m_menus.showMenu(MenuKind::Horizontal);
    }
    // Reads texts straight from the page data rather than through the model, so the tests see what
    // was actually written back.
    QStringList horizontalTexts() const {
        QStringList texts;
        for (const THtmlMenuItem& each : m_page.horizontalMenu.items)
            texts << each.text;
        return texts;
    }

    TPageData m_page;
    MenuEditModel m_menus;
};

// chooseItem stores the controls of the item being left into that item before moving. Index 0
// takes the new text and display flag, and keeps the link the edit did not touch.
TEST_F(MenuEditing, EditsOfAnItemAreKeptWhenAnotherIsChosen) {
    EXPECT_EQ(m_menus.current(), 0);
    THtmlMenuItem edited = m_menus.currentItem();
    edited.text = "Start";
    edited.hint = "Back to the start";
    edited.displayText = false;
    m_menus.chooseItem(1, edited);
    EXPECT_EQ(m_menus.current(), 1);
    EXPECT_EQ(m_menus.itemTexts(), (QStringList{"Start", "Shop", "Help"}));
    EXPECT_EQ(m_page.horizontalMenu.items[0].link, "index.htm");
    EXPECT_FALSE(m_page.horizontalMenu.items[0].displayText);
    EXPECT_EQ(m_menus.currentItem().text, "Shop");
}

// Choosing Help stores it unchanged. addItem then writes the shown "Help!" over index 2 and
// appends "Menu Item" at index 3, which becomes current. Two moveUp calls carry it from 3 to 1.
// moveDown first stores "Contact" over the current item at 1, then swaps it with Shop, leaving it
// at 2.
TEST_F(MenuEditing, AddDeleteAndMove) {
    m_menus.chooseItem(2, m_menus.currentItem());
    m_menus.addItem(item("Help!")); // the shown controls of Help go in first
    EXPECT_EQ(horizontalTexts(), (QStringList{"Home", "Shop", "Help!", "Menu Item"}));
    EXPECT_EQ(m_menus.current(), 3);
    EXPECT_TRUE(m_menus.currentItem().displayText);

    m_menus.moveUp(m_menus.currentItem());
    m_menus.moveUp(m_menus.currentItem());
    EXPECT_EQ(horizontalTexts(), (QStringList{"Home", "Menu Item", "Shop", "Help!"}));
    EXPECT_EQ(m_menus.current(), 1);
    m_menus.moveDown(item("Contact"));
    EXPECT_EQ(horizontalTexts(), (QStringList{"Home", "Shop", "Contact", "Help!"}));
    EXPECT_EQ(m_menus.current(), 2);

    // After deleting the item at 2, the model is expected on index 0. Three more deletes empty the
    // list, leaving current at -1 and currentItem a default item.
    m_menus.deleteItem();
    EXPECT_EQ(horizontalTexts(), (QStringList{"Home", "Shop", "Help!"}));
    EXPECT_EQ(m_menus.current(), 0);
    for (int i = 0; i < 3; ++i)
        m_menus.deleteItem();
    EXPECT_EQ(m_menus.current(), -1);
    EXPECT_EQ(m_menus.currentItem(), THtmlMenuItem());
    m_menus.deleteItem(); // nothing left: nothing happens
    EXPECT_TRUE(m_page.horizontalMenu.items.isEmpty());
}

// switchMenu writes the attributes and the shown item into the menu being left, then shows the
// other menu with its first item current. The vertical menu's own attributes are not touched.
TEST_F(MenuEditing, SwitchingMenusStoresWhatTheFirstShowed) {
    TTextAttributes attributes;
    attributes.color = 0x0000ff;
    attributes.bold = true;
    m_menus.switchMenu(MenuKind::Vertical, attributes, item("Welcome", "index.htm"));
    EXPECT_EQ(m_page.horizontalMenu.attributes, attributes);
    EXPECT_EQ(m_page.horizontalMenu.items[0].text, "Welcome");
    EXPECT_EQ(m_menus.shownMenu(), MenuKind::Vertical);
    EXPECT_EQ(m_menus.itemTexts(), QStringList{"Rooms"});
    EXPECT_EQ(m_menus.current(), 0);
    EXPECT_EQ(m_page.verticalMenu.attributes, TTextAttributes());
}

// A non-zero choice of one clears the other, and a zero choice leaves it as it was. For example,
// sizeAfterStyleChosen(2, 5) is 0 but sizeAfterStyleChosen(0, 5) is 5.
TEST(TextStyles, AHeadingAndAFontSizeExcludeEachOther) {
    EXPECT_EQ(sizeAfterStyleChosen(2, 5), 0);
    EXPECT_EQ(sizeAfterStyleChosen(0, 5), 5);
    EXPECT_EQ(styleAfterSizeChosen(7, 3), 0);
    EXPECT_EQ(styleAfterSizeChosen(0, 3), 3);
}

// The menu entry named `text` under the group `group` ("" for the loose entries).
HtmlTag tagOf(const QString& group, const QString& text) {
    for (const HtmlTagGroup& each : htmlTagMenu())
        if (each.text == group)
            for (const HtmlTagItem& entry : each.items)
                if (entry.text == text)
                    return entry.tag;
    // A missing entry is recorded as a failure and a default tag is returned, so the case loop
    // goes on with the other entries.
    ADD_FAILURE() << "no entry " << text.toStdString();
    return {};
}

// Paired tags wrap a selection, as Bold on "word" gives <B>word</B>. End and single tags go before
// it, and an empty selection gives only the opening tag. Hyperlink writes its closing tag even
// then, and Picture puts the selection into SRC.
TEST(HtmlTags, WhatEachEntryInserts) {
    struct Case {
        const char* group;
        const char* entry;
        const char* selection;
        const char* inserted;
    };
    const QList<Case> cases = {
        {"Text Attributes", "Bold", "word", "<B>word</B>"},
        {"Text Attributes", "Bold", "", "<B>"},
        {"Text Attributes", "End Blink", "word", "</BLINK>word"},
        {"Heading Styles", "Heading 6", "Title", "<H6>Title</H6>"},
        {"Heading Styles", "End Heading 2", "", "</H2>"},
        {"Definition Lists", "Begin List", "", "<DL>"},
        {"Definition Lists", "Definition Data", "", "<DD>"},
        {"Ordered Lists", "Begin List", "a", "<OL>a</OL>"},
        {"Ordered Lists", "List Item", "", "<LI>"},
        {"Font Size", "Normal", "", "<FONT SIZE=BASELINE>"},
        {"Font Size", "Size 7 (Largest)", "", "<FONT SIZE=7>"},
        {"Font Size", "Size 1 (Smallest)", "", "<FONT SIZE=1>"},
        {"", "New Line", "word", "<BR>word"},
        {"", "Horizontal Rule", "", "<HR>"},
        {"", "Picture", "logo.gif", "<IMG SRC=\"logo.gif\">"},
        {"", "Picture", "", "<IMG SRC=\"\">"},
        {"", "Hyperlink", "word", "<A HREF=\"http://www.\">word</A>"},
        {"", "Hyperlink", "", "<A HREF=\"http://www.\"></A>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagInsertion(tagOf(c.group, c.entry), c.selection), c.inserted)
            << c.group << " / " << c.entry;
}

} // namespace
