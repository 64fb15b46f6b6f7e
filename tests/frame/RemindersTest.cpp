/*
 * Checks the reminder file and the rules built on it. The file holds four dates as little-endian
 * doubles counting days from the epoch pinned in the first test: backup done, backup reminded,
 * maintenance done and maintenance reminded, with 0 meaning never. Loading turns missing, short or
 * implausible dates into 0. BackupDone and MaintenanceDone stamp one pair with the clock's time.
 * dueReminders and CheckReminders decide from the dates whether to ask, and the answer updates the
 * reminded date and options.displayReminders.
 */
#include "Reminders.h"

#include "Options.h"
#include "TempDir.h"
#include "platform/Clock.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A fixed moment, so that day differences in the tests are exact.
const QDateTime kNow(QDate(2026, 3, 20), QTime(9, 30));

QString directoryOf(const TempDir& dir) {
    return QString::fromStdString(dir.path().string());
}

// Reads back the whole remind.dat that the code under test wrote in dir.
QByteArray fileBytes(const TempDir& dir) {
    QFile file(directoryOf(dir) + "/remind.dat");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeFile(const TempDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(directoryOf(dir) + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes the double's IEEE bits lowest byte first, whatever the host's byte order.
QByteArray littleEndian(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return bytes;
}

// A date the given number of days before kNow, at the same time of day.
double daysBefore(double days) {
    return dateTimeValue(kNow) - days;
}

} // namespace

TEST(ReminderDatesTest, DateTimesAreDaysSinceTheLastDaysOf1899) {
    // Zero is the epoch; the fraction is the time of day, so 18:00 adds 18/24 = 0.75.
    EXPECT_DOUBLE_EQ(dateTimeValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(dateTimeValue(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    EXPECT_EQ(dateTimeFromValue(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
}

TEST(ReminderDatesTest, TheFileHoldsTheFourDatesAsLittleEndianDoublesInTheirOrder) {
    TempDir dir;
    const ReminderDates dates{36526.75, 40000.5, 1.25, 45000};
    // The dates go out in struct order, eight bytes each, 32 bytes in all.
    SaveReminders(directoryOf(dir), dates);
    EXPECT_EQ(fileBytes(dir), littleEndian(36526.75) + littleEndian(40000.5) + littleEndian(1.25) +
                                  littleEndian(45000));
    EXPECT_EQ(LoadReminders(directoryOf(dir)), dates);
}

TEST(ReminderDatesTest, ANeverMadeBackupStaysNeverWhenTheDatesAreSaved) {
    TempDir dir;
    // Zero done dates must survive a save and load unchanged.
    SaveReminders(directoryOf(dir), ReminderDates{0, 45000, 0, 45000});
    EXPECT_EQ(LoadReminders(directoryOf(dir)), (ReminderDates{0, 45000, 0, 45000}));
}

TEST(ReminderDatesTest, MissingShortOrDamagedDatesAreNever) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QByteArray bytes;
        ReminderDates expected;
    } cases[] = {
        {"empty", {}, {}},
        {"two dates and a half",
         littleEndian(100) + littleEndian(200) + littleEndian(300).left(4),
         {100, 200, 0, 0}},
        {"not a number, negative, far future",
         littleEndian(nan) + littleEndian(-5) + littleEndian(1e300) + littleEndian(400),
         {0, 0, 0, 400}},
        {"longer than its four dates",
         littleEndian(1) + littleEndian(2) + littleEndian(3) + littleEndian(4) + "tail",
         {1, 2, 3, 4}},
    };
    // Whole doubles are read in order; a partial last one reads as 0; NaN, negative and huge
    // values each read as 0 without disturbing the others; bytes past the 32nd are ignored.
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir, "remind.dat", c.bytes);
        EXPECT_EQ(LoadReminders(directoryOf(dir)), c.expected) << c.name;
    }
    // No file at all gives four never dates.
    TempDir none;
    EXPECT_EQ(LoadReminders(directoryOf(none)), ReminderDates{});
}

TEST(ReminderDatesTest, TheFileIsFoundWhateverItsLetterCase) {
    TempDir dir;
    // An upper-case name is still found by LoadReminders.
    writeFile(dir, "REMIND.DAT",
              littleEndian(7) + littleEndian(8) + littleEndian(9) + littleEndian(10));
    EXPECT_EQ(LoadReminders(directoryOf(dir)), (ReminderDates{7, 8, 9, 10}));
}

TEST(ReminderDatesTest, BackupAndMaintenanceSetTheirDateAndTheirReminderToNow) {
    // Swaps in a fixed clock; both the clock and the shared dates are restored at the end, so
    // other tests see neither change.
    platform::FixedClock clock(kNow);
    const platform::Clock* previous = platform::setClock(&clock);
    reminderDates() = ReminderDates{1, 2, 3, 4};
    // BackupDone stamps only the first two dates, and MaintenanceDone only the last two.
    BackupDone();
    EXPECT_EQ(reminderDates(), (ReminderDates{dateTimeValue(kNow), dateTimeValue(kNow), 3, 4}));
    reminderDates() = ReminderDates{1, 2, 3, 4};
    MaintenanceDone();
    EXPECT_EQ(reminderDates(), (ReminderDates{1, 2, dateTimeValue(kNow), dateTimeValue(kNow)}));
    reminderDates() = {};
    platform::setClock(previous);
}

// Due when done is 0 or at least 14 days back, and reminded is 0 or at least 7 days back.
TEST(ReminderRulesTest, AReminderIsDueAfterTwoWeeksAndNotAgainWithinOneWeek) {
    const double now = dateTimeValue(kNow); // 9:30 in the morning
    struct Case {
        const char* name;
        double done;
        double reminded;
        bool due;
    } cases[] = {
        {"never done, never reminded", 0, 0, true},
        {"done 13 days ago", daysBefore(13), 0, false},
        {"done exactly 14 days ago", daysBefore(14), 0, true},
        {"done 20 days ago, reminded 6 days ago", daysBefore(20), daysBefore(6), false},
        {"done 20 days ago, reminded 7 days ago", daysBefore(20), daysBefore(7), true},
        // 14 days ago in the afternoon counts as 13 whole days.
        {"done 14 days ago after noon", std::floor(now) - 14 + 0.75, 0, false},
        {"done 15 days ago after noon", std::floor(now) - 15 + 0.75, 0, true},
        {"never done, reminded today", 0, now, false},
    };
    // Each case runs once on the backup pair and once on the maintenance pair; the other pair is
    // done and reminded now, so it is never due.
    for (const Case& c : cases) {
        const DueReminders backup = dueReminders(ReminderDates{c.done, c.reminded, now, now}, now);
        EXPECT_EQ(backup.backup, c.due) << c.name;
        EXPECT_FALSE(backup.maintenance) << c.name;
        const DueReminders maintenance =
            dueReminders(ReminderDates{now, now, c.done, c.reminded}, now);
        EXPECT_EQ(maintenance.maintenance, c.due) << c.name;
        EXPECT_FALSE(maintenance.backup) << c.name;
    }
}

TEST(ReminderRulesTest, AShownReminderIsDatedAndItsAnswerSetsWhetherRemindersShow) {
    const double now = dateTimeValue(kNow);
    GeneralOptions options;
    int asked = 0;
    // Builds an answer callback that counts how often it is called and returns the given choice.
    const auto answer = [&](ReminderChoice choice) {
        return [&asked, choice]() -> std::optional<ReminderChoice> {
            ++asked;
            return choice;
        };
    };

    // Backup, done 20 days ago and last reminded 10 days ago, is due; maintenance, done 3 days
    // ago, is not.
    ReminderDates dates{daysBefore(20), daysBefore(10), daysBefore(3), 0};
    // Only the due reminder's reminded date moves to now; choice {true, true} sets goToMaintenance
    // and clears displayReminders.
    ReminderOutcome outcome = CheckReminders(dates, now, options, answer({true, true}));
    EXPECT_TRUE(outcome.shown);
    EXPECT_TRUE(outcome.goToMaintenance);
    EXPECT_FALSE(options.displayReminders);
    EXPECT_EQ(dates, (ReminderDates{daysBefore(20), now, daysBefore(3), 0}));

    // Within the week nothing is asked.
    outcome = CheckReminders(dates, now + 6, options, answer({}));
    // Six days after that reminder nothing is due, so the callback is not called again.
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(asked, 1);

    options.displayReminders = false;
    ReminderDates never;
    // With every date at 0 both reminders are due and both reminded dates become now; {false,
    // false} leaves goToMaintenance unset and turns displayReminders back on.
    outcome = CheckReminders(never, now, options, answer({false, false}));
    EXPECT_TRUE(outcome.shown);
    EXPECT_FALSE(outcome.goToMaintenance);
    EXPECT_TRUE(options.displayReminders);
    EXPECT_EQ(never, (ReminderDates{0, now, 0, now}));
}

TEST(ReminderRulesTest, AReminderNotShownLeavesDatesAndOptionsAlone) {
    GeneralOptions options;
    options.displayReminders = true;
    ReminderDates dates;
    const ReminderOutcome outcome = CheckReminders(dates, dateTimeValue(kNow), options,
                                                   [] { return std::optional<ReminderChoice>(); });
    // A nullopt answer counts as nothing shown: even with both reminders due, the dates and
    // options stay untouched.
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(dates, ReminderDates{});
    EXPECT_TRUE(options.displayReminders);
}
