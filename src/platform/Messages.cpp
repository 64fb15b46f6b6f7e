/*
 * Keeps one replaceable message responder and routes every message call through it. Without an
 * installed responder, a built-in one shows nothing and answers Yes to questions and Ok otherwise.
 * CautiousResponder answers No, Cancel or Ok instead. error, warning and information add a Help
 * button when given a help topic, and confirm asks Yes/No and reports Yes as true.
 */
#include "Messages.h"

namespace platform {
namespace {

class FirstButtonResponder : public MessageResponder {
public:
    MessageAnswer show(const Message& message) override {
        switch (message.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            // The first button of each set: Yes for questions, Ok for Ok and OkHelp.
            return MessageAnswer::Yes;
        default:
            return MessageAnswer::Ok;
        }
    }
};

// A static object, so the fallback exists before anything is installed and after the installed
// responder is removed.
FirstButtonResponder g_default;
MessageResponder* g_responder = nullptr;

} // namespace

MessageAnswer CautiousResponder::show(const Message& message) {
    switch (message.buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

MessageResponder& messageResponder() {
    return g_responder ? *g_responder : g_default;
}

// Returning the replaced responder lets a caller install its own and put the previous one back
// afterwards.
MessageResponder* setMessageResponder(MessageResponder* responder) {
    MessageResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

MessageAnswer showMessage(const Message& message) {
    return messageResponder().show(message);
}

static void notify(MessageKind kind, const QString& text, int helpTopic) {
    // A topic of 0 means none, so only a nonzero topic adds a Help button; for example,
    // error(text, 12) offers Ok and Help.
    showMessage({kind, text, helpTopic ? MessageButtons::OkHelp : MessageButtons::Ok, helpTopic});
}

void error(const QString& text, int helpTopic) {
    notify(MessageKind::Error, text, helpTopic);
}

void warning(const QString& text, int helpTopic) {
    notify(MessageKind::Warning, text, helpTopic);
}

void information(const QString& text, int helpTopic) {
    notify(MessageKind::Information, text, helpTopic);
}

bool confirm(const QString& text, MessageKind kind, int helpTopic) {
    // Any answer but Yes, including Cancel or Ok from a responder, counts as false.
    return showMessage({kind, text, MessageButtons::YesNo, helpTopic}) == MessageAnswer::Yes;
}

} // namespace platform
