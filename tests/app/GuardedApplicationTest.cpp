/*
 * Checks that the application object installed by the test main catches exceptions thrown while
 * events are delivered, reports each as an error message and keeps the event loop going. One
 * exception is a table error thrown from an event handler, the other a standard exception thrown
 * from a timer.
 */
#include "GuardedApplication.h"

#include "ScriptedMessages.h"
#include "dbase/DbError.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A control whose event handler meets a table error nobody expected.
class DamagedControl : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw dbase::DbError(dbase::ErrorKind::Damaged,
                                 "Column PURCHDATE of record 2 holds no valid date");
        return QObject::event(event);
    }
};

} // namespace

TEST(GuardedApplication, AnUnexpectedErrorIsReportedAndTheProgramGoesOn) {
    ASSERT_NE(qobject_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    ScriptedMessages messages;
    DamagedControl control;
    // Both throwing deliveries are queued before one processEvents, so both run in that pass, and
    // the messages come in the order the deliveries were queued.
    QCoreApplication::postEvent(&control, new QEvent(QEvent::User));
    QTimer::singleShot(0, [] { throw std::runtime_error("The list cannot be read"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(
        messages.texts(),
        (QStringList{"An unexpected error stopped the last action:\rColumn PURCHDATE of record 2 "
                     "holds no valid date\rThe program goes on, and the records stored before it "
                     "are kept.",
                     "An unexpected error stopped the last action:\rThe list cannot be read\rThe "
                     "program goes on, and the records stored before it are kept."}));
    for (const platform::Message& message : messages.shown())
        EXPECT_EQ(message.kind, platform::MessageKind::Error);

    // A later timer still runs, showing the loop survived both exceptions.
    bool delivered = false;
    QTimer::singleShot(0, [&delivered] { delivered = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
}
