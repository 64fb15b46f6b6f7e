/*
 * Turns a Message into a modal QMessageBox over the active window. The message's kind picks the
 * icon, its buttons pick the standard buttons, and the button clicked is mapped back to a
 * MessageAnswer. The Help button is rewired so that it opens the message's help topic instead of
 * ending the box.
 */
#include "MessageBoxResponder.h"

#include "Shell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        // Leaving the switch here makes Information share the final return, so the function
        // returns a value on every path.
        break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::OkHelp:
        return QMessageBox::Ok | QMessageBox::Help;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer MessageBoxResponder::show(const Message& message) {
    QMessageBox box(iconFor(message.kind), m_title, message.text, buttonsFor(message.buttons),
                    QApplication::activeWindow());
    // The Help button shows the topic and leaves the question open, as users expect.
    if (QAbstractButton* helpButton = box.button(QMessageBox::Help)) {
        // Removing every connection of the Help button stops it from closing the box; only the
        // topic connection made next remains.
        helpButton->disconnect();
        // The topic is captured by value, so the lambda holds its own copy of the number.
        QObject::connect(helpButton, &QAbstractButton::clicked,
                         [topic = message.helpTopic] { help().showTopic(topic); });
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    // Ok, and any other result of exec, maps to Ok.
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace platform
