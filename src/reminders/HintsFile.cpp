/*
 * Reads the tips file into lines, answers the tip count from its first line and a tip's text by
 * its bracketed heading. TipChoice keeps the shown tip number between 1 and the count, moving it
 * one step at a time.
 */
#include "HintsFile.h"

#include "SettingsFile.h"

#include <algorithm>

std::optional<HintsFile> HintsFile::open(const QString& path) {
    std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return std::nullopt;
    return HintsFile(std::move(*lines));
}

int HintsFile::count() const {
    if (m_lines.isEmpty())
        return 0;
    bool ok = false;
    // For example, " 12 " gives 12, while "twelve" or "-3" gives 0.
    const int n = m_lines.first().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString HintsFile::tip(int k) const {
    const QString heading = '[' + QString::number(k) + ']';
    // The search starts after the count line, or at the end of an empty list, so the count line is
    // never taken as a heading; tip(3) looks for a line reading "[3]".
    const auto start =
        std::find_if(m_lines.cbegin() + std::min<qsizetype>(1, m_lines.size()), m_lines.cend(),
                     [&](const QString& line) { return line.trimmed() == heading; });
    if (start == m_lines.cend())
        return {};
    QStringList text;
    for (auto line = start + 1; line != m_lines.cend() && !line->startsWith('['); ++line)
        text << *line;
    return text.join('\n').trimmed();
}

TipChoice::TipChoice(int count, const std::function<int(int)>& random) : m_count(count) {
    // With count 5, random(4) answers 0..3, so the first tip is 1..4; with a count of 0 or 1 the
    // tip stays 1.
    if (count > 1)
        m_current = 1 + random(count - 1);
}

void TipChoice::back() {
    if (canGoBack())
        --m_current;
}

void TipChoice::forward() {
    if (canGoForward())
        ++m_current;
}
