#include "HelpWindow.h"

#include <QTextBrowser>

namespace platform {

HelpWindow::~HelpWindow() {
    delete m_browser;
}

void HelpWindow::showTopic(int topic) {
    if (!m_browser) {
        m_browser = new QTextBrowser;
        m_browser->setAttribute(Qt::WA_DeleteOnClose);
        m_browser->setWindowTitle(QObject::tr("Help"));
        m_browser->setSearchPaths({m_helpDirectory.absolutePath()});
        m_browser->resize(640, 520);
    }
    const QString page = pageName(topic);
    if (m_helpDirectory.exists(page))
        m_browser->setSource(QUrl(page));
    else
        m_browser->setHtml(QObject::tr("<h2>Help</h2><p>There is no help page for this topic "
                                       "(%1) yet.</p>")
                               .arg(topic));
    m_browser->show();
    m_browser->raise();
    m_browser->activateWindow();
}

} // namespace platform
