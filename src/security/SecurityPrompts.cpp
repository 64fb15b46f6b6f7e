/*
 * Supplies the prompt object that every security question goes through. By default this is a
 * built-in one that shows modal dialogs over the active window. An object installed with
 * setSecurityPrompts replaces it and stays in force until it is replaced or cleared with nullptr.
 */
#include "SecurityPrompts.h"

#include "_Login.h"
#include "_passw.h"

#include <QApplication>
#include <QInputDialog>

namespace security {

namespace {

class DialogPrompts : public SecurityPrompts {
public:
    std::optional<Credentials> logIn(const LoginLayout& layout) override {
        TLoginDlg dialog(layout, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.credentials();
    }

    std::optional<QString> password(const QString& prompt, int helpTopic) override {
        TPasswDlg dialog(prompt, helpTopic, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.password();
    }

    std::optional<QString> text(const QString& title, const QString& prompt) override {
        bool ok = false;
        // ok stays false when the box is cancelled; an accepted empty line comes back as an empty
        // text, not as nothing.
        const QString typed = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                    QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return typed;
    }
};

DialogPrompts g_dialogs;
SecurityPrompts* g_installed = nullptr;

} // namespace

SecurityPrompts& securityPrompts() {
    // Nothing is owned here, so an installed object must outlive its installation.
    return g_installed ? *g_installed : g_dialogs;
}

SecurityPrompts* setSecurityPrompts(SecurityPrompts* prompts) {
    SecurityPrompts* previous = g_installed;
    g_installed = prompts;
    return previous;
}

} // namespace security
