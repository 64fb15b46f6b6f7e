#pragma once

#include "_Index.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class RecordStore;
}

// A field as the sort dialog offers it.
struct SortField {
    QString name;       // the field's caption
    int column = 0;     // its record table column
    bool text = false;  // stored in a character column
    bool listed = true; // multi-line and picture fields are no sort fields
};

// The fields of the open database: caption i names field i, which lives in column i + 2.
QList<SortField> sortFields(const QStringList& captions, const store::RecordStore& store);

// The choices of the sort dialog and the rules that keep them to orders an index can hold:
// two text fields share one direction, a secondary field needs a primary field other than
// itself, and no secondary field has no direction.
class SortDialogModel {
public:
    explicit SortDialogModel(const QList<SortField>& fields);

    // Position 0 is "Entry Order" (the record number), then the listed fields.
    QStringList primaryItems() const;
    // Position 0 is "NONE", then the listed fields.
    QStringList secondaryItems() const;

    void load(const store::SortColumns& order);
    store::SortColumns result() const;

    int primaryPosition() const { return m_primary; }
    int secondaryPosition() const { return m_secondary; }
    bool primaryDescending() const { return m_primaryDescending; }
    bool secondaryDescending() const { return m_secondaryDescending; }
    bool secondaryDirectionEnabled() const;

    void choosePrimary(int position);
    void chooseSecondary(int position);
    void choosePrimaryDirection(bool descending);
    // Ignored while the secondary direction is not free.
    void chooseSecondaryDirection(bool descending);

    // A column below the first user column, or one that is not listed, is position 0.
    int positionOf(int column) const;
    int columnAt(int position) const;

private:
    bool isText(int position) const;
    bool bothText() const;
    void applyRules();

    QList<SortField> m_fields; // the listed ones
    int m_primary = 0;
    int m_secondary = 0;
    bool m_primaryDescending = false;
    bool m_secondaryDescending = false;
};
