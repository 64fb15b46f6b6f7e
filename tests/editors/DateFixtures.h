#pragma once

#include "platform/Clock.h"
#include "platform/Locale.h"

// Fixes the date separator, the system's short date format and today's date for one test,
// and restores the system's after.
class FixedDateSettings {
public:
    explicit FixedDateSettings(QChar separator = '/', const QString& shortDateFormat = "M/d/yyyy",
                               const QDate& today = QDate(2026, 6, 15))
        : m_clock(QDateTime(today, QTime(12, 0))) {
        platform::LocaleSettings settings;
        settings.dateSeparator = separator;
        settings.shortDateFormat = shortDateFormat;
        platform::setLocale(settings);
        m_previousClock = platform::setClock(&m_clock);
    }
    ~FixedDateSettings() {
        platform::setClock(m_previousClock);
        platform::resetLocaleToSystem();
    }
    FixedDateSettings(const FixedDateSettings&) = delete;
    FixedDateSettings& operator=(const FixedDateSettings&) = delete;

    QDate today() const { return m_clock.today(); }

private:
    platform::FixedClock m_clock;
    const platform::Clock* m_previousClock = nullptr;
};
