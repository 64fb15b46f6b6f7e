#pragma once

#include "BrowsePosition.h"

#include <array>
#include <cstdint>
#include <optional>

namespace store {
class RecordStore;
}

// Which letters hold records and where Previous and Next lead across them. Letters are
// 'A'..'Z'; 0 stands for no letter.
class LetterSequence {
public:
    LetterSequence(bool inForce, const std::array<std::uint32_t, 26>& counts)
        : m_inForce(inForce), m_counts(counts) {}

    bool inForce() const { return m_inForce; }
    std::uint32_t count(char letter) const;
    // The nearest letter before (after) `letter` that holds records, or 0.
    char PreviousLetter(char letter) const;
    char NextLetter(char letter) const;
    char firstWithRecords() const { return NextLetter('A' - 1); }
    char lastWithRecords() const { return PreviousLetter('Z' + 1); }

    // Where the card goes: a 0-based position in the set of `letter` (0: the browse set as it
    // is, without letter tabs).
    struct Target {
        char letter = 0;
        int position = 0;
        bool operator==(const Target&) const = default;
    };
    // `cardPosition` is 1-based; `letter` is the card record's letter (the current letter for a
    // new record); `setCount` the record count of that letter's set (of the browse set without
    // letter tabs). No target when letter tabs are in force and no letter holds a record.
    std::optional<Target> previousTarget(int cardPosition, char letter, int setCount) const;
    std::optional<Target> nextTarget(int cardPosition, char letter, int setCount) const;
    bool previousEnabled(int cardPosition, char letter) const;
    bool nextEnabled(int cardPosition, char letter, int setCount) const;

private:
    bool m_inForce;
    std::array<std::uint32_t, 26> m_counts;
};

// The browse set's state over the record store: the current letter, whose range the browse
// cursor shows, how each letter tab looks, and where the browse cursor stands in the set.
class LetterTabs {
public:
    enum class Look { Disabled, WithRecords, Empty, Selected };

    explicit LetterTabs(store::RecordStore& store) : m_store(store) {}

    bool inForce() const;
    char currentLetter() const { return m_current; }
    // Makes `letter` the current letter and restricts the browse cursor to its range; false when
    // letter tabs are not in force (only the filter's range applies then).
    bool GoToLetter(char letter);
    // Back to 'A' without applying a range.
    void ResetLetterTabs() { m_current = 'A'; }
    // Stores the browse cursor's record count as the current letter's count.
    void RecountLetter(std::uint32_t count);
    LetterSequence sequence() const;
    Look look(char letter) const;
    BrowsePosition& browsePosition() { return m_position; }

private:
    store::RecordStore& m_store;
    char m_current = 'A';
    BrowsePosition m_position;
};
