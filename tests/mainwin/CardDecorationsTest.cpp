/*
 * Checks CardDecorations on two card pages of field editors. It covers the font command re-laying
 * the rows, editors stretching with their page, colour commands offering roles by editor kind,
 * amount sign colours on a locked card, and the caption label's popup menu. The fixture resets the
 * global directories, options and captions so tests do not share state. It then places each
 * caption label and editor with the same tag, which lets FieldModel::discover pair them.
 * decorate() wires hooks that only count how often captions, colours and fonts are applied.
 */
#include "CardDecorations.h"

#include "CaptionPrompt.h"
#include "CardArranger.h"
#include "Directories.h"
#include "FieldAppearance.h"
#include "FieldLists.h"
#include "FieldModel.h"
#include "Options.h"
#include "ScriptedMessages.h"
#include "StandardEditors.h"
#include "TempDir.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_Lookup.h"
#include "_calced.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two card pages as a product lays them out: rows of single-line fields, one row of two
// amounts, and a memo on a page of its own.
class CardDecorationsTest : public ::testing::Test {
protected:
    CardDecorationsTest() {
        // Global settings are reset for each test because every fixture writes to the same
        // process-wide objects.
        directories().settingsDirectory = QString::fromStdString(m_settings.path().string());
        generalOptions() = GeneralOptions();
        fieldCaptions().clear();
        // The pages are children of m_window, which owns and deletes them.
        for (QWidget*& page : m_pages) {
            page = new QWidget(&m_window);
            page->resize(340, 300);
        }
        // Tags 1 to 6 number the fields in caption order. The memo sits alone on page 1 and fills
        // most of it.
        m_name = place<TEdit>(0, 1, "Name:", QRect(112, 8, 220, 24));
        m_kind = place<TLookup>(0, 2, "Kind:", QRect(112, 38, 220, 24));
        m_cost = place<TCurrencyEdit>(0, 3, "Cost:", QRect(112, 68, 90, 24));
        m_total = place<TCalcEdit>(0, 4, "Total:", QRect(242, 68, 90, 24));
        m_date = place<TDateEdit>(0, 5, "Bought:", QRect(112, 98, 220, 24));
        m_notes = place<TMemo>(1, 6, "Notes:", QRect(112, 8, 220, 284));
        m_fields.discover({m_pages.begin(), m_pages.end()});
    }

    template <typename Editor>
    Editor* place(int page, int tag, const QString& caption, const QRect& geometry) {
        auto* label = new QLabel(caption, m_pages[page]);
        label->setGeometry(geometry.x() - 108, geometry.y(), 100, 24);
        auto* editor = new Editor(m_pages[page]);
        editor->setGeometry(geometry);
        FieldModel::setTag(label, tag);
        FieldModel::setTag(editor, tag);
        return editor;
    }

    std::unique_ptr<CardDecorations> decorate() {
        CardDecorations::Hooks hooks;
        hooks.applyCaptions = [this] { ++m_captionsApplied; };
        hooks.applyColors = [this] { ++m_colorsApplied; };
        hooks.fontsApplied = [this] { ++m_fontsApplied; };
        // Lists are never edited here, so that hook does nothing.
        hooks.editList = [](QWidget*) {};
        return std::make_unique<CardDecorations>(
            m_fields, QList<QWidget*>(m_pages.begin(), m_pages.end()), m_colors, hooks, &m_window);
    }

    TempDir m_settings;
    ScriptedMessages m_messages;
    QWidget m_window;
    std::array<QWidget*, 2> m_pages{};
    FieldModel m_fields;
    ColorScheme m_colors;
    TEdit* m_name = nullptr;
    TLookup* m_kind = nullptr;
    TCurrencyEdit* m_cost = nullptr;
    TCalcEdit* m_total = nullptr;
    TDateEdit* m_date = nullptr;
    TMemo* m_notes = nullptr;
    int m_captionsApplied = 0;
    int m_colorsApplied = 0;
    int m_fontsApplied = 0;
};

} // namespace

TEST_F(CardDecorationsTest, ALargerSingleLineFontRelaysThePagesKeepingTheGaps) {
    auto decorations = decorate();
    EXPECT_EQ(m_name->font(), FieldAppearance::fontOf(FontRecord{}));
    // With QRect's inclusive bottom, Name ends at 31 and Kind starts at 38, a gap of 7 that must
    // survive the re-layout.
    const int gap = m_kind->geometry().top() - m_name->geometry().bottom();
    const int fontsApplied = m_fontsApplied;

    FontRecord larger{"Arial", FontRecord::Bold, 24};
    // The chooser first checks it is offered the current single-line font, the default record. It
    // then answers bold 24-point.
    decorations->setFontChooser([&](const QFont& initial) -> std::optional<QFont> {
        EXPECT_EQ(FieldAppearance::recordOf(initial), FontRecord{});
        return FieldAppearance::fontOf(larger);
    });
    decorations->fieldFontCommand(m_date);

    // Only font slot 1 changes. Slot 2 stays at the default, and the memo keeps its default font.
    EXPECT_EQ(generalOptions().fonts[1], larger);
    EXPECT_EQ(generalOptions().fonts[2], FontRecord{});
    EXPECT_EQ(m_fontsApplied, fontsApplied + 1);
    const int height = m_name->height();
    EXPECT_GE(height, QFontMetrics(FieldAppearance::fontOf(larger)).height());
    // Every single-line editor takes the same new height.
    for (QWidget* editor : {static_cast<QWidget*>(m_kind), static_cast<QWidget*>(m_cost),
                            static_cast<QWidget*>(m_total), static_cast<QWidget*>(m_date)})
        EXPECT_EQ(editor->height(), height);
    EXPECT_EQ(m_kind->geometry().top() - m_name->geometry().bottom(), gap);
    EXPECT_EQ(m_cost->geometry().top() - m_kind->geometry().bottom(), gap);
    // Cost and Total share a row, so they stay level.
    EXPECT_EQ(m_total->geometry().top(), m_cost->geometry().top());
    EXPECT_EQ(m_date->geometry().top() - m_cost->geometry().bottom(), gap);
    // The 24 px label is centred on its editor: a 30 px editor would put it 3 px lower.
    EXPECT_EQ(m_fields.field(1).label->y(), m_kind->y() + (height - 24) / 2);
    EXPECT_EQ(m_notes->font(), FieldAppearance::fontOf(FontRecord{}));
}

TEST_F(CardDecorationsTest, TheEditorsFollowTheirPagesSize) {
    auto decorations = decorate();
    const QRect cost = m_cost->geometry();
    const QRect total = m_total->geometry();
    // Shown so the resizes below reach the pages as resize events.
    m_window.show();
    m_pages[0]->resize(400, 300);
    m_pages[1]->resize(400, 400);
    // Page 0 grows 60 px wide, and the two amounts on one row share it. Cost widens by 30; Total
    // moves 30 and widens 30. The memo takes all of page 1's growth: 220 + 60 = 280 wide and 284 +
    // 100 = 384 high.
    EXPECT_EQ(m_cost->geometry(), cost.adjusted(0, 0, 30, 0));
    EXPECT_EQ(m_total->geometry(), total.adjusted(30, 0, 60, 0));
    EXPECT_EQ(m_notes->geometry(), QRect(112, 8, 280, 384));
}

TEST_F(CardDecorationsTest, ColourCommandsOfferTheRolesOfTheEditorsKind) {
    auto decorations = decorate();
    using R = ColorScheme;
    const struct {
        QWidget* editor;
        const char* title;
        R::Role first;
        int choices;
    } cases[] = {
        {m_name, "Single-Line Fields", R::TextFieldsText, 2},
        {m_kind, "Single-Line Fields", R::TextFieldsText, 2},
        {m_date, "Single-Line Fields", R::TextFieldsText, 2},
        {m_cost, "Currency Fields", R::CurrencyPositiveText, 3},
        {m_total, "Currency Fields", R::CurrencyPositiveText, 3},
        {m_notes, "Multi-Line Fields", R::MultiLineText, 2},
    };
    for (const auto& expected : cases) {
        const CardDecorations::ColorChoice choice =
            CardDecorations::colorChoiceFor(expected.editor);
        EXPECT_EQ(choice.title, expected.title);
        EXPECT_EQ(choice.first, expected.first) << expected.title;
        EXPECT_EQ(choice.choices.size(), expected.choices) << expected.title;
    }
    EXPECT_EQ(CardDecorations::labelColorChoice().first, R::CardLabelsText);

    bool confirmed = false;
    // The chooser always writes index 5 into the first role, but its answer decides the outcome.
    // An unconfirmed choice for Cost applies nothing, while a confirmed label choice keeps the
    // change and applies once.
    decorations->setColorChooser([&](ColorScheme& scheme, const CardDecorations::ColorChoice& c) {
        scheme.setIndex(c.first, 5);
        return confirmed;
    });
    decorations->fieldColorCommand(m_cost);
    EXPECT_EQ(m_colorsApplied, 0);
    confirmed = true;
    decorations->labelColorCommand();
    EXPECT_EQ(m_colorsApplied, 1);
    EXPECT_EQ(m_colors.index(R::CardLabelsText), 5);
}

TEST_F(CardDecorationsTest, AmountsTakeTheirSignColoursAndALockedCardTheDesktops) {
    auto decorations = decorate();
    using R = ColorScheme;
    m_colors.setIndex(R::CurrencyPositiveText, 10);
    m_colors.setIndex(R::CurrencyNegativeText, 8);
    m_colors.setIndex(R::CurrencyBackground, 3);
    m_colors.setIndex(R::TextFieldsBackground, 2);
    // Unlocked, the amounts take their sign colours. Cost's background comes from the text-field
    // role while Total's comes from the currency role, so the background follows the editor kind.
    decorations->applyColors(false);
    EXPECT_EQ(m_cost->colors().positive, R::paletteColor(10));
    EXPECT_EQ(m_cost->colors().negative, R::paletteColor(8));
    EXPECT_EQ(m_cost->colors().background, R::paletteColor(2));
    EXPECT_EQ(m_total->colors().background, R::paletteColor(3));

    // On a locked card both signs take the application's disabled text colour.
    decorations->applyColors(true);
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(m_cost->colors().positive, grey);
    EXPECT_EQ(m_total->colors().negative, grey);
}

TEST_F(CardDecorationsTest, ACaptionLabelOpensTheCaptionMenuWhoseTextCommandRenames) {
    auto decorations = decorate();
    // Making the decorations collects the captions from the labels in tag order.
    EXPECT_EQ(fieldCaptions(),
              (QStringList{"Name:", "Kind:", "Cost:", "Total:", "Bought:", "Notes:"}));
    QLabel* label = m_fields.field(1).label;
    EXPECT_EQ(label->toolTip(), "Click to Display Popup Menu");
    m_window.show();
    QTest::mouseClick(label, Qt::LeftButton);
    QMenu* menu = decorations->captionMenu();
    ASSERT_TRUE(menu->isVisible());
    // The menu opens 10 px right of and below the label's top-left corner.
    EXPECT_EQ(menu->pos(), label->mapToGlobal(QPoint(10, 10)));
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    // The empty texts are separators.
    EXPECT_EQ(items, (QStringList{"&Text...", "", "&Save As Template...", "&Load From Template...",
                                  "", "&Color..."}));

    // A local prompt replaces the global one for this test, so the first action, "&Text...",
    // renames field 1 starting from "Kind:".
    CaptionPrompt prompt;
    prompt.answerNext(QString("Sort:"));
    menu->actions().first()->trigger();
    EXPECT_EQ(prompt.initialTexts().last(), "Kind:");
    EXPECT_EQ(fieldCaptions().at(1), "Sort:");
    EXPECT_EQ(m_captionsApplied, 1);
}
