#pragma once

#include "TextPrompt.h"

#include <QStringList>
#include <deque>
#include <optional>

// Answers the questions of the caption commands with queued texts (nothing: cancelled) and
// records each question's title and pre-filled text.
class CaptionPrompt : public lookup::TextPrompt {
public:
    CaptionPrompt() { m_previous = lookup::setTextPrompt(this); }
    ~CaptionPrompt() override { lookup::setTextPrompt(m_previous); }

    // Queueing nullopt makes that question a cancel.
    void answerNext(std::optional<QString> answer) { m_answers.push_back(answer); }
    const QStringList& titles() const { return m_titles; }
    const QStringList& initialTexts() const { return m_initial; }

    std::optional<QString> ask(const QString& title, const QString&,
                               const QString& initial) override {
        m_titles << title;
        m_initial << initial;
        if (m_answers.empty())
            return std::nullopt;
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    lookup::TextPrompt* m_previous = nullptr;
    std::deque<std::optional<QString>> m_answers;
    QStringList m_titles;
    QStringList m_initial;
};
