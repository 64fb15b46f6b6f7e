#pragma once

#include "dbase/Column.h"

#include <QList>
#include <QStringList>
#include <vector>

// Which fields a summary can group by and which it can add up. A field is named by its
// position in the caption list; its data column is that position + 2.
namespace summary {

struct SummaryField {
    int position = 0;
    // As a heading: see headingOf.
    QString caption;
    bool operator==(const SummaryField&) const = default;
};

int columnOfField(int position);

// A caption as a heading: the card's trailing colon and mnemonic mark left out.
QString headingOf(QString caption);

// Every field whose column holds neither a memo nor a picture, in caption-list order.
QList<SummaryField> groupFieldChoices(const QStringList& captions,
                                      const std::vector<dbase::ColumnDef>& columns);
// Fields of floating-point columns and of numeric columns with decimals.
QList<SummaryField> numericFieldChoices(const QStringList& captions,
                                        const std::vector<dbase::ColumnDef>& columns);

// Choices that last for the rest of the run.
struct SummarySettings {
    // The field that is added up; the product's until the user picks another.
    int numericField = 0;
    int pointsPerPage = 10;
};
SummarySettings& summarySettings();

} // namespace summary
