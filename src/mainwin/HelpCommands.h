#pragma once

#include <QString>

// The Help menu's own commands, over the desktop shell.
namespace HelpCommands {

inline constexpr int kWindowHelpTopic = 1;
inline const QString kSupportAddress = QStringLiteral("support@larkspan.example.org");

void showContents();
// Opens "manual.rtf" beside the program with the program the desktop has for it.
void openManual();
// Starts a new message to the support address in the desktop's mail program.
void emailSupport();
// The product's home page and its questions page in the user's web browser.
void openHomePage();
void openQuestionsPage();

} // namespace HelpCommands
