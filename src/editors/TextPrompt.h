#pragma once

#include <QString>
#include <optional>

// Every one-line question of the list editor goes through here, so that tests can answer it.
namespace lookup {

class TextPrompt {
public:
    virtual ~TextPrompt() = default;
    // The text the user confirmed, or nothing when the question was cancelled.
    virtual std::optional<QString> ask(const QString& title, const QString& prompt,
                                       const QString& initial) = 0;
};

// The prompt in force: an input box unless another one is installed.
TextPrompt& textPrompt();
// Installs `prompt` (not owned) and returns the one it replaces; nullptr restores the input box.
TextPrompt* setTextPrompt(TextPrompt* prompt);

} // namespace lookup
