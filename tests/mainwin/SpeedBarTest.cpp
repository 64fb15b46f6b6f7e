/*
 * Checks the main window's button bars: first the pure width arithmetic of SpeedBarLayout and
 * PageBarLayout, then the widgets that apply it. The layout tests feed fixed widths and compare
 * exact positions. Their numbers fix the gaps (4 px between speed bar buttons, 2 px inside a
 * page-bar pair) and the width at which captions are dropped. The widget tests build a
 * CommandTestWindow, whose calls list and a ScriptedMessages instance record what clicks reached.
 * They resize and pump events so the bars lay themselves out again before each check. The
 * hot-button tests drive enter and leave events and the real pointer position by hand.
 */
#include "SpeedBar.h"

#include "BarLayouts.h"
#include "CommandTestWindow.h"
#include "Commands.h"
#include "HotButton.h"
#include "PageBar.h"
#include "ProductParameters.h"
#include "RecordSpeedBar.h"
#include "ScriptedMessages.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

// narrowAfter gets the previous state as its first argument, so the bar has hysteresis. With these
// pages it goes narrow once a page's last button reaches the edge: right edge 162 against a width
// of 162. It comes back only when the full widths plus gaps plus a trailing 4 px margin, 166, are
// strictly less than the width. Widths 163 to 166 therefore keep whichever state the bar was
// already in.
TEST(SpeedBarLayout, NarrowsWhenALastButtonReachesTheEdgeAndWidensOnlyWithRoomToSpare) {
    using SpeedBarLayout::Page;
    // Two pages: three buttons of 50 (right edge 4+50+4+50+4+50 = 162) and one of 60 (64).
    auto pages = [](int width) { return std::vector<Page>{{{50, 50, 50}, width}, {{60}, width}}; };
    EXPECT_FALSE(SpeedBarLayout::narrowAfter(false, pages(163), 24));
    // The test is "right edge >= width", so touching the edge already counts as not fitting.
    EXPECT_TRUE(SpeedBarLayout::narrowAfter(false, pages(162), 24)); // at the edge
    EXPECT_TRUE(SpeedBarLayout::narrowAfter(false, pages(100), 24));
    // Back only when 150 + 3 * 4 + 4 = 166 < width on every page.
    EXPECT_TRUE(SpeedBarLayout::narrowAfter(true, pages(165), 24));
    // 166 is not less than 166, so a narrow bar stays narrow; 167 is the first width that lets it
    // widen.
    EXPECT_TRUE(SpeedBarLayout::narrowAfter(true, pages(166), 24));
    EXPECT_FALSE(SpeedBarLayout::narrowAfter(true, pages(167), 24));
    // lefts starts at 4 and adds each width plus a 4 px gap: 4, then 4+50+4 = 58, then 58+24+4 =
    // 86. The last width never affects the result.
    EXPECT_EQ(SpeedBarLayout::lefts({50, 24, 30}), (std::vector<int>{4, 58, 86}));
}

TEST(PageBarLayout, PlacesTheButtonsFromBothEdgesAndDropsCaptionsWhenTight) {
    // Four buttons of 40 plus a site button of 30 and 12 px of margins and gaps need 202 px before
    // the captions must go.
    const std::array<int, 4> full{40, 40, 40, 40};
    // Room: 160 + 30 + 12 = 202.
    const PageBarLayout::Placement wide = PageBarLayout::place(300, full, 22, 30);
    EXPECT_FALSE(wide.narrow);
    // The pairs anchor to opposite edges with a 4 px margin and 2 px between the two buttons. On
    // the left that gives 4 and 4+40+2 = 46; on the right it gives 300-4-40 = 256 and 256-2-40 =
    // 214.
    EXPECT_EQ(wide.lefts, (std::array<int, 4>{4, 46, 214, 256}));
    // The site button is centred in the gap between PgUp's right edge, 46+40 = 86, and PgDn at
    // 214: 86 + (214-86-30)/2 = 135.
    EXPECT_EQ(wide.siteLeft, 86 + (214 - 86 - 30) / 2);
    // Exactly 202 still fits, so the boundary falls on the wide side.
    EXPECT_FALSE(PageBarLayout::place(202, full, 22, 30).narrow);
    const PageBarLayout::Placement tight = PageBarLayout::place(201, full, 22, 30);
    EXPECT_TRUE(tight.narrow);
    EXPECT_EQ(tight.widths, (std::array<int, 4>{22, 22, 22, 22}));
    // At 201 every button takes the 22 given as the third argument. The same anchoring then gives
    // 4 and 28 on the left, and 201-4-22 = 175 and 151 on the right.
    EXPECT_EQ(tight.lefts, (std::array<int, 4>{4, 28, 151, 175}));
}

TEST(PageBar, SquareButtonsGetTheirCaptionsBack) {
    QWidget bar;
    std::array<QAbstractButton*, 4> buttons{};
    for (auto& button : buttons)
        button = new QPushButton(&bar);
    auto* site = new QPushButton("Site", &bar);
    bar.resize(60, 30);
    layOutPageBar(&bar, buttons, site);
    EXPECT_TRUE(buttons[0]->text().isEmpty());
    EXPECT_EQ(buttons[0]->width(), buttons[0]->height());
    bar.resize(600, 30);
    layOutPageBar(&bar, buttons, site);
    QStringList captions;
    for (QAbstractButton* button : buttons)
        captions << button->text();
    EXPECT_EQ(captions, QStringList({"First", "PgUp", "PgDn", "Last"}));
    EXPECT_EQ(buttons[0]->x(), 4);
    // geometry().right() is the last pixel column, hence the +1. Last ends 4 px short of 600, and
    // PgDn ends 2 px before Last.
    EXPECT_EQ(buttons[3]->geometry().right() + 1, 600 - 4);
    EXPECT_EQ(buttons[2]->geometry().right() + 1, buttons[3]->x() - 2);
    // The site button sits in the middle between PgUp and PgDn.
    const int before = site->x() - (buttons[1]->geometry().right() + 1);
    const int after = buttons[2]->x() - (site->geometry().right() + 1);
    // Halving an odd gap with integers can leave one side a pixel wider, hence the tolerance of 1.
    EXPECT_LE(std::abs(before - after), 1);
}

namespace {

// Joins the pages' button lists in page order so one loop can check both pages.
QList<THotBtn*> allButtons(const SpeedBar& bar) {
    QList<THotBtn*> buttons;
    for (const QList<THotBtn*>& page : bar.pageButtons())
        buttons += page;
    return buttons;
}

} // namespace

TEST(SpeedBar, CarriesTheCommandsOnTwoPagesInOrder) {
    // Captures the message box text that the Summary click produces, read back through
    // messages.texts().
    ScriptedMessages messages;
    CommandTestWindow window;
    const SpeedBar& bar = *window.commands().speedBar();
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.tabText(0), "Standard");
    EXPECT_EQ(bar.tabText(1), "Advanced");
    QStringList captions[2];
    for (int page = 0; page < 2; ++page)
        for (THotBtn* button : bar.pageButtons()[page])
            captions[page] << button->text();
    EXPECT_EQ(captions[0], QStringList({"Find", "Replace", "Options", "Print", "Table", "HTML",
                                        "New", "Load", "Exit"}));
    EXPECT_EQ(captions[1], QStringList({"Export", "Import", "Password", "Maintenance", "Filter",
                                        "Sort", "Summary"}));
    EXPECT_EQ(bar.button(Command::Exit)->toolTip(), "Program Shutdown [Alt+F4]");

    // New reaches the window's handler and is recorded in window.calls. Summary adds nothing to
    // calls and only shows the message.
    bar.button(Command::New)->click();
    bar.button(Command::Summary)->click();
    EXPECT_EQ(window.calls, QStringList{"B_NewClick"});
    EXPECT_EQ(messages.texts(), QStringList{"Not available yet."});
    // The button follows the enabled state of its action; no call on the bar is needed.
    window.commands().actions().setEnabled(Command::New, false);
    EXPECT_FALSE(bar.button(Command::New)->isEnabled());
}

TEST(SpeedBar, TurnsEveryButtonOfBothPagesSquareWhenNarrowAndBackWhenWide) {
    CommandTestWindow window;
    window.resize(1000, 400);
    window.show();
    // Geometry is read only after the window is exposed and pending events have run, so the bar
    // has laid itself out at 1000 px.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const SpeedBar& bar = *window.commands().speedBar();
    ASSERT_FALSE(bar.isNarrow());
    // The full widths are kept to show later that the round trip restores them exactly, pixel for
    // pixel.
    QMap<THotBtn*, int> fullWidths;
    for (THotBtn* button : allButtons(bar)) {
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        fullWidths[button] = button->width();
    }

    // The Standard page's nine buttons no longer fit; the Advanced page's would.
    window.resize(420, 400);
    QApplication::processEvents();
    // Narrowness is one state for the whole bar. The Advanced page's seven buttons turn square
    // too, although they alone would fit at 420.
    EXPECT_TRUE(bar.isNarrow());
    for (THotBtn* button : allButtons(bar)) {
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(button->width(), button->height());
    }
    // Square buttons still follow SpeedBarLayout::lefts: they start at 4 with 4 px gaps.
    int expectedLeft = 4;
    for (THotBtn* button : bar.pageButtons()[1]) {
        EXPECT_EQ(button->x(), expectedLeft);
        expectedLeft += button->width() + 4;
    }

    window.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_FALSE(bar.isNarrow());
    for (THotBtn* button : allButtons(bar)) {
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_EQ(button->width(), fullWidths[button]);
    }
}

TEST(RecordSpeedBar, KeepsNavigationAndLabelsAtTheRightEdge) {
    CommandTestWindow window;
    RecordSpeedBar* bar = window.commands().createRecordSpeedBar();
    // The test owns the bar that createRecordSpeedBar returns, so the unique_ptr deletes it when
    // the test ends.
    std::unique_ptr<RecordSpeedBar> owner(bar);
    bar->show();
    for (int width : {300, 520}) {
        bar->resize(width, bar->height());
        QToolButton* previous = bar->button(Command::Previous);
        QToolButton* next = bar->button(Command::Next);
        // At both widths the right side is a chain laid out from the edge inward: the percent
        // label ends 2 px short of the width, and the position label, Next and Previous each end
        // where the next one starts.
        EXPECT_EQ(bar->percentLabel()->geometry().right() + 1, width - 2);
        EXPECT_EQ(bar->positionLabel()->geometry().right() + 1, bar->percentLabel()->x());
        EXPECT_EQ(next->geometry().right() + 1, bar->positionLabel()->x());
        EXPECT_EQ(previous->geometry().right() + 1, next->x());
        // Record commands that do not fit wait for room instead of covering Previous.
        int shown = 0;
        // Each shown record command must end no further right than Previous's left edge; hidden
        // ones are skipped.
        for (Command command : {Command::Synchronize, Command::PrintRecord, Command::DeleteRecord,
                                Command::UndoRecord, Command::CopyRecord, Command::PasteRecord}) {
            QToolButton* button = bar->button(command);
            if (button->isHidden())
                continue;
            ++shown;
            EXPECT_LE(button->geometry().right(), previous->x()) << width;
        }
        // At 520 all six fit and are shown; at 300 at least one stays hidden.
        EXPECT_EQ(shown == 6, width == 520) << width;
    }
    // Without the web features their two buttons are hidden.
    EXPECT_TRUE(bar->button(Command::GoToWebPage)->isHidden());
    EXPECT_TRUE(bar->button(Command::CaptureWebPage)->isHidden());
    // Tooltips carry the shortcut in brackets, like the speed bar's Exit button.
    EXPECT_EQ(bar->button(Command::DeleteRecord)->toolTip(), "Delete Current Record [Alt+Delete]");
    window.commands().actions().setEnabled(Command::UndoRecord, false);
    EXPECT_FALSE(bar->button(Command::UndoRecord)->isEnabled());
    // Clicks reach the window's handler, recorded in calls as on the speed bar.
    bar->button(Command::CopyRecord)->click();
    EXPECT_EQ(window.calls, QStringList{"B_RCopyClick"});
}

TEST(HotButton, CaptionTurnsRedUnderTheMouseAndBlackWhenItIsGone) {
    QWidget parent;
    parent.resize(200, 100);
    auto* button = new THotBtn(&parent);
    button->setText("Find");
    button->setGeometry(10, 10, 80, 30);
    parent.show();
    // checkPointer reads the real pointer position, so the cursor is actually moved over the
    // button. The enter event alone turns the caption red.
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->captionColor(), QColor(Qt::red));
    // The pointer is still over it.
    button->checkPointer();
    EXPECT_EQ(button->captionColor(), QColor(Qt::red));
    // The pointer left without the button being told.
    QCursor::setPos(parent.mapToGlobal(QPoint(150, 80)));
    // No Leave event is sent. Only checkPointer notices that the pointer is at (150, 80) of the
    // parent, outside the button's 10..89 by 10..39 box, and it restores black.
    button->checkPointer();
    EXPECT_EQ(button->captionColor(), QColor(Qt::black));

    QApplication::sendEvent(button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // A normal Leave event also restores black.
    EXPECT_EQ(button->captionColor(), QColor(Qt::black));

    button->setEnabled(false);
    QApplication::sendEvent(button, &enter);
    // A disabled button ignores the enter event and keeps black.
    EXPECT_EQ(button->captionColor(), QColor(Qt::black));
}

TEST(HotButton, ADisabledButtonStaysGreyedAfterTheMouseWasOverIt) {
    THotBtn button;
    button.setText("Last");
    button.show();
    const QColor greyed = button.palette().color(QPalette::Disabled, QPalette::ButtonText);
    // If the style's disabled text colour were black, the later check could not tell an
    // overwritten palette from the greyed one.
    ASSERT_NE(greyed, QColor(Qt::black));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.setEnabled(false);
    // Hovering and leaving must not write the caption's black into the palette's disabled
    // ButtonText entry; the disabled look stays the style's own.
    EXPECT_EQ(button.palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
    EXPECT_EQ(button.captionColor(), QColor(Qt::black));
}
