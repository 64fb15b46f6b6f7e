/*
 * Converts between QDateTime and day-count numbers, loads and saves the four reminder dates as
 * 8-byte little-endian doubles, and decides which reminders are due. dueReminders rounds each
 * stored value to a whole day and compares day differences with the 14- and 7-day intervals.
 * CheckReminders asks the prompt only then, and changes dates and the displayReminders option only
 * when it got an answer. reminderDates holds this run's dates, which BackupDone and
 * MaintenanceDone stamp with the clock's current value.
 */
#include "Reminders.h"

#include "Options.h"
#include "SettingsFile.h"
#include "platform/Clock.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

namespace {

const QString kFileName = "remind.dat";
const QDate kDayZero(1899, 12, 30);
constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;
constexpr double kReminderInterval = 14;
constexpr double kQuietInterval = 7;
// Far beyond any date a clock gives; a larger number comes from a damaged file.
constexpr double kLastSoundValue = 3000000;

std::array<double*, 4> fieldsOf(ReminderDates& dates) {
    return {&dates.lastBackup, &dates.lastBackupReminder, &dates.lastMaintenance,
            &dates.lastMaintenanceReminder};
}

// A NaN, infinite, negative or oversized value read from the file becomes 0, "never".
double soundOrNever(double value) {
    return std::isfinite(value) && value >= 0 && value <= kLastSoundValue ? value : 0;
}

// Rounds to the nearest day with a half going down: 45000.5 gives 45000 and 45000.75 gives 45001,
// so a time after noon counts as the next day.
long long dayNumber(double value) {
    const double whole = std::floor(value);
    return static_cast<long long>(whole) + (value - whole > 0.5 ? 1 : 0);
}

// With today 45014 and `since` 45000.4 (day 45000), 14 >= 14, so a 14-day interval has passed; a
// "never" value of 0 is day 0, so its interval has always passed.
bool intervalPassed(long long today, double since, double interval) {
    return today - dayNumber(since) >= interval;
}

double now() {
    return dateTimeValue(platform::currentClock().now());
}

} // namespace

ReminderDates& reminderDates() {
    static ReminderDates dates;
    return dates;
}

double dateTimeValue(const QDateTime& moment) {
    // Local time first, so the day and fraction follow the local clock; the fraction is
    // milliseconds since midnight over 86,400,000, so 18:00 gives 0.75.
    const QDateTime local = moment.toLocalTime();
    return static_cast<double>(kDayZero.daysTo(local.date())) +
           local.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

QDateTime dateTimeFromValue(double value) {
    const double whole = std::floor(value);
    // The fraction is rounded to a whole millisecond and added to midnight of the day, so 0.75
    // gives 18:00 on that day.
    const auto milliseconds = static_cast<int>(std::lround((value - whole) * kMillisecondsPerDay));
    return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)), QTime(0, 0))
        .addMSecs(milliseconds);
}

ReminderDates LoadReminders(const QString& settingsDirectory) {
    ReminderDates dates;
    const auto bytes = readWholeFile(settingsFilePath(settingsDirectory, kFileName));
    if (!bytes)
        return dates;
    qsizetype offset = 0;
    for (double* field : fieldsOf(dates)) {
        // A file shorter than 32 bytes fills only the dates it holds whole; 20 bytes give the
        // first two dates and leave the last two at 0.
        if (offset + 8 > bytes->size())
            break;
        // The bits are read little-endian, then copied into a double, so the file layout does not
        // depend on the host's byte order.
        const auto bits = qFromLittleEndian<quint64>(bytes->constData() + offset);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        *field = soundOrNever(value);
        offset += 8;
    }
    return dates;
}

void SaveReminders(const QString& settingsDirectory, const ReminderDates& dates) {
    QByteArray bytes;
    for (const double value : {dates.lastBackup, dates.lastBackupReminder, dates.lastMaintenance,
                               dates.lastMaintenanceReminder}) {
        quint64 bits = 0;
        // Mirrors LoadReminders: each double's bit pattern as 8 little-endian bytes, in the order
        // of fieldsOf, 32 bytes in all.
        std::memcpy(&bits, &value, sizeof bits);
        char little[8];
        qToLittleEndian(bits, little);
        bytes.append(little, sizeof little);
    }
    writeWholeFile(settingsFilePath(settingsDirectory, kFileName), bytes);
}

void BackupDone() {
    ReminderDates& dates = reminderDates();
    // Both dates move, so this reminder cannot be due again until the work is 14 days old.
    dates.lastBackup = dates.lastBackupReminder = now();
}

void MaintenanceDone() {
    ReminderDates& dates = reminderDates();
    dates.lastMaintenance = dates.lastMaintenanceReminder = now();
}

DueReminders dueReminders(const ReminderDates& dates, double now) {
    const long long today = dayNumber(now);
    return {intervalPassed(today, dates.lastBackup, kReminderInterval) &&
                intervalPassed(today, dates.lastBackupReminder, kQuietInterval),
            intervalPassed(today, dates.lastMaintenance, kReminderInterval) &&
                intervalPassed(today, dates.lastMaintenanceReminder, kQuietInterval)};
}

ReminderOutcome CheckReminders(ReminderDates& dates, double now, GeneralOptions& options,
                               const ReminderPrompt& prompt) {
    const DueReminders due = dueReminders(dates, now);
    if (!due.any())
        return {};
    // An empty answer leaves the dates and options untouched and reports nothing shown.
    const std::optional<ReminderChoice> choice = prompt();
    if (!choice)
        return {};
    // Only the due reminders' dates move; one that was not due keeps its date.
    if (due.backup)
        dates.lastBackupReminder = now;
    if (due.maintenance)
        dates.lastMaintenanceReminder = now;
    options.displayReminders = !choice->doNotDisplay;
    return {true, choice->goToMaintenance};
}
