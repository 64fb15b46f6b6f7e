#pragma once

#include "Shell.h"

#include <QDir>
#include <QPointer>

class QTextBrowser;

namespace platform {

// Help pages are HTML files named by their topic number ("12.html") in the help directory
// that ships beside the program; topic 0 is the contents page.
class HelpWindow : public HelpViewer {
public:
    explicit HelpWindow(QDir helpDirectory) : m_helpDirectory(std::move(helpDirectory)) {}
    ~HelpWindow() override;
    void showTopic(int topic) override;

    static QString pageName(int topic) { return QString::number(topic) + ".html"; }

private:
    QDir m_helpDirectory;
    QPointer<QTextBrowser> m_browser;
};

} // namespace platform
