/*
 * Tests TTrayForm, which puts the main window into a notification-area icon. The icon is a
 * FakeTrayIcon that says whether a notification area exists, and the window is a RecordWindow that
 * closes the way the record window does. The fixture installs product titles and resets
 * generalOptions with trayIcon on. Its destructor resets them again and restores Qt's
 * quit-on-last-window flag, since the tray changes both for the whole process. The tests cover a
 * missing tray, closing into the tray and clicking back, real closes, the hide-on-startup option
 * and minimising.
 */
#include "tray.h"

#include "FakeTrayIcon.h"
#include "Options.h"
#include "ProductParameters.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Closes as the record window does: into the tray while the tray asks for it.
class RecordWindow : public QWidget {
public:
    // Every close event is counted, and the accepted ones are counted again, so a test can tell a
    // close into the tray from a real close.
    int closes = 0;
    int accepted = 0;

protected:
    // While tray::closesIntoTray() holds, the event is ignored, so QWidget::close returns false.
    // The window then hides and reports it through tray::closedIntoTray; otherwise the close is
    // accepted.
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        if (tray::closesIntoTray()) {
            event->ignore();
            hide();
            tray::closedIntoTray();
            return;
        }
        ++accepted;
        event->accept();
    }
};

class TrayTest : public ::testing::Test {
protected:
    TrayTest() {
        ProductParameters product;
        product.productTitle = "Norvantis Larkspan";
        product.applicationTitle = "Larkspan";
        installProductParameters(product);
        generalOptions() = GeneralOptions();
        generalOptions().trayIcon = true;
    }
    // Restores Qt's default of quitting on the last closed window, which the tray turns off while
    // its icon shows.
    ~TrayTest() override {
        generalOptions() = GeneralOptions();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // Ownership of the icon moves to the tray; m_icon keeps a plain pointer to it so the test can
    // inspect and drive it.
    std::unique_ptr<TTrayForm> makeTray(bool available) {
        auto icon = std::make_unique<FakeTrayIcon>(available);
        m_icon = icon.get();
        return std::make_unique<TTrayForm>(&m_window, std::move(icon));
    }

    RecordWindow m_window;
    FakeTrayIcon* m_icon = nullptr;
};

} // namespace

// startHidden is nonzero, yet without a notification area startsHidden is false, the quit flag
// stays on and close is accepted.
TEST_F(TrayTest, WithoutANotificationAreaTheProgramIsAWindowProgram) {
    generalOptions().startHidden = 6;
    const auto tray = makeTray(false);
    EXPECT_FALSE(tray->available());
    EXPECT_FALSE(m_icon->isVisible());
    EXPECT_FALSE(tray->startsHidden());
    EXPECT_FALSE(TTrayForm::unavailableText().isEmpty());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());

    m_window.show();
    EXPECT_TRUE(m_window.close());
    EXPECT_FALSE(tray->hiddenToTray());
}

// The icon's tool tip is the application title and its menu is the tray's menu. Closing returns
// false and hides the window, and prepareMenu labels Show or Hide from the current state.
TEST_F(TrayTest, WithTheIconClosingHidesIntoTheTrayAndAClickBringsTheWindowBack) {
    const auto tray = makeTray(true);
    EXPECT_TRUE(m_icon->isVisible());
    EXPECT_EQ(m_icon->toolTip, "Larkspan");
    EXPECT_EQ(m_icon->contextMenu, tray->menu());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    m_window.show();
    EXPECT_FALSE(m_window.close());
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(tray->hiddenToTray());
    tray->prepareMenu();
    EXPECT_EQ(tray->showHideAction()->text(), "Show Larkspan");
    EXPECT_EQ(tray->terminateAction()->text(), "Terminate Larkspan");

    emit m_icon->clicked();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_FALSE(tray->hiddenToTray());
    tray->prepareMenu();
    EXPECT_EQ(tray->showHideAction()->text(), "Hide Larkspan");

    // The menu's Hide and Show do the same without closing.
    tray->showHideAction()->trigger();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(tray->hiddenToTray());
    tray->showHideAction()->trigger();
    EXPECT_TRUE(m_window.isVisible());
    // Hide and Show through the menu caused no close event, so only the first close was counted.
    EXPECT_EQ(m_window.closes, 1);
}

// Terminate sends a second close, and that one is accepted. After programEnding, a window whose
// tray has an icon still closes for real.
TEST_F(TrayTest, TerminateAndTheEndOfTheSessionCloseForReal) {
    const auto tray = makeTray(true);
    m_window.show();
    m_window.close();
    ASSERT_TRUE(tray->hiddenToTray());
    tray->terminateAction()->trigger();
    EXPECT_EQ(m_window.closes, 2);
    EXPECT_EQ(m_window.accepted, 1);

    RecordWindow other;
    TTrayForm ending(&other, std::make_unique<FakeTrayIcon>(true));
    other.show();
    ending.programEnding();
    EXPECT_TRUE(other.close());
    EXPECT_EQ(other.accepted, 1);
}

// A stored 7 reads as hidden, while the menu action writes 0 and then 6.
TEST_F(TrayTest, HideOnStartupIsKeptInTheOptions) {
    generalOptions().startHidden = 7;
    auto tray = makeTray(true);
    EXPECT_TRUE(tray->startsHidden());
    tray->prepareMenu();
    EXPECT_TRUE(tray->hideOnStartupAction()->isChecked());
    tray->hideOnStartupAction()->trigger();
    EXPECT_EQ(generalOptions().startHidden, 0);
    EXPECT_FALSE(tray->startsHidden());
    tray->hideOnStartupAction()->trigger();
    EXPECT_EQ(generalOptions().startHidden, 6);

    // Turning the option off takes the icon away and starts the window shown again.
    generalOptions().trayIcon = false;
    // With trayIcon off, applyTrayOption hides the icon, ignores the stored startHidden and turns
    // the quit flag back on, so close is accepted again.
    tray::applyTrayOption();
    EXPECT_FALSE(m_icon->isVisible());
    EXPECT_FALSE(tray->startsHidden());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    m_window.show();
    EXPECT_TRUE(m_window.close());
}

TEST_F(TrayTest, MinimisingWithTheIconPutsTheWindowIntoTheTray) {
    const auto tray = makeTray(true);
    m_window.show();
    m_window.showMinimized();
    // The tray notices the minimise only after events are processed, so the test waits up to 100
    // times 10 ms. The window ends hidden and no longer minimised.
    for (int tick = 0; tick < 100 && !tray->hiddenToTray(); ++tick)
        QTest::qWait(10);
    EXPECT_TRUE(tray->hiddenToTray());
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_FALSE(m_window.isMinimized());
}
