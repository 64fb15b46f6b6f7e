/*
 * Answers the letter-tab questions over the record store. LetterSequence walks a snapshot of the
 * per-letter record counts to find where Previous and Next lead, and whether they are enabled.
 * LetterTabs keeps the current letter and asks the store to narrow the browse cursor to that
 * letter's range. sequence() reads the counts from the store on each call, so a sequence only
 * reflects the counts at that moment.
 */
#include "LetterTabs.h"

#include "RecordStore.h"

#include <algorithm>

namespace {

bool isLetter(char letter) {
    return letter >= 'A' && letter <= 'Z';
}

} // namespace

std::uint32_t LetterSequence::count(char letter) const {
    // Anything outside 'A'..'Z' counts as empty, including 0 and the 'A' - 1 and 'Z' + 1 bounds
    // that firstWithRecords and lastWithRecords pass in.
    return isLetter(letter) ? m_counts[letter - 'A'] : 0;
}

char LetterSequence::PreviousLetter(char letter) const {
    // The start is clamped to 'Z' + 1 before stepping back, so PreviousLetter('Z' + 1) begins its
    // search at 'Z'.
    for (char earlier = static_cast<char>(std::min<int>(letter, 'Z' + 1) - 1); earlier >= 'A';
         --earlier)
        if (count(earlier) > 0)
            return earlier;
    return 0;
}

char LetterSequence::NextLetter(char letter) const {
    // The start is clamped to 'A' - 1 before stepping on, so NextLetter('A' - 1) begins its search
    // at 'A'.
    for (char later = static_cast<char>(std::max<int>(letter, 'A' - 1) + 1); later <= 'Z'; ++later)
        if (count(later) > 0)
            return later;
    return 0;
}

std::optional<LetterSequence::Target> LetterSequence::previousTarget(int cardPosition, char letter,
                                                                     int setCount) const {
    // cardPosition is 1-based and the target is 0-based, so the record before card 3 sits at
    // position 1.
    const int target = cardPosition - 2;
    if (!m_inForce)
        return Target{0, std::max(0, target)};
    if (target >= 0 && setCount > 0)
        return Target{letter, target};
    char earlier = PreviousLetter(letter);
    // Example: only 'C' holds records, 4 of them, and the card is C's first. The target is -1 and
    // no earlier letter holds records, so the search falls back to 'C' and gives Target{'C', 3}.
    if (earlier == 0)
        earlier = firstWithRecords(); // the first record wraps to the end of its own letter
    if (earlier == 0)
        return std::nullopt;
    // count - 1 is the last record of the letter that was found.
    return Target{earlier, static_cast<int>(count(earlier)) - 1};
}

std::optional<LetterSequence::Target> LetterSequence::nextTarget(int cardPosition, char letter,
                                                                 int setCount) const {
    // The 1-based card position equals the next record's 0-based index: after card 3 comes index
    // 3.
    const int target = cardPosition;
    if (!m_inForce)
        return Target{0, std::min(target, std::max(0, setCount - 1))};
    // The target stays in the letter while an index within the set remains. Once target ==
    // setCount, the search moves to the next letter holding records.
    if (target <= setCount - 1)
        return Target{letter, target};
    char later = NextLetter(letter);
    if (later == 0)
        later = lastWithRecords(); // the last record wraps to the start of its own letter
    if (later == 0)
        return std::nullopt;
    // Position 0 is the first record of the letter that was found.
    return Target{later, 0};
}

bool LetterSequence::previousEnabled(int cardPosition, char letter) const {
    if (cardPosition > 1)
        return true;
    // On the first card, Previous is enabled only when letter tabs apply and an earlier letter
    // holds records. Unlike previousTarget, this test does not count the wrap to the end of the
    // same letter.
    return m_inForce && letter != 'A' && PreviousLetter(letter) != 0;
}

bool LetterSequence::nextEnabled(int cardPosition, char letter, int setCount) const {
    if (cardPosition < setCount)
        return true;
    // On the last card the same holds forward: Next needs letter tabs in force and a later letter
    // with records, and the wrap in nextTarget is not counted.
    return m_inForce && letter != 'Z' && NextLetter(letter) != 0;
}

bool LetterTabs::inForce() const {
    return m_store.LetterTabsActive();
}

bool LetterTabs::GoToLetter(char letter) {
    // Any non-letter falls back to 'A'.
    m_current = isLetter(letter) ? letter : 'A';
    // The noted browse position is dropped before the range changes, so no position noted under
    // the previous letter is reused.
    m_position.forget();
    return m_store.ApplyLetterRange(m_store.browse(), m_current);
}

void LetterTabs::RecountLetter(std::uint32_t count) {
    // When letter tabs are not in force there is no per-letter count to keep, and the count is
    // ignored.
    if (inForce())
        m_store.RecountLetter(m_current, count);
}

LetterSequence LetterTabs::sequence() const {
    std::array<std::uint32_t, 26> counts{};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        counts[letter - 'A'] = m_store.letterCount(letter);
    return LetterSequence(inForce(), counts);
}

LetterTabs::Look LetterTabs::look(char letter) const {
    // The checks run in order: with letter tabs off, even the current letter shows as Disabled
    // rather than Selected.
    if (!inForce())
        return Look::Disabled;
    if (letter == m_current)
        return Look::Selected;
    return m_store.letterCount(letter) > 0 ? Look::WithRecords : Look::Empty;
}
