#pragma once

#include "PageItems.h"
#include "PageSetup.h"
#include "_Reps.h"

#include <QColor>
#include <QString>
#include <optional>

// The page and the body font a report definition asks for.
namespace reports {

// A length as the definition keeps it, "." or "," as its decimal mark; 0 when it is no number.
double lengthValue(const QString& text);

// Why the margins leave no room to print (less than one unit across or down), or nothing.
std::optional<QString> marginProblem(const TReportRec& definition);

// Paper, orientation and margins in inches.
reportengine::PageSetup pageSetupOf(const TReportRec& definition);
reportengine::FontSpec bodyFontOf(const TReportRec& definition);

// Colours are stored as 0x00BBGGRR.
QColor colorFromStored(std::int32_t stored);
std::int32_t storedColor(const QColor& color);

} // namespace reports
