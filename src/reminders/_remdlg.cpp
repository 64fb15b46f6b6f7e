/*
 * Builds the reminder window and ties it into the reminder check made when the record window
 * closes. checkAtClose hands CheckReminders the reminder dates, the current time, the general
 * options and askInWindow. askInWindow shows the window only after installReminderWindow and never
 * once programEnding has been called. The window records its answer in a ReminderChoice: Go To
 * Maintenance sets goToMaintenance and accepts, Close rejects, and done copies the check box on
 * every close.
 */
#include "_remdlg.h"

#include "Options.h"
#include "platform/Clock.h"
#include "platform/HelpKey.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 28;

// File-level flags: each is only ever set to true, never cleared.
bool g_windowInstalled = false;
bool g_ending = false;

// A window cancelled because the program is ending was not answered.
std::optional<ReminderChoice> askInWindow() {
    // No installed window, or an ending program, gives the same nullopt as a window that was
    // cancelled.
    if (!g_windowInstalled || g_ending)
        return std::nullopt;
    // Parented to the active window, so the reminder sits over whatever window is in front.
    TRemDlg dialog(QApplication::activeWindow());
    dialog.exec();
    // exec runs an event loop, so programEnding can be called while the window is open; in that
    // case the answer is discarded.
    if (g_ending)
        return std::nullopt;
    return dialog.choice();
}

} // namespace

TRemDlg::TRemDlg(QWidget* parent)
    : QDialog(parent), m_doNotDisplay(new QCheckBox(tr("Do Not Display"), this)),
      m_goTo(new QPushButton(tr("&GoTo Maintenance"), this)),
      m_close(new QPushButton(tr("&Close"), this)), m_help(new QPushButton(tr("&Help"), this)) {
    setWindowTitle(tr("Reminder"));
    // Gives the window the same help topic that the Help button opens.
    platform::setHelpTopic(this, kHelpTopic);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    icon->setAlignment(Qt::AlignTop);
    auto* headline = new QLabel(tr("Protect your Data!"), this);
    QFont headlineFont = headline->font();
    headlineFont.setBold(true);
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 1.3);
    headline->setFont(headlineFont);
    // The explicit "\n" breaks set the label's line lengths.
    auto* text = new QLabel(tr("We recommend that you BACKUP, REINDEX \n"
                               "and PACK your database at least twice a month \n"
                               "and every time you enter new data.\n"
                               "\n"
                               "If you want to do it now, just click on GoTo \n"
                               "Maintenance button."),
                            this);

    m_doNotDisplay->setToolTip(
        tr("Check this box if you do not want to see this Reminder Window anymore."));
    m_goTo->setToolTip(tr("Backup or Pack your database Now"));
    m_close->setToolTip(tr("Close Reminder Window"));
    m_help->setToolTip(tr("Display Help On Database Maintenance"));

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(headline);
    textColumn->addSpacing(6);
    textColumn->addWidget(text);
    textColumn->addSpacing(6);
    textColumn->addWidget(m_doNotDisplay);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(icon);
    textRow->addSpacing(8);
    textRow->addLayout(textColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_goTo);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(m_goTo, &QPushButton::clicked, this, [this] {
        // This is set before accept, because accept ends exec through done and the caller reads
        // choice() right after.
        m_choice.goToMaintenance = true;
        accept();
    });
    // Close leaves goToMaintenance as the choice was constructed.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    // Enter presses Go To Maintenance.
    m_goTo->setDefault(true);
    setFixedSize(sizeHint());
}

void TRemDlg::done(int result) {
    // Escape and the title-bar close button also arrive here, so the box is recorded whichever way
    // the window closes.
    m_choice.doNotDisplay = m_doNotDisplay->isChecked();
    QDialog::done(result);
}

namespace reminders {

void installReminderWindow() {
    g_windowInstalled = true;
}

void programEnding() {
    g_ending = true;
}

ReminderOutcome checkAtClose() {
    // askInWindow is passed as a callback, so CheckReminders alone decides whether the window is
    // shown; the dates and time are read anew on each call.
    return CheckReminders(reminderDates(), dateTimeValue(platform::currentClock().now()),
                          generalOptions(), askInWindow);
}

} // namespace reminders
