/*
 * Tests the reminder dialog, the reminder check made at close, and the About box. The helper
 * answer builds a TRemDlg, sets its check box, clicks one button and reads the resulting
 * ReminderChoice. The close-time test fixes the clock through platform::setClock and answers the
 * dialog through whenShown. It then follows reminders::checkAtClose and reminderDates through
 * installReminderWindow and programEnding. The About test installs product parameters and a window
 * icon, then waits for the box's picture to grow to full size.
 */
#include "Options.h"
#include "ProductParameters.h"
#include "WhenShown.h"
#include "_About.h"
#include "_remdlg.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 5, 4), QTime(17, 5));

// A pointer to a member function lets one helper click either button; the choice is read after the
// click.
ReminderChoice answer(bool checkDoNotDisplay, QPushButton* (TRemDlg::*button)() const) {
    TRemDlg dialog;
    dialog.doNotDisplay()->setChecked(checkDoNotDisplay);
    (dialog.*button)()->click();
    return dialog.choice();
}

} // namespace

// goToMaintenance is true only for the maintenance button, while doNotDisplay follows the check
// box whichever button answers.
TEST(ReminderWindowTest, EitherButtonAnswersWithTheCheckBox) {
    TRemDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Reminder");
    EXPECT_EQ(dialog.goToMaintenanceButton()->text(), "&GoTo Maintenance");
    EXPECT_EQ(dialog.closeButton()->text(), "&Close");

    ReminderChoice choice = answer(true, &TRemDlg::goToMaintenanceButton);
    EXPECT_TRUE(choice.goToMaintenance);
    EXPECT_TRUE(choice.doNotDisplay);
    choice = answer(false, &TRemDlg::closeButton);
    EXPECT_FALSE(choice.goToMaintenance);
    EXPECT_FALSE(choice.doNotDisplay);
    choice = answer(true, &TRemDlg::closeButton);
    EXPECT_FALSE(choice.goToMaintenance);
    EXPECT_TRUE(choice.doNotDisplay);
}

// One process-wide story: the window shows only once installed, and never once the program
// is ending.
TEST(ReminderWindowTest, TheWindowAsksAtCloseOnlyWhileTheProgramIsNotEnding) {
    platform::FixedClock clock(kNow);
    // setClock returns the clock it replaces; that clock is put back at the end so later tests see
    // real time.
    const platform::Clock* previous = platform::setClock(&clock);
    const double now = dateTimeValue(kNow);
    generalOptions().displayReminders = true;

    // Before installReminderWindow is called, checkAtClose shows nothing and leaves the dates
    // untouched.
    reminderDates() = {};
    EXPECT_FALSE(reminders::checkAtClose().shown);
    EXPECT_EQ(reminderDates(), ReminderDates{});

    reminders::installReminderWindow();
    // Registers a callback that clicks the maintenance button when the dialog appears, so
    // checkAtClose is answered without a user.
    whenShown<TRemDlg>([](TRemDlg& dialog) { dialog.goToMaintenanceButton()->click(); });
    const ReminderOutcome outcome = reminders::checkAtClose();
    EXPECT_TRUE(outcome.shown);
    EXPECT_TRUE(outcome.goToMaintenance);
    // After the answer, the second and fourth dates hold the fixed time as dateTimeValue, and the
    // other two stay 0.
    EXPECT_EQ(reminderDates(), (ReminderDates{0, now, 0, now}));

    reminderDates() = {};
    // After programEnding, checkAtClose shows nothing even though the window is installed.
    reminders::programEnding();
    EXPECT_FALSE(reminders::checkAtClose().shown);
    EXPECT_EQ(reminderDates(), ReminderDates{});
    platform::setClock(previous);
}

// The picture starts under 10 pixels wide once shown. It must reach the 96-pixel icon width within
// 500 waits of 20 ms, about ten seconds. The splash role shows the full picture at once and hides
// its OK button.
TEST(AboutBoxTest, ShowsTitleAndVersionAndItsPictureGrowsToFullSize) {
    ProductParameters product;
    product.productTitle = "Norvantis Larkspan";
    product.versionText = "Version 3.0 (32-bit)";
    installProductParameters(product);
    QPixmap picture(96, 96);
    picture.fill(Qt::darkGreen);
    QApplication::setWindowIcon(QIcon(picture));

    TAboutBox about(TAboutBox::Role::About);
    EXPECT_EQ(about.windowTitle(), "About");
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Norvantis Larkspan"));
    EXPECT_TRUE(texts.contains("Version 3.0 (32-bit)"));

    about.show();
    EXPECT_LT(about.picture()->pixmap().width(), 10);
    for (int tick = 0; tick < 500 && about.picture()->pixmap().width() < 96; ++tick)
        QTest::qWait(20);
    EXPECT_EQ(about.picture()->pixmap().width(), 96);

    TAboutBox splash(TAboutBox::Role::Splash);
    EXPECT_EQ(splash.windowTitle(), "Welcome");
    EXPECT_TRUE(splash.okButton()->isHidden());
    EXPECT_EQ(splash.picture()->pixmap().width(), 96);
}
