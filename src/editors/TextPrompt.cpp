/*
 * Holds the one prompt in force for the list editor's questions. By default it is a process-wide
 * input box; setTextPrompt swaps in another, and passing nullptr brings the box back.
 */
#include "TextPrompt.h"

#include <QApplication>
#include <QInputDialog>

namespace lookup {
namespace {

class InputBox : public TextPrompt {
public:
    std::optional<QString> ask(const QString& title, const QString& prompt,
                               const QString& initial) override {
        bool confirmed = false;
        // The box hangs on the active window; confirmed tells OK from Cancel, so an empty text
        // confirmed with OK is still an answer.
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                   QLineEdit::Normal, initial, &confirmed);
        if (!confirmed)
            return std::nullopt;
        return text;
    }
};

InputBox g_inputBox;
TextPrompt* g_prompt = &g_inputBox;

} // namespace

TextPrompt& textPrompt() {
    return *g_prompt;
}

TextPrompt* setTextPrompt(TextPrompt* prompt) {
    TextPrompt* previous = g_prompt;
    g_prompt = prompt ? prompt : &g_inputBox;
    return previous;
}

} // namespace lookup
