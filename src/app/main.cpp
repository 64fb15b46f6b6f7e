#include "Directories.h"
#include "Product.h"
#include "Startup.h"
#include "TerminationSignals.h"
#include "Unit3.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBoxResponder.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installProductParameters(larkspanProduct());
    const ProductParameters& product = productParameters();
    QApplication::setApplicationName(product.applicationTitle);
    QApplication::setApplicationDisplayName(product.applicationTitle);

    platform::MessageBoxResponder messageBoxes(product.productTitle);
    platform::setMessageResponder(&messageBoxes);
    platform::HelpWindow helpWindow(QDir(QApplication::applicationDirPath() + "/help"));
    platform::setHelp(&helpWindow);

    // A stop request may come at any moment, even while a question is open: open questions
    // get the answer that changes nothing, no new ones are asked, and every window closes as
    // if the user had closed it; the run then ends through its normal shut-down.
    bool terminating = false;
    platform::CautiousResponder cautious;
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, [&] {
        terminating = true;
        platform::setMessageResponder(&cautious);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    int status = 0;
    if (Startup::prepare(QApplication::applicationDirPath())) {
        TForm3 window;
        if (window.databaseOpen() && !terminating) {
            window.show();
            QTimer::singleShot(0, &window, [] { Startup::checkLastShutdown(); });
            status = QApplication::exec();
        }
    }
    // The window, and with it the database, is gone before the run is marked as ended.
    if (status == 0 && !directories().settingsDirectory.isEmpty())
        Startup::finish();

    platform::setHelp(nullptr);
    platform::setMessageResponder(nullptr);
    return status;
}
