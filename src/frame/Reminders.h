#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct GeneralOptions;

// The dates behind the backup and maintenance reminders, kept in "remind.dat" in the settings
// directory: four little-endian 64-bit floating-point date-times (days since 30 December 1899,
// the fraction the time of day). 0 means "never".
struct ReminderDates {
    double lastBackup = 0;
    double lastBackupReminder = 0;
    double lastMaintenance = 0; // the last reindex or pack
    double lastMaintenanceReminder = 0;

    bool operator==(const ReminderDates&) const = default;
};

// The dates of this run: loaded at start-up, saved at the end.
ReminderDates& reminderDates();

// A local date and time as the date-time number the file keeps, and back.
double dateTimeValue(const QDateTime& moment);
QDateTime dateTimeFromValue(double value);

// A missing file gives "never" for every date; a short or damaged one for each date it does
// not hold whole and sound.
ReminderDates LoadReminders(const QString& settingsDirectory);
// A file that cannot be written is skipped. A date that is still "never" stays so: the
// reminder keeps asking until the backup or the maintenance is done.
void SaveReminders(const QString& settingsDirectory, const ReminderDates& dates);

// Called by maintenance after a successful backup, or a successful reindex or pack: the date
// of the work and of its reminder become now, on this run's dates.
void BackupDone();
void MaintenanceDone();

struct DueReminders {
    bool backup = false;
    bool maintenance = false;

    bool any() const { return backup || maintenance; }
};

// A reminder is due when its work was last done 14 days ago or more and it was last shown 7
// days ago or more, in whole days (a time after noon counts as the next day).
DueReminders dueReminders(const ReminderDates& dates, double now);

// What the user answered in the reminder window.
struct ReminderChoice {
    bool goToMaintenance = false;
    bool doNotDisplay = false;
};
// Shows the reminder window; nothing when it was not shown (the program is ending).
using ReminderPrompt = std::function<std::optional<ReminderChoice>()>;

struct ReminderOutcome {
    bool shown = false;
    bool goToMaintenance = false;
};

// When a reminder is due, asks through `prompt`; a shown reminder is not shown again for 7
// days, and its answer sets whether reminders are displayed at all.
ReminderOutcome CheckReminders(ReminderDates& dates, double now, GeneralOptions& options,
                               const ReminderPrompt& prompt);
