/*
 * Implements the nearest-start move. moveTo weighs the steps from the first record, the last
 * record, the cursor's noted place and the card's noted place, walks from the cheapest start, then
 * notes where the cursor ended. note and noteCard store a position with its record number and set
 * count, which holds() checks before a place is used; forget clears all of it.
 */
#include "BrowsePosition.h"

#include "dbase/Cursor.h"

#include <cstdlib>

bool BrowsePosition::Place::holds(const dbase::Cursor& cursor, int setCount) const {
    return record != 0 && count == setCount && cursor.hasRecord() &&
           cursor.recordNumber() == record;
}

void BrowsePosition::moveTo(dbase::Cursor& cursor, int n, int count) {
    if (!cursor.isOpen())
        return;
    // Any n out of range, a negative one included, leaves the cursor past the last record: last,
    // then next.
    if (n >= count || n < 0) {
        cursor.last();
        cursor.next();
        return;
    }
    // Starting from the first record costs n steps; another start replaces it only when strictly
    // shorter, so a tie keeps the earlier candidate.
    enum class From { First, Last, Cursor, Card } from = From::First;
    int steps = n;
    const auto consider = [&](From candidate, int distance) {
        if (distance < steps) {
            from = candidate;
            steps = distance;
        }
    };
    consider(From::Last, count - 1 - n);
    if (m_cursorPlace.holds(cursor, count))
        consider(From::Cursor, std::abs(n - m_cursorPlace.position));
    if (m_card && m_cardPlace.holds(*m_card, count))
        consider(From::Card, std::abs(n - m_cardPlace.position) + 1);
    switch (from) {
    case From::First:
        cursor.first();
        cursor.moveBy(n);
        break;
    case From::Last:
        cursor.last();
        cursor.moveBy(n - (count - 1));
        break;
    case From::Cursor:
        cursor.moveBy(n - m_cursorPlace.position);
        break;
    case From::Card:
        cursor.goToRecordOf(*m_card);
        cursor.moveBy(n - m_cardPlace.position);
        break;
    }
    note(cursor, n, count);
}

void BrowsePosition::note(const dbase::Cursor& cursor, int n, int count) {
    // A cursor on no record stores 0, which holds() never accepts.
    m_cursorPlace = {n, cursor.hasRecord() ? cursor.recordNumber() : 0, count};
}

void BrowsePosition::noteCard(const dbase::Cursor& card, int n, int count) {
    m_card = &card;
    m_cardPlace = {n, card.hasRecord() ? card.recordNumber() : 0, count};
}

void BrowsePosition::forget() {
    m_cursorPlace = {};
    m_cardPlace = {};
    m_card = nullptr;
}
