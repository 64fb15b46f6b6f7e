/*
 * Holds memo text and a read position, and breaks the text into printed lines for a width, using a
 * caller-supplied measuring function. lineAt returns one line and the offset where the next
 * begins; linesNeeded walks lineAt from the current position to the end to count lines. Tabs print
 * as spaces.
 */
#include "MemoBuffer.h"

#include <algorithm>

namespace reportengine {
namespace {

bool isBreak(QChar c) {
    return c == '\r' || c == '\n';
}

QString printable(QString text) {
    // Each tab becomes exactly one space, so the length is unchanged and offsets into `whole`
    // match offsets into m_text.
    return text.replace('\t', ' ');
}

} // namespace

void MemoBuffer::setText(const QString& text) {
    m_text = text;
    m_position = 0;
}

void MemoBuffer::setPosition(int position) {
    // For example, -3 becomes 0, and 200 on a 150-character text becomes 150.
    m_position = std::clamp(position, 0, static_cast<int>(m_text.size()));
}

int MemoBuffer::paragraphEnd(int from) const {
    int end = from;
    while (end < m_text.size() && !isBreak(m_text.at(end)))
        ++end;
    return end;
}

// One line break: CR LF, LF CR, or a lone CR or LF.
int MemoBuffer::afterBreak(int at) const {
    if (at >= m_text.size())
        return at;
    const QChar first = m_text.at(at);
    // Two different break characters together form one break, but "\r\r" or "\n\n" is two breaks,
    // so that blank line is kept.
    if (at + 1 < m_text.size() && isBreak(m_text.at(at + 1)) && m_text.at(at + 1) != first)
        return at + 2;
    return at + 1;
}

MemoBuffer::Line MemoBuffer::lineAt(int from, double width, const Measure& measure) const {
    const int end = paragraphEnd(from);
    const QString whole = printable(m_text.mid(from, end - from));
    // The whole paragraph fits; at the end of the text, afterBreak answers `end` itself.
    if (measure(whole) <= width)
        return {whole, afterBreak(end)};

    // The longest start of the paragraph that fits, found by halving: widths only grow.
    int low = 1;
    int high = static_cast<int>(whole.size());
    while (low < high) {
        // Rounding up makes middle exceed low, so the loop ends; for example, low 1 and high 10
        // test 6.
        const int middle = (low + high + 1) / 2;
        if (measure(whole.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    int cut = low;
    // Keeps a surrogate pair together, so the cut never splits a character.
    if (cut < whole.size() && whole.at(cut - 1).isHighSurrogate())
        ++cut;
    // Break after the last space that fits, unless the first word alone is too wide.
    const int space = static_cast<int>(whole.left(cut + 1).lastIndexOf(' '));
    // A space preceded only by spaces does not count as a break point, so the line falls back to a
    // hard cut.
    if (space > 0 && whole.left(space).trimmed().size() > 0) {
        int next = space;
        while (next < whole.size() && whole.at(next) == ' ')
            ++next;
        // Skips the run of spaces, so the next line does not begin with them; if the spaces run to
        // the paragraph's end, the next line begins after the break.
        const int resume = next < whole.size() ? from + next : afterBreak(end);
        int lineEnd = space;
        while (lineEnd > 0 && whole.at(lineEnd - 1) == ' ')
            --lineEnd;
        return {whole.left(lineEnd), resume};
    }
    // The first word alone is too wide, so it is split at the cut.
    return {whole.left(cut), from + cut};
}

int MemoBuffer::linesNeeded(double width, const Measure& measure) const {
    // Empty text still takes one line.
    if (m_text.isEmpty())
        return 1;
    int lines = 0;
    // Counting starts at the current position, not at the start of the text.
    for (int from = m_position; from < m_text.size(); ++lines)
        from = lineAt(from, width, measure).next;
    return lines;
}

} // namespace reportengine
