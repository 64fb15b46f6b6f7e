#pragma once

#include <QString>

// Reading amounts out of field text: the digits and decimal separator as ParseNumber keeps
// them, negative when the text holds a "-" or a "(" anywhere.
double signedAmount(const QString& text);

// False when what ParseNumber keeps of the text is no number (two decimal separators, or one
// without a digit), which ParseNumber itself reports as 0. A text with nothing to keep
// converts, to 0.
bool amountTextConverts(const QString& text);
