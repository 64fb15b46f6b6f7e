#include "Directories.h"
#include "GuardedApplication.h"
#include "HelpCommands.h"
#include "Options.h"
#include "Product.h"
#include "Startup.h"
#include "TerminationSignals.h"
#include "Unit3.h"
#include "_About.h"
#include "_hints.h"
#include "_remdlg.h"
#include "platform/DesktopStyle.h"
#include "platform/HelpKey.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBoxResponder.h"
#include "tray.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A program started from a terminal or a script may only be asked what it is: that is
// answered without a window, and without a display.
std::optional<int> answerCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Larkspan %s\n", LARKSPAN_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: larkspan [--help | --version]\n"
                        "Larkspan keeps an inventory of items in dBASE tables. It opens its "
                        "window and takes no\nfile names: it finds its database in its data "
                        "directory (see larkspan(1)).\n\n"
                        "  --help      print this text and exit\n"
                        "  --version   print the version and exit\n");
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    GuardedApplication app(argc, argv);
    QApplication::setStyle(new platform::DesktopStyle);
    installProductParameters(larkspanProduct());
    const ProductParameters& product = productParameters();
    QApplication::setApplicationName(product.applicationTitle);
    QApplication::setDesktopFileName("org.example.larkspan");
    QApplication::setWindowIcon(
        QIcon::fromTheme("org.example.larkspan", QIcon(":/icons/org.example.larkspan.svg")));

    platform::MessageBoxResponder messageBoxes(product.productTitle);
    platform::setMessageResponder(&messageBoxes);
    platform::HelpWindow helpWindow(
        QDir(QApplication::applicationDirPath() + "/help"),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/help.ini");
    platform::setHelp(&helpWindow);
    platform::HelpKeyFilter helpKey;
    app.installEventFilter(&helpKey);

    // A stop request may come at any moment, even while a question or a dialog is open: no
    // new question is asked (each gets the answer that changes nothing), open dialogs and
    // menus are cancelled and allowed to finish their own work, and then every window closes
    // as if the user had closed it, so the run ends through its normal shut-down.
    bool terminating = false;
    platform::CautiousResponder cautious;
    // Nothing asks to back up, and nothing hides into the tray, while the program is ending.
    const auto endQuietly = [] {
        reminders::programEnding();
        if (TTrayForm* tray = TTrayForm::current())
            tray->programEnding();
    };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, endQuietly);
    std::function<void()> stop = [&] {
        if (QThread::currentThread()->loopLevel() > 1) {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    dialog->reject();
            QTimer::singleShot(10, stop);
            return;
        }
        QApplication::closeAllWindows();
        if (TTrayForm* tray = TTrayForm::current())
            tray->closeHiddenRecordWindow();
        QApplication::quit();
    };
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, [&] {
        terminating = true;
        platform::setMessageResponder(&cautious);
        endQuietly();
        stop();
    });

    auto splash = std::make_unique<TAboutBox>(TAboutBox::Role::Splash);
    splash->show();
    QApplication::processEvents();

    int status = 0;
    if (Startup::prepare(QApplication::applicationDirPath())) {
        TForm3 window;
        platform::setHelpTopic(&window, HelpCommands::kWindowHelpTopic);
        TTrayForm tray(&window, std::make_unique<SystemTrayIcon>());
        reminders::installReminderWindow();
        if (window.databaseOpen() && !terminating) {
            if (tray.startsHidden())
                tray.startInTray();
            else
                window.show();
            splash.reset();
            QTimer::singleShot(0, &window, [&] {
                if (generalOptions().displayTips && window.isVisible() && !terminating)
                    runTipsDialog(&window);
                Startup::checkLastShutdown();
            });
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
