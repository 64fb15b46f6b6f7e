#pragma once

#include <QString>

// Every message box of the program goes through here, so that tests can answer them.
namespace platform {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class MessageButtons { Ok, OkHelp, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    MessageKind kind = MessageKind::Information;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    int helpTopic = 0; // 0: no help topic
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// Answers without showing anything, and always the answer that changes nothing: OK, No or
// Cancel. In force while the program is being stopped from outside.
class CautiousResponder : public MessageResponder {
public:
    MessageAnswer show(const Message& message) override;
};

// The responder in force; the program installs the message-box one at start.
MessageResponder& messageResponder();
// Installs `responder` (not owned) and returns the one it replaces; nullptr restores the
// default, which answers every message with its first button without showing anything.
MessageResponder* setMessageResponder(MessageResponder* responder);

MessageAnswer showMessage(const Message& message);
void error(const QString& text, int helpTopic = 0);
void warning(const QString& text, int helpTopic = 0);
void information(const QString& text, int helpTopic = 0);
// Yes/No questions; true for Yes.
bool confirm(const QString& text, MessageKind kind = MessageKind::Confirmation, int helpTopic = 0);

} // namespace platform
