#pragma once

#include <QList>
#include <algorithm>

// The included fields of a print dialog, seen as lines: a lead field followed by the fields
// printed in line with it (`Entry::inLine`). Reports and labels keep their entries this way;
// each operation answers the selection after it (-1 for none).
namespace fieldlines {

template <class Entry> int leadOf(const QList<Entry>& entries, int entry) {
    while (entry > 0 && entries[entry].inLine)
        --entry;
    return entry;
}

// One past the last field of the line that `lead` starts.
template <class Entry> int lineEnd(const QList<Entry>& entries, int lead) {
    int end = lead + 1;
    while (end < entries.size() && entries[end].inLine)
        ++end;
    return end;
}

// Removing a lead removes the fields in line with it.
template <class Entry> int remove(QList<Entry>& entries, int selected) {
    if (selected < 0 || selected >= entries.size())
        return selected;
    const int end = entries[selected].inLine ? selected + 1 : lineEnd(entries, selected);
    entries.remove(selected, end - selected);
    return std::min<int>(selected, static_cast<int>(entries.size()) - 1);
}

// A line moves above the line before it; an in-line field only swaps with the in-line field
// before it.
template <class Entry> int moveUp(QList<Entry>& entries, int selected) {
    if (selected < 0 || selected >= entries.size())
        return selected;
    if (entries[selected].inLine) {
        if (selected > 0 && entries[selected - 1].inLine) {
            entries.swapItemsAt(selected, selected - 1);
            return selected - 1;
        }
        return selected;
    }
    if (selected == 0)
        return selected;
    const int previous = leadOf(entries, selected - 1);
    const int end = lineEnd(entries, selected);
    const QList<Entry> line = entries.mid(selected, end - selected);
    entries.remove(selected, end - selected);
    for (int i = 0; i < line.size(); ++i)
        entries.insert(previous + i, line[i]);
    return previous;
}

// A line moves below the line after it; an in-line field only swaps with the in-line field
// after it.
template <class Entry> int moveDown(QList<Entry>& entries, int selected) {
    if (selected < 0 || selected >= entries.size())
        return selected;
    if (entries[selected].inLine) {
        if (selected + 1 < entries.size() && entries[selected + 1].inLine) {
            entries.swapItemsAt(selected, selected + 1);
            return selected + 1;
        }
        return selected;
    }
    const int end = lineEnd(entries, selected);
    if (end >= entries.size())
        return selected;
    const int nextEnd = lineEnd(entries, end);
    const QList<Entry> next = entries.mid(end, nextEnd - end);
    entries.remove(end, nextEnd - end);
    for (int i = 0; i < next.size(); ++i)
        entries.insert(selected + i, next[i]);
    return selected + static_cast<int>(next.size());
}

} // namespace fieldlines
