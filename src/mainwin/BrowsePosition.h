#pragma once

#include <cstdint>

namespace dbase {
class Cursor;
}

// Moves the browse cursor to a position of its set from the nearest place it knows: the set's
// first or last record, the record the cursor was left on by the previous move, or the card's
// record, which the card cursor stands on. So paging near the end, page by page, or record by
// record from the card never walks the whole set. A known place counts only while its cursor
// still stands on its record and the set still has the record count it had then.
class BrowsePosition {
public:
    // Stands on record n (0-based) of the set, or past the last record when n >= count.
    void moveTo(dbase::Cursor& cursor, int n, int count);
    // The cursor stands on record n of a set of `count` records.
    void note(const dbase::Cursor& cursor, int n, int count);
    // The card cursor stands on record n of the set; it must outlive the note or be forgotten.
    void noteCard(const dbase::Cursor& card, int n, int count);
    // The set changed (another range, sort order or filter, or a stored record that may have
    // moved): every known place is forgotten.
    void forget();

private:
    struct Place {
        int position = 0;
        std::uint32_t record = 0; // 0: unknown
        int count = -1;
        bool holds(const dbase::Cursor& cursor, int setCount) const;
    };
    Place m_cursorPlace;
    Place m_cardPlace;
    const dbase::Cursor* m_card = nullptr;
};
