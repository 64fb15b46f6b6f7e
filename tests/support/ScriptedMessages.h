#pragma once

#include "platform/Messages.h"

#include <QList>
#include <deque>

// Records every message the code under test shows and answers with the answers queued by
// the test (or the first button when none is queued). Installs itself while it lives.
class ScriptedMessages : public platform::MessageResponder {
public:
    ScriptedMessages() { m_previous = platform::setMessageResponder(this); }
    ~ScriptedMessages() override { platform::setMessageResponder(m_previous); }

    void answerNext(platform::MessageAnswer answer) { m_answers.push_back(answer); }
    const QList<platform::Message>& shown() const { return m_shown; }
    QStringList texts() const;

    platform::MessageAnswer show(const platform::Message& message) override;

private:
    platform::MessageResponder* m_previous = nullptr;
    std::deque<platform::MessageAnswer> m_answers;
    QList<platform::Message> m_shown;
};
