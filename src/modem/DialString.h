#pragma once

#include <QString>

// What the modem dials for a number as the user wrote it: letters become the digits of their
// telephone keys (1-800-FLOWERS dials 18003569377); digits and the dial characters "*", "#",
// "+" and "," (a pause) stay; spaces, brackets, hyphens and anything else are left out.
QString dialDigits(const QString& number);
