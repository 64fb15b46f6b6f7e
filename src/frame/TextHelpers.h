#pragma once

#include <QString>

// Text helpers shared by the editors, filters, reports and exchange. The number helpers use
// the system's decimal and thousands separators.

// True for an empty text and for one made only of spaces and control characters.
bool IsBlank(const QString& text);
// Upper-cases character by character, so the text keeps its length.
QString UpperText(const QString& text);
// Keeps the digits and the last "." or "," of the text, written as the system decimal
// separator; a leading separator gets a "0" before it.
QString NumberText(const QString& text);
// The number in the digits and decimal separators of the text; everything else, a minus sign
// included, is dropped. 0 when no number is left.
double ParseNumber(const QString& text);
// The integer the text holds once the thousands separators are gone, else 0.
int ParseInteger(const QString& text);
