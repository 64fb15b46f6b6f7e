/*
 * Builds the main window from the installed product parameters: the title, a File menu with Exit,
 * a Help menu with Contents and About, and a centred welcome label that shows the title and
 * version text.
 */
#include "MainWindow.h"

#include "ProductParameters.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    const ProductParameters& product = productParameters();
    setWindowTitle(product.productTitle);
    resize(900, 620);

    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(tr("&Contents"), QKeySequence::HelpContents, this,
                        [] { platform::help().showTopic(0); });
    // The product parameters are captured by value, so the About message keeps the texts read when
    // the window was built.
    helpMenu->addAction(tr("&About..."), this, [product] {
        platform::information(product.productTitle + "\n" + product.versionText);
    });

    auto* welcome = new QLabel(
        tr("<h2>%1</h2><p>%2</p>").arg(product.productTitle, product.versionText), this);
    welcome->setAlignment(Qt::AlignCenter);
    setCentralWidget(welcome);
    statusBar()->showMessage(tr("Ready"));
}
