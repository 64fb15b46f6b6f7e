// Closing the record window: the reminder first, then the card is stored, and with the tray
// icon the window waits in the tray instead of ending the program.
#include "FakeTrayIcon.h"
#include "Reminders.h"
#include "ScriptedMessages.h"
#include "Unit3.h"
#include "WhenShown.h"
#include "WindowFixture.h"
#include "_remdlg.h"
#include "dbase/Cursor.h"
#include "tray.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ReminderCloseTest : public WindowFixture {
protected:
    ~ReminderCloseTest() override {
        reminderDates() = {};
        QApplication::setQuitOnLastWindowClosed(true);
    }

    std::uint64_t storedRecords() {
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        return cursor.recordCount();
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_F(ReminderCloseTest, ClosingRemindsStoresTheCardAndGoesIntoTheTray) {
    generalOptions().trayIcon = true;
    reminderDates() = {}; // never backed up, never reminded
    reminders::installReminderWindow();
    TForm3 window;
    TTrayForm tray(&window, std::make_unique<FakeTrayIcon>(true));
    window.show();
    QApplication::processEvents();
    const qsizetype messagesAtStart = m_messages.shown().size();
    static_cast<QLineEdit*>(window.fields().field(0).editor)->setText("Anvil");

    bool reminded = false;
    whenShown<TRemDlg>([&](TRemDlg& dialog) {
        reminded = true;
        dialog.doNotDisplay()->setChecked(true);
        dialog.closeButton()->click();
    });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(reminded);
    EXPECT_FALSE(generalOptions().displayReminders);
    EXPECT_NE(reminderDates().lastBackupReminder, 0);
    EXPECT_EQ(storedRecords(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.hiddenToTray());

    // Without the icon, and with reminders off, the close is a plain close.
    generalOptions().trayIcon = false;
    tray.applyTrayOption();
    tray.iconClicked();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
    // Nothing else is asked on the way.
    EXPECT_EQ(m_messages.shown().size(), messagesAtStart);
}
