/*
 * Shows the shared "not available yet" information message.
 */
#include "NotAvailable.h"

#include "platform/Messages.h"

#include <QObject>

void showNotAvailableYet() {
    platform::information(QObject::tr("Not available yet."));
}
