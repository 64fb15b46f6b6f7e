/*
 * Implements the help viewer. HelpWindow keeps one HelpBrowserWindow, creates it on the first
 * showTopic, reuses it afterwards, and turns a topic number into a page file name. The browser
 * window combines a text browser with Back, Forward and Contents actions and a find box with
 * shortcuts. When a settings path is given, it reads its size from an INI file when built and
 * writes it back on close. The window deletes itself on close, so HelpWindow tracks it through a
 * QPointer that becomes null then, and the next showTopic builds a new window.
 */
#include "HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr char kSizeKey[] = "help/size";
const QSize kDefaultSize(680, 560);

// The application style's standard pixmap is used whenever the icon theme lacks the named icon.
QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback));
}

} // namespace

HelpBrowserWindow::HelpBrowserWindow(const QDir& helpDirectory, QString settingsFile)
    : m_settingsFile(std::move(settingsFile)), m_browser(new QTextBrowser(this)),
      m_findBox(new QLineEdit(this)), m_findResult(new QLabel(this)) {
    // Closing deletes the window; HelpWindow's QPointer then becomes null, so the next topic opens
    // a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Help"));
    // Page names such as "12.html", and links between pages, are looked up in the help directory.
    m_browser->setSearchPaths({helpDirectory.absolutePath()});
    // Links to other addresses open outside this window instead of replacing the help page.
    m_browser->setOpenExternalLinks(true);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(themedIcon("go-previous", QStyle::SP_ArrowBack), tr("&Back"), m_browser,
                            &QTextBrowser::backward);
    m_back->setShortcut(QKeySequence::Back);
    m_forward = bar->addAction(themedIcon("go-next", QStyle::SP_ArrowForward), tr("&Forward"),
                               m_browser, &QTextBrowser::forward);
    m_forward->setShortcut(QKeySequence::Forward);
    bar->addAction(themedIcon("go-home", QStyle::SP_DirHomeIcon), tr("&Contents"), this,
                   [this] { showPage(HelpWindow::pageName(0)); });
    // Both actions start disabled; the browser's availability signals enable them once there is
    // history to move through.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    // The spacer takes the spare width, so the find result and the find box sit at the right end
    // of the toolbar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    m_findBox->setPlaceholderText(tr("Find in page"));
    m_findBox->setClearButtonEnabled(true);
    m_findBox->setMaximumWidth(220);
    bar->addWidget(m_findResult);
    bar->addWidget(m_findBox);
    connect(m_findBox, &QLineEdit::returnPressed, this, [this] { findInPage(); });
    // Each edit restarts the search at the top, so the growing text is matched from the start of
    // the page rather than after the previous hit.
    connect(m_findBox, &QLineEdit::textEdited, this, [this] {
        m_browser->moveCursor(QTextCursor::Start);
        findInPage();
    });

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_findBox->setFocus();
        m_findBox->selectAll();
    });
    auto* next = new QShortcut(QKeySequence::FindNext, this);
    connect(next, &QShortcut::activated, this, [this] { findInPage(); });
    auto* previous = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previous, &QShortcut::activated, this, [this] { findInPage(true); });
    // Both keys close the window through close(), so closeEvent saves the size here too.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);

    QSize size = kDefaultSize;
    if (!m_settingsFile.isEmpty())
        size = QSettings(m_settingsFile, QSettings::IniFormat).value(kSizeKey, size).toSize();
    // Example: a saved 200x900 becomes 320x900. A missing entry gives 680x560, while a value that
    // is not a size converts to an invalid size and becomes 320x240.
    resize(size.expandedTo(QSize(320, 240)));
}

HelpBrowserWindow::~HelpBrowserWindow() = default;

void HelpBrowserWindow::showPage(const QString& page) {
    // setSource records the page in the browser's history, which drives Back and Forward. The find
    // result is cleared because it described the previous page.
    m_browser->setSource(QUrl(page));
    m_findResult->clear();
}

void HelpBrowserWindow::showMissingTopic(int topic) {
    // The topic number is shown so the missing page can be identified.
    m_browser->setHtml(
        tr("<h2>Help</h2><p>There is no help page for this topic (%1).</p>").arg(topic));
    m_findResult->clear();
}

void HelpBrowserWindow::centreOver(const QWidget* window) {
    QRect area;
    // The given window is used only while it is visible; otherwise the primary screen's free area
    // is used. With neither, the window stays where it is.
    if (window && window->isVisible())
        area = window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(area.center());
    // Never over the top of the screen, where the window's title bar would be out of reach.
    if (const QScreen* screen = QGuiApplication::screenAt(area.center())) {
        const QRect available = screen->availableGeometry();
        frame.moveTop(std::max(frame.top(), available.top()));
        // Example: on a screen whose free area spans x 0 to 1919, a 680-wide window's left edge is
        // clamped into 0..1239, so its right edge stays on screen. A window wider than the screen
        // keeps its left edge at the screen's left.
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  std::max(available.left(), available.right() - frame.width())));
    }
    move(frame.topLeft());
}

bool HelpBrowserWindow::findInPage(bool backward) {
    const QString text = m_findBox->text();
    if (text.isEmpty()) {
        m_findResult->clear();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A hit becomes the selection, so the next call continues after it, or before it when
    // searching backward.
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Wrap around, as a reader expects of a find box.
        const QTextCursor kept = m_browser->textCursor();
        m_browser->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        found = m_browser->find(text, flags);
        if (!found)
            m_browser->setTextCursor(kept);
    }
    m_findResult->setText(found ? QString() : tr("Not found "));
    return found;
}

void HelpBrowserWindow::closeEvent(QCloseEvent* event) {
    // Every close saves the size, whether by the title bar, Escape or the Close key.
    saveSize();
    QWidget::closeEvent(event);
}

void HelpBrowserWindow::saveSize() const {
    if (!m_settingsFile.isEmpty())
        QSettings(m_settingsFile, QSettings::IniFormat).setValue(kSizeKey, size());
}

HelpWindow::~HelpWindow() {
    // After the window has closed itself, m_window is null and deleting it does nothing; a window
    // that is still open is deleted with the viewer.
    delete m_window;
}

void HelpWindow::showTopic(int topic) {
    // Noted before creating the window, because only a newly opened window is placed; a reused one
    // stays where the user left it unless a modal dialog takes it over.
    const bool opening = !m_window;
    if (opening)
        m_window = new HelpBrowserWindow(m_helpDirectory, m_settingsFile);
    const QString page = pageName(topic);
    if (m_helpDirectory.exists(page))
        m_window->showPage(page);
    else
        m_window->showMissingTopic(topic);
    // A dialog that waits for its answer blocks every other window but its own children.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && m_window->parentWidget() != modal) {
        m_window->setParent(modal, Qt::Window);
        m_window->centreOver(modal);
    } else if (opening) {
        const QWidget* over = QApplication::activeWindow();
        m_window->centreOver(over ? over->window() : nullptr);
    }
    // show, raise and activateWindow together bring a window that was already open, possibly
    // behind others, to the front with focus.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace platform
