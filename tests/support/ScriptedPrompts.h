#pragma once

#include "SecurityPrompts.h"

#include <QList>
#include <QStringList>
#include <deque>

// Answers the log-in, password and text prompts with what the test queued (a cancel when
// nothing is queued) and records what was asked. Installs itself while it lives; for the test
// programs that link the security library.
class ScriptedPrompts : public security::SecurityPrompts {
public:
    ScriptedPrompts() { m_previous = security::setSecurityPrompts(this); }
    ~ScriptedPrompts() override { security::setSecurityPrompts(m_previous); }

    void typeLogIn(const QString& userId, const QString& password) {
        m_logIns.push_back(security::Credentials{userId, password});
    }
    void typePassword(const QString& password) { m_passwords.push_back(password); }
    void typeText(const QString& text) { m_texts.push_back(text); }

    QList<security::LoginLayout> logInsAsked;
    QStringList passwordsAsked;
    QStringList textsAsked;

    std::optional<security::Credentials> logIn(const security::LoginLayout& layout) override {
        logInsAsked << layout;
        return next(m_logIns);
    }
    std::optional<QString> password(const QString& prompt, int) override {
        passwordsAsked << prompt;
        return next(m_passwords);
    }
    std::optional<QString> text(const QString& title, const QString& prompt) override {
        textsAsked << title + " / " + prompt;
        return next(m_texts);
    }

private:
    template <typename T> static std::optional<T> next(std::deque<T>& queue) {
        if (queue.empty())
            return std::nullopt;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }

    security::SecurityPrompts* m_previous = nullptr;
    std::deque<security::Credentials> m_logIns;
    std::deque<QString> m_passwords;
    std::deque<QString> m_texts;
};
