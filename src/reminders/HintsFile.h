#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "hints.txt" beside the program: line 1 holds the number of tips; then each tip k is a line
// "[k]" followed by its text lines, up to the next line that begins with "[".
class HintsFile {
public:
    // Nothing when the file cannot be read.
    static std::optional<HintsFile> open(const QString& path);
    explicit HintsFile(QStringList lines) : m_lines(std::move(lines)) {}

    // The number on line 1; 0 when it is no number.
    int count() const;
    // The text of tip k; empty when the file has no such tip.
    QString tip(int k) const;

private:
    QStringList m_lines;
};

// Which tip the tips window shows, and where its buttons may step.
class TipChoice {
public:
    // The first tip is drawn by `random(n)`, which answers 0..n-1, from the tips but the last
    // (the only one when there is one).
    TipChoice(int count, const std::function<int(int)>& random);

    int current() const { return m_current; }
    bool canGoBack() const { return m_current > 1; }
    bool canGoForward() const { return m_current < m_count; }
    void back();
    void forward();

private:
    int m_count;
    int m_current = 1;
};
