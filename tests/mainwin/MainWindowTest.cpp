// The product window as a user drives it: keys, display modes and what survives a restart.
#include "FormatedButton.h"
#include "OptionsFiles.h"
#include "ProductParameters.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "dbase/Cursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// The constructor opens a window once so that the table files exist, drops it, appends 40 records
// and opens again, so each test starts with a window that lists them. The appending cannot come
// before the first window has created the tables.
class MainWindowTest : public WindowFixture {
protected:
    MainWindowTest() {
        openWindow(); // creates the tables
        m_window.reset();
        addRecords(40);
        openWindow();
    }

    // A first start has no placement yet; later starts restore their own.
    void openWindow(bool firstStart = true) {
        // Only a first start gets a fixed 760 x 480 size. restart passes false so that the window
        // keeps the placement it restored.
        m_window = std::make_unique<TForm3>();
        if (firstStart)
            m_window->resize(760, 480);
        m_window->show();
        // Running pending events lets showing and layout finish before tests read geometry, focus
        // or list positions.
        QApplication::processEvents();
    }

    // Closes the window as the program does at its end, and reads back what it kept.
    void restart() {
        // Destroying the window is what stores its settings. The general options are then read
        // back from the settings directory into the shared copy, so the new window starts from
        // what the old one kept.
        m_window.reset();
        GeneralOptions options;
        LoadGeneralOptions(directories().settingsDirectory, options);
        generalOptions() = options;
        openWindow(false);
    }

    void addRecords(int count) {
        // Each record gets number i + 1 in field 0 and a name padded to two digits in field 2, so
        // i = 4 gives "Item 04" and names sort in number order. The flush makes the records
        // visible to the window opened afterwards.
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        for (int i = 0; i < count; ++i) {
            cursor.append();
            cursor.setNumber(0, i + 1);
            cursor.setText(2, QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
            cursor.post();
        }
        cursor.flush();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A key goes to the focused widget, as a real keypress would, and falls back to the window
        // when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : static_cast<QWidget*>(m_window.get());
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    QWidget* speedBar() const { return m_window->findChild<QWidget*>("PageControl1"); }

    // Chooses an item of the display settings menu as the user would.
    void chooseDisplay(const QString& group, const QString& choice) {
        // Emitting aboutToShow lets the menu build its submenus before they are searched. Every
        // item of the named group whose text matches is triggered.
        auto* menu = m_window->findChild<QMenu*>("PopupMenu2");
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() != group)
                continue;
            for (QAction* item : action->menu()->actions())
                if (item->text() == choice)
                    item->trigger();
        }
        QApplication::processEvents();
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
};

// Ctrl+End and Ctrl+Home scroll the 40-row list to its end and back to the top. Alt with a digit
// picks notebook page digit - 1, so Alt+2 gives index 1.
TEST_F(MainWindowTest, PageKeysMoveTheListAndAltDigitsChooseCardPages) {
    const int top = m_window->recordList().listTop();
    EXPECT_EQ(top, 0);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(m_window->recordList().listTop(), 0);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_window->recordList().listTop(), 0);

    press(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(m_window->notebook()->currentIndex(), 1);
    // There is no fifth page: nothing changes.
    press(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(m_window->notebook()->currentIndex(), 1);

    // Alt+PgDn moves the card to the next record.
    m_window->clickRow(0);
    // Clicking row 0 puts the card on position 1, so the next record is position 2.
    press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(m_window->card()->cardPosition(), 2);
}

TEST_F(MainWindowTest, QuickViewListsEveryFieldOfARowsRecord) {
    // The window is closed before the first record is edited directly in the table, and reopened
    // so that the rows show the new values.
    m_window.reset();
    {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        cursor.first();
        cursor.edit();
        cursor.setDate(8, "20240703");                   // Purchase Date
        cursor.setText(22, "First line\r\nSecond line"); // Notes
        cursor.setText(3, std::string(60, 'P'));         // Producer, longer than a listing
        cursor.post();
        cursor.flush();
    }
    openWindow();
    // The 22 values are indexed apart from the field numbers: date field 8 shows at index 6 as
    // month/day/year, and the notes in field 22 show at index 20 as their first line only.
    const QStringList values = m_window->rowFieldValues(0);
    ASSERT_EQ(values.size(), 22);
    EXPECT_EQ(values[0], "Item 00");
    EXPECT_EQ(values[6], "07/03/2024");
    EXPECT_EQ(values[8], "<PICTURE> - Empty");
    EXPECT_EQ(values[20], "First line");
    // The menu shows at most 50 characters of a value.
    auto* menu = m_window->findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(menu, nullptr);
    QMenu* quickView = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "&Quick View")
            quickView = action->menu();
    ASSERT_NE(quickView, nullptr);
    // Asking for the first row's context menu fills Quick View for that row. The 60-character
    // producer is cut to 50, and the first entry is disabled.
    m_window->recordRows().first()->customContextMenuRequested(QPoint(2, 2));
    QApplication::processEvents();
    ASSERT_EQ(quickView->actions().size(), 22);
    EXPECT_EQ(quickView->actions()[1]->text(), QString(50, 'P'));
    EXPECT_FALSE(quickView->actions()[0]->isEnabled());
    // Any popup left open is closed so that it cannot catch input in later tests.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

TEST_F(MainWindowTest, ANarrowWindowNeverCutsTheCardOff) {
    m_window->resize(400, 480);
    QApplication::processEvents();
    auto* rightPage = m_window->findChild<QWidget*>("RightPage");
    ASSERT_NE(rightPage, nullptr);
    // The right page's top-right corner is mapped into window coordinates and must lie inside the
    // window even at 400 pixels wide.
    const QPoint rightEdge = rightPage->mapTo(m_window.get(), rightPage->rect().topRight());
    EXPECT_LT(rightEdge.x(), m_window->width());
}

TEST_F(MainWindowTest, SwitchingLetterTabsLeavesNoStalePositionOnTheCard) {
    m_window.reset();
    {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        for (const char* name : {"Anvil", "Bolt"}) {
            cursor.append();
            // Numbers 100 plus the first letter's code keep these two records apart from the
            // numbers 1 to 40 given by addRecords.
            cursor.setNumber(0, 100 + name[0]);
            cursor.setText(2, name);
            cursor.post();
        }
        cursor.flush();
    }
    openWindow();
    store::SortColumns byName;
    byName.primaryColumn = 2;
    m_window->ChooseSortOrder(byName);
    m_window->A_BtnClick('I');
    m_window->clickRow(4);
    ASSERT_EQ(m_window->card()->cardPosition(), 5); // "Item 04", fifth under I

    m_window->SetLetterTabsEnabled(false);
    // The whole set is browsed now: the card starts again from its first record, so that its
    // number means a place in this set and Next goes on from there.
    EXPECT_EQ(m_window->card()->cardPosition(), 1);
    m_window->Next1Click();
    EXPECT_EQ(m_window->card()->cardPosition(), 2);
    // The selected row's list position is 1, one less than the card's 1-based position 2.
    EXPECT_EQ(m_window->recordList().positionOfRow(m_window->selectedRow()), 1);
}

TEST_F(MainWindowTest, F2OpensTheDisplaySettingsMenu) {
    // F2 must make the display settings menu the active popup; it is closed at once so that later
    // tests start with no popup.
    press(Qt::Key_F2);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "PopupMenu2");
    popup->close();
}

TEST_F(MainWindowTest, DisplayModePageOrderAndPlacementSurviveARestart) {
    ASSERT_TRUE(speedBar()->isVisible());
    const QSize pages = m_window->centralWidget()->size();
    const int height = m_window->height();
    // Hiding the speedbars keeps the size of the central widget and takes their height off the
    // window.
    chooseDisplay("&Menus And SpeedBars", "Show Only Menus");
    EXPECT_FALSE(speedBar()->isVisible());
    EXPECT_EQ(m_window->centralWidget()->size(), pages);
    EXPECT_LT(m_window->height(), height);

    // The choice in force changes nothing.
    const QRect geometry = m_window->geometry();
    chooseDisplay("&Menus And SpeedBars", "Show Only Menus");
    EXPECT_EQ(m_window->geometry(), geometry);

    // Moving the first tab to index 2 changes the tab order, which must also survive the restart.
    m_window->notebook()->tabBar()->moveTab(0, 2);
    const QString firstTab = m_window->notebook()->tabText(0);
    // Wholly on the test screen (800 x 600), where a restart leaves it.
    m_window->setGeometry(40, 30, 740, 520);
    QApplication::processEvents();
    const QRect placed = m_window->geometry();
    restart();
    EXPECT_FALSE(speedBar()->isVisible());
    EXPECT_EQ(m_window->notebook()->tabText(0), firstTab);
    // After the restart the mode is read from the stored options, where "Show Only Menus" is kept
    // as 1.
    EXPECT_EQ(generalOptions().menusAndSpeedBars, 1);
    EXPECT_EQ(m_window->geometry(), placed);
}

TEST_F(MainWindowTest, ReadOnlyRightsOnThePublicDatabaseLeaveEveryWritingCommandOff) {
    const auto commandButton = [this](const char* name) {
        auto* button = m_window->findChild<QAbstractButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    };
    const QStringList writing{"B_New", "B_Import", "B_Export", "B_Replace", "B_Maintenance"};
    // The login is changed before the window is rebuilt, so the new window reads it. It must then
    // show the read-only title suffix and status, disable every writing command and disable the
    // first field's editor.
    LoginState& login = loginState();
    login.supervisor = false;
    login.userId = "bob";
    login.accessMode = 2;
    m_window.reset();
    openWindow(false);
    m_window->clickRow(0);
    EXPECT_TRUE(m_window->windowTitle().endsWith(" [Read Only Mode]"))
        << m_window->windowTitle().toStdString();
    EXPECT_TRUE(m_window->readOnlyMode());
    EXPECT_TRUE(m_window->card()->readOnly());
    EXPECT_EQ(m_window->findChild<QLabel*>("RStatus")->text(), "Read Only Access");
    for (const QString& name : writing)
        EXPECT_FALSE(commandButton(qPrintable(name))->isEnabled()) << name.toStdString();
    EXPECT_FALSE(m_window->fields().field(0).editor->isEnabled());

    // The same user in a directory of his own may write.
    directories().databaseDirectory = QString::fromStdString((m_root / "data0002").string());
    std::filesystem::create_directories(m_root / "data0002");
    m_window.reset();
    openWindow(false);
    m_window->clickRow(0);
    EXPECT_FALSE(m_window->windowTitle().contains("Read Only"));
    EXPECT_FALSE(m_window->readOnlyMode());
    for (const QString& name : writing.mid(0, 4))
        EXPECT_TRUE(commandButton(qPrintable(name))->isEnabled()) << name.toStdString();
    EXPECT_TRUE(commandButton("B_Maintenance")->isEnabled());
    // The login is reset to its default so that later tests do not start read-only.
    loginState() = LoginState();
}

} // namespace

TEST_F(MainWindowTest, SiteButtonAndHelpMenuOpenTheProductsPages) {
    // The recording shell collects each web request instead of opening it. New product parameters
    // give a home page and a questions page address.
    RecordingShell shell;
    ProductParameters product = productParameters();
    product.webPageAddress = "https://larkspan.example.org/";
    product.questionsPageAddress = "https://larkspan.example.org/faq/";
    installProductParameters(product);
    const QStringList startMessages = m_messages.texts();
    auto* site = m_window->findChild<QAbstractButton*>("SponsorBtn");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->toolTip(), "Click to visit Norvantis home page");
    site->click();
    m_window->clickRow(0);
    press(Qt::Key_G, Qt::ControlModifier);
    for (QAction* title : m_window->menuBar()->actions())
        if (title->text() == "&Help")
            for (QAction* item : title->menu()->actions())
                if (item->text() == "Home &Page" || item->text() == "&Online FAQ")
                    item->trigger();
    // Four requests are expected in order: the site button, Ctrl+G, the Home Page item and the FAQ
    // item, which is the only one to use the questions address. The message list must be
    // unchanged, so none of these showed a message.
    const QString home = "web https://larkspan.example.org/";
    EXPECT_EQ(shell.requests,
              (QStringList{home, home, home, "web https://larkspan.example.org/faq/"}));
    EXPECT_EQ(m_messages.texts(), startMessages);
}

TEST_F(MainWindowTest, WebFeaturesGiveTheSiteButtonTheUsersOwnSites) {
    const ProductParameters product = productParameters();
    // For both settings the window is rebuilt after the parameters are installed, so each new
    // window reads the setting. Only with web features on does the tooltip gain a further line and
    // a right-click open the quick access menu.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        m_window.reset();
        ProductParameters switched = product;
        switched.webFeaturesEnabled = on;
        installProductParameters(switched);
        openWindow();
        auto* site = m_window->findChild<QAbstractButton*>("SponsorBtn");
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->toolTip().startsWith("Click to visit Norvantis home page\n"), on);
        // The context menu event comes from the mouse at (2, 2) inside the button, with the
        // matching global position.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2),
                                     site->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(site, &rightClick);
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup && popup->objectName() == "QuickAccessMenu", on);
        if (popup)
            popup->close();
    }
    // The original parameters are put back so that later tests see them.
    installProductParameters(product);
}
