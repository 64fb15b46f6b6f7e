/*
 * Builds the speed bar's two tab pages of hot buttons from the tables below and places the buttons
 * by hand. layOutButtons measures each button with its caption shown, lets SpeedBarLayout decide
 * whether the bar goes narrow, and then sets each button's style and geometry. In narrow mode
 * every button becomes an icon-only square of the common button height. Layout runs from the
 * constructor, whenever a page is resized, and on font or style changes.
 */
#include "SpeedBar.h"

#include "BarLayouts.h"
#include "HotButton.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <span>

namespace {

// One button: the command it is bound to, its caption and tool tip before translation, and the
// style's standard icon.
struct ButtonEntry {
    Command command;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// The Standard page, left to right in this order. The caption also gives each button its object
// name, "B_" followed by the caption.
constexpr ButtonEntry kStandard[] = {
    {Command::Find, "Find", "Find Text", QStyle::SP_FileDialogContentsView},
    {Command::Replace, "Replace", "Replace Text", QStyle::SP_BrowserReload},
    {Command::Options, "Options", "Set Options", QStyle::SP_FileDialogDetailedView},
    {Command::Print, "Print", "Create and Print Reports or Labels", QStyle::SP_FileIcon},
    {Command::Table, "Table", "View Database in Table Format", QStyle::SP_FileDialogListView},
    {Command::Html, "HTML", "Generate HTML Report", QStyle::SP_DriveNetIcon},
    {Command::New, "New", "Add New Record", QStyle::SP_FileDialogNewFolder},
    {Command::Load, "Load", "Load Another Database", QStyle::SP_DialogOpenButton},
    {Command::Exit, "Exit", "Program Shutdown [Alt+F4]", QStyle::SP_DialogCloseButton},
};

constexpr ButtonEntry kAdvanced[] = {
    {Command::Export, "Export", "Export Data From Current Database", QStyle::SP_ArrowUp},
    {Command::Import, "Import", "Import Data Into Current Database", QStyle::SP_ArrowDown},
    {Command::Password, "Password", "Change Password", QStyle::SP_ComputerIcon},
    {Command::Maintenance, "Maintenance", "Database Maintenance Functions", QStyle::SP_DriveHDIcon},
    {Command::Filter, "Filter", "Define/Use Filter", QStyle::SP_ToolBarVerticalExtensionButton},
    {Command::Sort, "Sort", "Sort Data", QStyle::SP_TitleBarUnshadeButton},
    {Command::Summary, "Summary", "Display Summary", QStyle::SP_FileDialogInfoView},
};

// The icon edge in pixels. It feeds the size hints that buttonHeight and fullSize measure.
constexpr int kIconSize = 20;
constexpr int kVerticalMargin = 3;

} // namespace

SpeedBar::SpeedBar(const CommandActions& commands, QWidget* parent) : QTabWidget(parent) {
    setObjectName("PageControl1");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(0);
    const std::pair<const char*, std::span<const ButtonEntry>> pages[] = {{"Standard", kStandard},
                                                                          {"Advanced", kAdvanced}};
    for (const auto& [title, entries] : pages) {
        auto* page = new QWidget;
        page->setObjectName(title);
        // The bar watches each page, so a resize of any page lays the buttons out again (see
        // eventFilter).
        page->installEventFilter(this);
        QList<THotBtn*> buttons;
        for (const ButtonEntry& entry : entries) {
            auto* button = new THotBtn(page);
            button->setObjectName(QString("B_") + entry.caption);
            button->setText(tr(entry.caption));
            button->setToolTip(tr(entry.hint));
            button->setIcon(style()->standardIcon(entry.icon));
            button->setIconSize(QSize(kIconSize, kIconSize));
            button->setAutoRaise(true);
            // Clicking a button leaves the keyboard focus where it was.
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            commands.bind(button, entry.command);
            buttons << button;
        }
        m_buttons << buttons;
        addTab(page, tr(title));
    }
    // Every page is as tall as the tallest full button plus 3 pixels above and below. For example,
    // a 26 pixel button gives 32 pixel pages.
    const int pageHeight = buttonHeight() + 2 * kVerticalMargin;
    for (int i = 0; i < count(); ++i)
        widget(i)->setFixedHeight(pageHeight);
    layOutButtons();
}

SpeedBar* SpeedBar::addTo(QMainWindow* window, const CommandActions& commands) {
    auto* host = new QToolBar(window);
    host->setObjectName("SpeedBarHost");
    host->setMovable(false);
    host->setFloatable(false);
    // Hiding the toggle action keeps this tool bar out of the menus Qt builds from tool bar toggle
    // actions.
    host->toggleViewAction()->setVisible(false);
    auto* bar = new SpeedBar(commands, host);
    host->addWidget(bar);
    window->addToolBar(Qt::TopToolBarArea, host);
    return bar;
}

QToolBar* SpeedBar::host() const {
    return qobject_cast<QToolBar*>(parentWidget());
}

// Searches both pages in order. The first button bound to the command wins; null when none is
// bound.
THotBtn* SpeedBar::button(Command command) const {
    for (const QList<THotBtn*>& page : m_buttons)
        for (THotBtn* button : page)
            if (CommandActions::isBound(button, command))
                return button;
    return nullptr;
}

// The tallest full-size hint over both pages, so all pages share one height. It is 0 when there
// are no buttons.
int SpeedBar::buttonHeight() const {
    int height = 0;
    for (const QList<THotBtn*>& page : m_buttons)
        for (THotBtn* button : page)
            height = std::max(height, fullSize(button).height());
    return height;
}

// Measures the button as if its caption were beside the icon, even while the bar shows icons only,
// then restores the shown style.
QSize SpeedBar::fullSize(THotBtn* button) {
    const Qt::ToolButtonStyle shown = button->toolButtonStyle();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QSize size = button->sizeHint();
    button->setToolButtonStyle(shown);
    return size;
}

// narrowAfter gets the previous narrow state along with each page's full widths. When narrow,
// every width is replaced by the height, so 60 and 70 become 26 and 26 for a 26 pixel height.
// lefts then turns the widths into left edges.
void SpeedBar::layOutButtons() {
    std::vector<SpeedBarLayout::Page> pages;
    std::vector<std::vector<int>> fullWidths;
    for (int i = 0; i < m_buttons.size(); ++i) {
        SpeedBarLayout::Page page;
        for (THotBtn* button : m_buttons[i])
            page.fullWidths.push_back(fullSize(button).width());
        // A page that was never shown has not been given the bar's width yet.
        page.width = currentWidget()->width();
        pages.push_back(page);
    }
    const int height = buttonHeight();
    m_narrow = SpeedBarLayout::narrowAfter(m_narrow, pages, height);
    for (int i = 0; i < m_buttons.size(); ++i) {
        std::vector<int> widths = pages[i].fullWidths;
        if (m_narrow)
            widths.assign(widths.size(), height);
        const std::vector<int> lefts = SpeedBarLayout::lefts(widths);
        for (int k = 0; k < m_buttons[i].size(); ++k) {
            THotBtn* button = m_buttons[i][k];
            button->setToolButtonStyle(m_narrow ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
            button->setGeometry(lefts[k], kVerticalMargin, widths[k], height);
        }
    }
}

// Resizes of the watched pages trigger a relayout; the event still goes on to the tab widget.
bool SpeedBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->isWidgetType())
        layOutButtons();
    return QTabWidget::eventFilter(watched, event);
}

// The base class runs first, so the new font or style is in force when the size hints are measured
// again.
void SpeedBar::changeEvent(QEvent* event) {
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutButtons();
}
