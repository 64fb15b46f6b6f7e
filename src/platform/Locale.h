#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The user's number and date conventions, read once from the system and replaceable in tests.
struct LocaleSettings {
    QChar decimalSeparator = '.';
    QChar thousandsSeparator = ',';
    QChar dateSeparator = '/';
    // In the letters d, M and y, e.g. "M/d/yyyy" or "dd.MM.yyyy".
    QString shortDateFormat = "M/d/yyyy";

    static LocaleSettings fromSystem();
};

const LocaleSettings& locale();
void setLocale(const LocaleSettings& settings);
void resetLocaleToSystem();

} // namespace platform
