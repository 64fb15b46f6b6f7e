/*
 * Catches any exception that escapes an event handler in notify, logs it, and shows the user one
 * message built by unexpectedErrorText, so the event loop keeps running instead of the program
 * ending.
 */
#include "GuardedApplication.h"

#include "platform/Messages.h"

#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QString());
    }
    // Reached only after an exception, so the event counts as not handled; a normal delivery
    // returns the base class's own answer above.
    return false;
}

QString GuardedApplication::unexpectedErrorText(const QString& what) {
    QString text = "An unexpected error stopped the last action:\r";
    text += what.isEmpty() ? QString("(no description)") : what;
    return text + "\rThe program goes on, and the records stored before it are kept.";
}

void GuardedApplication::report(const QString& what) {
    qWarning("Unexpected error: %s", qPrintable(what));
    // An error while the report is on screen is only logged: one message at a time.
    if (m_reporting)
        return;
    // The flag is cleared only after platform::error returns, so exceptions thrown while that
    // message is open are logged but raise no second message.
    m_reporting = true;
    platform::error(unexpectedErrorText(what));
    m_reporting = false;
}
