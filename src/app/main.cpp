#include "MainWindow.h"
#include "Product.h"
#include "TerminationSignals.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBoxResponder.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installProductParameters(larkspanProduct());
    const ProductParameters& product = productParameters();
    QApplication::setApplicationName(product.applicationTitle);
    QApplication::setApplicationDisplayName(product.productTitle);

    platform::MessageBoxResponder messageBoxes(product.productTitle);
    platform::setMessageResponder(&messageBoxes);
    platform::HelpWindow helpWindow(QDir(QApplication::applicationDirPath() + "/help"));
    platform::setHelp(&helpWindow);

    MainWindow window;
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &window,
                     &QWidget::close);
    window.show();
    const int status = QApplication::exec();

    platform::setHelp(nullptr);
    platform::setMessageResponder(nullptr);
    return status;
}
