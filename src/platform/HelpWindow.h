#pragma once

#include "Shell.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace platform {

// The window that shows help pages: back and forward through the pages seen, the contents,
// and finding a text within the page.
class HelpBrowserWindow : public QWidget {
    Q_OBJECT
public:
    HelpBrowserWindow(const QDir& helpDirectory, QString settingsFile);
    ~HelpBrowserWindow() override;

    void showPage(const QString& page);
    void showMissingTopic(int topic);
    // Places the window over the window the user works in, or in the middle of the screen.
    void centreOver(const QWidget* window);
    // Finds the text typed in the find box from the cursor on; wraps around the page.
    bool findInPage(bool backward = false);
    QTextBrowser* browser() const { return m_browser; }
    QLineEdit* findBox() const { return m_findBox; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveSize() const;

    QString m_settingsFile;
    QTextBrowser* m_browser;
    QLineEdit* m_findBox;
    QLabel* m_findResult;
    QAction* m_back;
    QAction* m_forward;
};

// Help pages are HTML files named by their topic number ("12.html") in the help directory
// that ships beside the program; topic 0 is the contents page. The window's size is kept in
// `settingsFile` when one is given.
class HelpWindow : public HelpViewer {
public:
    explicit HelpWindow(QDir helpDirectory, QString settingsFile = {})
        : m_helpDirectory(std::move(helpDirectory)), m_settingsFile(std::move(settingsFile)) {}
    ~HelpWindow() override;
    void showTopic(int topic) override;
    HelpBrowserWindow* window() const { return m_window; }

    static QString pageName(int topic) { return QString::number(topic) + ".html"; }

private:
    QDir m_helpDirectory;
    QString m_settingsFile;
    QPointer<HelpBrowserWindow> m_window;
};

} // namespace platform
