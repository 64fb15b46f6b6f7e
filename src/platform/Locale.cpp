#include "Locale.h"

#include <QLocale>
#include <optional>

namespace platform {
namespace {

std::optional<LocaleSettings> g_locale;

// Dates are typed as digit groups between separators; a locale that writes its short dates
// with month names and spaces (the C locale's "d MMM yyyy") still gets a visible separator.
QChar firstSeparatorIn(const QString& format) {
    for (QChar ch : format)
        if (!ch.isLetter() && !ch.isSpace())
            return ch;
    return '/';
}

} // namespace

LocaleSettings LocaleSettings::fromSystem() {
    const QLocale system = QLocale::system();
    LocaleSettings settings;
    settings.decimalSeparator = system.decimalPoint().at(0);
    const QString group = system.groupSeparator();
    settings.thousandsSeparator = group.isEmpty() ? QChar(' ') : group.at(0);
    settings.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    settings.dateSeparator = firstSeparatorIn(settings.shortDateFormat);
    return settings;
}

const LocaleSettings& locale() {
    if (!g_locale)
        g_locale = LocaleSettings::fromSystem();
    return *g_locale;
}

void setLocale(const LocaleSettings& settings) {
    g_locale = settings;
}

void resetLocaleToSystem() {
    g_locale.reset();
}

} // namespace platform
