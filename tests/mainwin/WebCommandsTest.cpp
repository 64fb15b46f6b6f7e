// The web commands of the main window in both states of the product's web-features switch.
#include "CommandTestWindow.h"
#include "MenuTexts.h"
#include "ProductParameters.h"
#include "RecordSpeedBar.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "WindowMenus.h"
#include "_WebEd.h"
#include "_browse0.h"

#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The product parameters with the web features switched as asked, for one test.
class WebFeatures {
public:
    // Keeps the parameters in force before the test and installs a copy that differs only in the
    // web switch; the destructor puts the kept copy back, so later tests see the earlier state.
    explicit WebFeatures(bool on) : m_previous(productParameters()) {
        ProductParameters product = m_previous;
        product.webFeaturesEnabled = on;
        installProductParameters(product);
    }
    ~WebFeatures() { installProductParameters(m_previous); }

private:
    ProductParameters m_previous;
};

// Gathers the texts of the first count visible items, with a separator as "-". Hidden items are
// skipped, so with the switch off the first three are whatever follows the hidden web items.
QStringList visibleTexts(const QMenu& menu, int count) {
    QStringList texts;
    for (const QAction* item : menu.actions())
        if (item->isVisible() && texts.size() < count)
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

// A layout with a web-address field after the test window's own fields.
class WebLayoutWindow : public CommandTestWindow {
public:
    // The web field is created as a child of the first page, so Qt deletes it together with that
    // page.
    WebLayoutWindow() : m_web(new TWebEdit(pages()->widget(0))) {}

    TWebEdit& webField() const { return *m_web; }
    QList<QWidget*> fieldEditors() const override {
        return CommandTestWindow::fieldEditors() << m_web;
    }
    // Only row 0 carries an address, written without a scheme. Any other row gives an empty one,
    // which the go command reports as missing.
    QStringList rowFieldValues(int row) const override {
        return {"Row", "", "", "", "", row == 0 ? "www.example.org/row0" : ""};
    }

private:
    TWebEdit* m_web;
};

} // namespace

TEST(WebFeatures, ShowTheirMenuItemsAndButtonsOnlyWhenSwitchedOn) {
    // Each pass builds its own window inside the switch's scope, so the window reads the state
    // that pass installed. The switch is restored before the next pass.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        WebFeatures switched(on);
        CommandTestWindow window;
        WindowMenus& menus = window.commands().menus();
        const QStringList web = {"&Go To Web Page", "Capture &Web Page", "-"};
        // The web items must lead both menus exactly when the switch is on. When it is off,
        // comparing the first three visible texts shows that the web items are hidden.
        EXPECT_EQ(visibleTexts(*menus.recordListMenu(), 3) == web, on);
        EXPECT_EQ(visibleTexts(*menus.cardMenu(), 3) == web, on);
        std::unique_ptr<RecordSpeedBar> bar(window.commands().createRecordSpeedBar());
        for (Command command : {Command::GoToWebPage, Command::CaptureWebPage})
            EXPECT_EQ(bar->button(command)->isHidden(), !on);
    }
}

TEST(WebFeatures, CapturingStaysDisabledAndSaysWhy) {
    WebFeatures switched(true);
    RecordingShell shell;
    ScriptedMessages messages;
    CommandTestWindow window;
    WindowMenus& menus = window.commands().menus();
    std::unique_ptr<RecordSpeedBar> bar(window.commands().createRecordSpeedBar());
    const QString why = browserReadingUnavailableHint();
    ASSERT_FALSE(why.isEmpty());

    QAction* rowCapture = menuItem(*menus.recordListMenu(), "Capture &Web Page");
    ASSERT_NE(rowCapture, nullptr);
    EXPECT_FALSE(rowCapture->isEnabled());
    // The disabled item carries the reason as its tooltip. Qt menus show item tooltips only when
    // toolTipsVisible is set, hence the check below.
    EXPECT_EQ(rowCapture->toolTip(), why);
    EXPECT_TRUE(menus.recordListMenu()->toolTipsVisible());
    QAction* cardCapture = menuItem(*menus.cardMenu(), "Capture &Web Page");
    ASSERT_NE(cardCapture, nullptr);
    EXPECT_FALSE(cardCapture->isEnabled());
    EXPECT_EQ(cardCapture->toolTip(), why);
    EXPECT_TRUE(menus.cardMenu()->toolTipsVisible());
    QToolButton* button = bar->button(Command::CaptureWebPage);
    EXPECT_FALSE(button->isEnabled());
    // The button's tooltip is its command description with the shortcut in brackets, then the
    // reason on a line of its own.
    EXPECT_EQ(button->toolTip(), "Capture Web Page Into New Record [Alt+W]\n" + why);

    // Nothing the user can reach captures, and the go command stays available.
    button->click();
    window.commands().actions().trigger(Command::CaptureWebPage);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(shell.requests.isEmpty());
    EXPECT_TRUE(window.commands().actions().isEnabled(Command::GoToWebPage));
}

TEST(WebFeatures, GoToWebPageOpensTheAddressOfTheCardOrTheRow) {
    WebFeatures switched(true);
    RecordingShell shell;
    ScriptedMessages messages;
    WebLayoutWindow window;
    WindowMenus& menus = window.commands().menus();

    window.webField().setText("https://www.example.org/card");
    window.commands().actions().trigger(Command::GoToWebPage);
    menus.prepareRecordListMenu(0);
    menuItem(*menus.recordListMenu(), "&Go To Web Page")->trigger();
    EXPECT_EQ(shell.requests,
              (QStringList{"web https://www.example.org/card", "web http://www.example.org/row0"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // A record without an address, and an address the browser must not get.
    menus.prepareRecordListMenu(1);
    menuItem(*menus.recordListMenu(), "&Go To Web Page")->trigger();
    // A file: address is refused with a message naming it and reaches no shell request, so the
    // count stays at the two earlier ones.
    window.webField().setText("file:///etc/passwd");
    window.commands().actions().trigger(Command::GoToWebPage);
    EXPECT_EQ(shell.requests.size(), 2);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, "This record has no web address.");
    EXPECT_TRUE(messages.shown()[1].text.startsWith("The address \"file:///etc/passwd\" was not "
                                                    "opened."));
}
