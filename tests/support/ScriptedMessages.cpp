/*
 * Records each shown message in order and answers from the test's queue, oldest first, or with a
 * default chosen from the message's buttons.
 */
#include "ScriptedMessages.h"

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const auto& message : m_shown)
        result << message.text;
    return result;
}

platform::MessageAnswer ScriptedMessages::show(const platform::Message& message) {
    m_shown << message;
    if (!m_answers.empty()) {
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With nothing queued, a Yes/No or Yes/No/Cancel message gets Yes and any other button set
    // gets Ok.
    const bool question = message.buttons == platform::MessageButtons::YesNo ||
                          message.buttons == platform::MessageButtons::YesNoCancel;
    return question ? platform::MessageAnswer::Yes : platform::MessageAnswer::Ok;
}
