#pragma once

#include <QString>
#include <functional>

namespace reportengine {

// A long text broken into lines of a given width: at its line breaks, between words, and
// inside a word only when the word alone is wider than the line. A read position (a character
// index) lets the text continue where the previous page stopped.
class MemoBuffer {
public:
    // The width of a text in inches, in the font the lines are printed in.
    using Measure = std::function<double(const QString&)>;

    struct Line {
        QString text;
        int next = 0; // where the line after it starts
    };

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setPosition(int position);
    int position() const { return m_position; }
    // Nothing is left to print. An empty text is at its end from the start, yet it still
    // takes one empty line.
    bool atEnd() const { return m_position >= m_text.size(); }

    // The line that starts at `from`; every line takes at least one character, so printing
    // always moves on, however narrow the width.
    Line lineAt(int from, double width, const Measure& measure) const;
    // Lines the rest of the text needs from the read position: at least 1 for an empty text.
    int linesNeeded(double width, const Measure& measure) const;

private:
    int paragraphEnd(int from) const;
    int afterBreak(int at) const;

    QString m_text;
    int m_position = 0;
};

} // namespace reportengine
