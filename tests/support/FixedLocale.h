#pragma once

#include "platform/Locale.h"

// Fixes the decimal and thousands separators for one test and restores the system's after.
class FixedLocale {
public:
    FixedLocale(QChar decimal, QChar thousands) {
        platform::LocaleSettings settings;
        settings.decimalSeparator = decimal;
        settings.thousandsSeparator = thousands;
        platform::setLocale(settings);
    }
    ~FixedLocale() { platform::resetLocaleToSystem(); }
    FixedLocale(const FixedLocale&) = delete;
    FixedLocale& operator=(const FixedLocale&) = delete;
};
