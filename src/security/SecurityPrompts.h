#pragma once

#include "Login.h"

#include <QString>
#include <optional>

// Every question of the log-in and the password change goes through here, so that tests can
// answer them. The program's own prompts are the log-in and password dialogs.
namespace security {

class SecurityPrompts {
public:
    virtual ~SecurityPrompts() = default;
    // The user ID and password typed into the log-in dialog, or nothing when cancelled.
    virtual std::optional<Credentials> logIn(const LoginLayout& layout) = 0;
    // A password typed into the password dialog under `prompt`.
    virtual std::optional<QString> password(const QString& prompt, int helpTopic) = 0;
    // A line typed under `title` and `prompt`.
    virtual std::optional<QString> text(const QString& title, const QString& prompt) = 0;
};

// The prompts in force: the dialogs unless others are installed.
SecurityPrompts& securityPrompts();
// Installs `prompts` (not owned) and returns the ones they replace; nullptr restores the
// dialogs.
SecurityPrompts* setSecurityPrompts(SecurityPrompts* prompts);

} // namespace security
