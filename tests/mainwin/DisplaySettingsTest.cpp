/*
 * Runs the display choices (menus, speed bar, letter tabs, hints, delete confirmation) against a
 * CommandTestWindow that records what it is asked to do. Each test starts from default general
 * options with the speed bar at location 0. It then builds the window, applies every display mode
 * once and shows it. choose() sends one DisplayChoice through the window's displayModes(), lets
 * events settle and returns whether anything changed. The checks cover the options, the window
 * geometry, the calls the window records, the display menu's check marks, and the settings after a
 * save and a reload.
 */
#include "DisplaySettings.h"

#include "CommandTestWindow.h"
#include "Options.h"
#include "OptionsFiles.h"
#include "SpeedBar.h"
#include "TempDir.h"
#include "WindowMenus.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A widget that notes whether a hint request reached it.
class HintTarget : public QWidget {
public:
    // Set once a ToolTip event is delivered to this widget, and never cleared, so each test needs
    // a fresh target.
    bool hintAsked = false;

protected:
    // Only notes the request and still passes it to QWidget, so normal tooltip handling is
    // unchanged.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            hintAsked = true;
        return QWidget::event(event);
    }
};

// generalOptions() is shared by every test, so it is reset both on the way in and on the way out.
class DisplaySettingsTest : public ::testing::Test {
protected:
    // The speed bar is put at location 0 before the window exists, so applyAll() lays it out at
    // the top. The window must be exposed before the tests read sizes from it.
    DisplaySettingsTest() {
        generalOptions() = GeneralOptions();
        generalOptions().speedBarLocation = 0;
        m_window = std::make_unique<CommandTestWindow>();
        m_window->commands().displayModes().applyAll();
        m_window->resize(760, 520);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
    }
    ~DisplaySettingsTest() override { generalOptions() = GeneralOptions(); }

    // Two rounds, so events posted while the first round runs are also handled before a test reads
    // the window.
    void settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The result is taken before settling, so it reflects only whether displayModes() changed
    // something.
    bool choose(DisplayChoice choice) {
        const bool changed = m_window->commands().displayModes().choose(choice);
        settle();
        return changed;
    }
    QSize pagesSize() const { return m_window->centralWidget()->size(); }
    QToolBar* speedBarHost() const { return m_window->commands().speedBar()->host(); }

    std::unique_ptr<CommandTestWindow> m_window;
};

} // namespace

// These six are the defaults. Choosing each again must report no change and leave the options, the
// geometry and the window's call log untouched.
TEST_F(DisplaySettingsTest, ChoosingTheChoiceInForceChangesNothing) {
    const DisplayChoice inForce[] = {
        DisplayChoice::ShowBoth,          DisplayChoice::SpeedBarAtTop,
        DisplayChoice::LetterTabsEnabled, DisplayChoice::LetterTabsInCenter,
        DisplayChoice::ShowHints,         DisplayChoice::AskBeforeDelete,
    };
    const GeneralOptions before = generalOptions();
    const QRect geometry = m_window->geometry();
    for (DisplayChoice choice : inForce) {
        EXPECT_TRUE(DisplaySettings::isCurrent(generalOptions(), choice));
        EXPECT_FALSE(choose(choice));
    }
    EXPECT_EQ(generalOptions(), before);
    EXPECT_EQ(m_window->geometry(), geometry);
    EXPECT_TRUE(m_window->calls.isEmpty());
    EXPECT_TRUE(m_window->menuBar()->isVisible());
    EXPECT_TRUE(speedBarHost()->isVisible());
}

// Hiding the speed bar shrinks the window by exactly the bar's height, so the central widget keeps
// its size. For example, a 30-pixel bar takes the height from H to H - 30, and ShowBoth brings it
// back to H.
TEST_F(DisplaySettingsTest, SwitchingMenusAndSpeedBarsKeepsThePagesTheirSize) {
    const QSize pages = pagesSize();
    const int height = m_window->height();
    const int speedBarHeight = speedBarHost()->height();
    ASSERT_GT(speedBarHeight, 0);

    EXPECT_TRUE(choose(DisplayChoice::ShowOnlyMenus));
    EXPECT_FALSE(speedBarHost()->isVisible());
    EXPECT_EQ(m_window->height(), height - speedBarHeight);
    EXPECT_EQ(pagesSize(), pages);

    EXPECT_TRUE(choose(DisplayChoice::ShowOnlySpeedBars));
    EXPECT_FALSE(m_window->menuBar()->isVisible());
    EXPECT_TRUE(speedBarHost()->isVisible());
    EXPECT_EQ(pagesSize(), pages);

    // A page other than the standard one is left open before both are shown again. The next test
    // checks that it returns to page 0.
    m_window->commands().speedBar()->setCurrentIndex(1);
    EXPECT_TRUE(choose(DisplayChoice::ShowBoth));
    EXPECT_TRUE(m_window->menuBar()->isVisible());
    EXPECT_EQ(pagesSize(), pages);
    EXPECT_EQ(m_window->height(), height);
    // 0 is the stored value for ShowBoth, the same as at the start.
    EXPECT_EQ(generalOptions().menusAndSpeedBars, 0);
}

TEST_F(DisplaySettingsTest, ShowingTheSpeedBarAgainOpensItsStandardPage) {
    choose(DisplayChoice::ShowOnlyMenus);
    m_window->commands().speedBar()->setCurrentIndex(1);
    choose(DisplayChoice::ShowBoth);
    EXPECT_EQ(m_window->commands().speedBar()->currentIndex(), 0);
}

TEST_F(DisplaySettingsTest, SpeedBarLocationMovesTheBar) {
    EXPECT_EQ(m_window->toolBarArea(speedBarHost()), Qt::TopToolBarArea);
    EXPECT_TRUE(choose(DisplayChoice::SpeedBarAtBottom));
    EXPECT_EQ(m_window->toolBarArea(speedBarHost()), Qt::BottomToolBarArea);
    // At the bottom, the bar's y lies below the central widget's y, and location 1 is stored.
    EXPECT_GT(speedBarHost()->y(), m_window->centralWidget()->y());
    EXPECT_EQ(generalOptions().speedBarLocation, 1);
}

// Turning letter tabs off is only passed to the window as a recorded call, so the option itself is
// not written here. The location and the delete mode, by contrast, are written straight into the
// options.
TEST_F(DisplaySettingsTest, LetterTabsSettingIsLeftToTheWindow) {
    EXPECT_TRUE(choose(DisplayChoice::LetterTabsDisabled));
    EXPECT_EQ(m_window->calls, QStringList{"letterTabsSettingChosen 0"});
    // The window changes the setting once the card is stored.
    EXPECT_EQ(generalOptions().letterTabs, 0);
    EXPECT_TRUE(choose(DisplayChoice::LetterTabsOnRight));
    EXPECT_TRUE(choose(DisplayChoice::DeleteImmediately));
    EXPECT_EQ(generalOptions().letterTabsLocation, 1);
    EXPECT_EQ(generalOptions().recordDeleteMode, 1);
}

// Each location change must make the window lay itself out once. Going right and then back to the
// center ends at location 0.
TEST_F(DisplaySettingsTest, LetterTabsLocationLaysTheWindowOutAgain) {
    for (DisplayChoice choice :
         {DisplayChoice::LetterTabsOnRight, DisplayChoice::LetterTabsInCenter}) {
        const int changesBefore = m_window->displayModeChanges;
        EXPECT_TRUE(choose(choice));
        EXPECT_EQ(m_window->displayModeChanges, changesBefore + 1);
    }
    EXPECT_EQ(generalOptions().letterTabsLocation, 0);
}

TEST_F(DisplaySettingsTest, HiddenHintsNeverReachTheControls) {
    HintTarget target;
    target.show();
    // The request is delivered with sendEvent, so this checks whether the hint is stopped on its
    // way to the widget, whatever the widget itself does.
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), target.mapToGlobal(QPoint(1, 1)));
    choose(DisplayChoice::HideHints);
    QApplication::sendEvent(&target, &ask);
    EXPECT_FALSE(target.hintAsked);
    choose(DisplayChoice::ShowHints);
    QApplication::sendEvent(&target, &ask);
    EXPECT_TRUE(target.hintAsked);
}

// prepareDisplayMenu() has to run first so the check marks reflect the options. The marks are
// gathered from each submenu in menu order, one per group.
TEST_F(DisplaySettingsTest, TheMenuChecksTheChoicesInForce) {
    choose(DisplayChoice::ShowOnlySpeedBars);
    choose(DisplayChoice::HideHints);
    WindowMenus& menus = m_window->commands().menus();
    menus.prepareDisplayMenu();
    QStringList checked;
    for (QAction* group : menus.displayMenu()->actions())
        if (group->menu())
            for (QAction* item : group->menu()->actions())
                if (item->isChecked())
                    checked << item->text();
    EXPECT_EQ(checked, QStringList({"Show Only Speed Bars", "Speed Bar At The Top", "Enabled",
                                    "Display In Center", "Hide", "Ask User To Confirm"}));
}

// The modes are saved to a temporary settings directory, and the options are reset before loading,
// so only the file can bring them back. After applyAll(), the restarted window shows the menus
// with a hidden bar at the bottom. Hints stay blocked even for a target that was never shown.
TEST_F(DisplaySettingsTest, DisplayModesSurviveARestart) {
    choose(DisplayChoice::ShowOnlyMenus);
    choose(DisplayChoice::SpeedBarAtBottom);
    choose(DisplayChoice::HideHints);
    TempDir settings;
    SaveGeneralOptions(QString::fromStdString(settings.path().string()), generalOptions());

    m_window.reset();
    generalOptions() = GeneralOptions();
    ASSERT_TRUE(
        LoadGeneralOptions(QString::fromStdString(settings.path().string()), generalOptions()));
    CommandTestWindow restarted;
    restarted.commands().displayModes().applyAll();
    restarted.show();
    EXPECT_TRUE(restarted.menuBar()->isVisible());
    QToolBar* host = restarted.commands().speedBar()->host();
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(restarted.toolBarArea(host), Qt::BottomToolBarArea);
    HintTarget target;
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&target, &ask);
    EXPECT_FALSE(target.hintAsked);
}
