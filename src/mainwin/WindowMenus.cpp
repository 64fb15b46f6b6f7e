/*
 * Builds the main menu bar and the window's three context menus from shared command actions and
 * menu-local lambdas. buildMainMenu only places actions owned by CommandActions, so their enabled
 * states come from there and not from the menu. WindowMenus builds all three popups once in its
 * constructor, parented to the given widget, and refreshes each one's checks, enabled states and
 * read-only listings just before it shows: the record list menu through popUpRecordListMenu, the
 * display and card menus through their aboutToShow signals. Row commands act on m_row, the row the
 * record list menu was last prepared for, and every action reaches the window only through
 * CommandTarget or DisplayModes.
 */
#include "WindowMenus.h"

#include "NotAvailable.h"
#include "Options.h"
#include "ProductParameters.h"
#include "_browse0.h"
#include "platform/Shell.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kDisplayMenuHelpTopic = 29;
constexpr int kCardMenuHelpTopic = 31;
constexpr int kRecordListMenuHelpTopic = 105;
// Each listing line keeps at most this many characters of its caption, so one long field value
// cannot stretch the submenu without limit.
constexpr int kListingWidth = 50;

// The actions belong to CommandActions, not to the menu; the menu only shows them, in the order of
// the list.
void addCommands(QMenu* menu, const CommandActions& commands, std::initializer_list<Command> list) {
    for (Command command : list)
        menu->addAction(commands.action(command));
}

// The topic is captured by value, so each menu's Help entry opens its own topic; the new action is
// parented to that menu.
void addHelp(QMenu* menu, int topic) {
    menu->addAction(QObject::tr("&Help"), menu, [topic] { platform::help().showTopic(topic); });
}

} // namespace

// The bar ends up as File, Search, a bare Options action with no submenu, Move, Advanced and Help.
void buildMainMenu(QMenuBar* menuBar, const CommandActions& commands) {
    menuBar->setObjectName("MainMenu1");
    QMenu* file = menuBar->addMenu(QObject::tr("&File"));
    addCommands(file, commands,
                {Command::New, Command::Load, Command::Print, Command::Table, Command::Html});
    file->addSeparator();
    addCommands(file, commands, {Command::Exit});
    addCommands(menuBar->addMenu(QObject::tr("&Search")), commands,
                {Command::Find, Command::Replace});
    // The menu title itself runs the options.
    menuBar->addAction(commands.action(Command::Options));
    addCommands(menuBar->addMenu(QObject::tr("&Move")), commands,
                {Command::First, Command::PageUp, Command::PageDown, Command::Last,
                 Command::Previous, Command::Next});
    addCommands(menuBar->addMenu(QObject::tr("&Advanced")), commands,
                {Command::Export, Command::Import, Command::Password, Command::Maintenance,
                 Command::Filter, Command::Sort, Command::Summary});
    QMenu* help = menuBar->addMenu(QObject::tr("&Help"));
    addCommands(help, commands, {Command::HelpContents, Command::Tips, Command::Manual});
    help->addSeparator();
    addCommands(help, commands, {Command::HomePage, Command::OnlineFaq, Command::EmailSupport});
    help->addSeparator();
    addCommands(help, commands, {Command::About});
}

// All three menus exist once the constructor returns, so the accessors never give null afterwards;
// m_row stays 0 until a record list menu is prepared.
WindowMenus::WindowMenus(CommandTarget& target, const CommandActions& commands,
                         DisplayModes& displayModes, QWidget* parent)
    : QObject(parent), m_target(target), m_commands(commands), m_displayModes(displayModes) {
    buildRecordListMenu(parent);
    buildDisplayMenu(parent);
    buildCardMenu(parent);
}

// The lambda reads m_row when it is triggered, not when it is made, so each row command acts on
// the row the menu was last prepared for; the returned action lets the caller keep it for
// enabling.
QAction* WindowMenus::addRowCommand(const QString& text, void (CommandTarget::*command)(int)) {
    return m_recordList->addAction(text, this, [this, command] { (m_target.*command)(m_row); });
}

void WindowMenus::buildRecordListMenu(QWidget* parent) {
    m_recordList = new QMenu(parent);
    m_recordList->setObjectName("PopupMenu1");
    // The web items (this action, the capture submenu and the separator after it) are gathered so
    // that one loop can show or hide them together.
    m_rowWebItems << addRowCommand(tr("&Go To Web Page"), &CommandTarget::Go1Click);
    auto* capture = new QMenu(tr("Capture &Web Page"), m_recordList);
    capture->addAction(tr("Into New Record"), this,
                       [this] { m_target.IntoNewRecord1Click(m_row); });
    capture->addAction(tr("Into Current Record"), this,
                       [this] { m_target.IntoCurrentRecord1Click(); });
    m_rowWebItems << m_recordList->addMenu(capture) << m_recordList->addSeparator();
    // The capture submenu is always disabled; its tooltip gives the reason, and QMenu shows action
    // tooltips only after setToolTipsVisible(true).
    capture->setEnabled(false);
    capture->menuAction()->setToolTip(browserReadingUnavailableHint());
    m_recordList->setToolTipsVisible(true);
    for (QAction* item : m_rowWebItems)
        item->setVisible(productParameters().webFeaturesEnabled);
    // Quick View and View Copy Buffer are empty submenus that prepareRecordListMenu refills at
    // every opening.
    m_quickView = m_recordList->addMenu(tr("&Quick View"));
    m_rowCopyBuffer = m_recordList->addMenu(tr("&View Copy Buffer"));
    m_rowCopy = addRowCommand(tr("&Copy Record"), &CommandTarget::CopyRecord1Click);
    m_rowPaste = addRowCommand(tr("&Paste Record"), &CommandTarget::PasteRecord1Click);
    m_rowDelete = addRowCommand(tr("&Delete Record"), &CommandTarget::Deleterecord1Click);
    // Print Record is not kept in a member, so it stays enabled in read-only mode and for every
    // row.
    addRowCommand(tr("P&rint Record"), &CommandTarget::PrintRecord1Click);
    // Font and Color act on the whole list and ignore m_row.
    m_recordList->addAction(tr("&Font..."), this, [this] { m_target.Font1Click(); });
    m_recordList->addAction(tr("C&olor..."), this, [this] { m_target.Color1Click(); });
    addHelp(m_recordList, kRecordListMenuHelpTopic);
}

void WindowMenus::buildDisplayMenu(QWidget* parent) {
    m_display = new QMenu(parent);
    m_display->setObjectName("PopupMenu2");
    using C = DisplayChoice;
    // A null text stands for a separator.
    struct Item {
        const char* text;
        C choice;
    };
    // Each pair is a submenu title with its items, in display order; the texts go through tr when
    // the menu is built.
    const std::pair<const char*, std::vector<Item>> groups[] = {
        {"&Menus And SpeedBars",
         {{"Show Both", C::ShowBoth},
          {"Show Only Menus", C::ShowOnlyMenus},
          {"Show Only Speed Bars", C::ShowOnlySpeedBars},
          {nullptr, {}},
          {"Speed Bar At The Top", C::SpeedBarAtTop},
          {"Speed Bar At The Bottom", C::SpeedBarAtBottom}}},
        {"&Letter Tabs",
         {{"Enabled", C::LetterTabsEnabled},
          {"Disabled", C::LetterTabsDisabled},
          {nullptr, {}},
          {"Display In Center", C::LetterTabsInCenter},
          {"Display On Right Side", C::LetterTabsOnRight}}},
        {"H&int Messages", {{"Show", C::ShowHints}, {"Hide", C::HideHints}}},
        {"&Record Delete Mode",
         {{"Ask User To Confirm", C::AskBeforeDelete}, {"Immediate Delete", C::DeleteImmediately}}},
    };
    for (const auto& [title, items] : groups) {
        QMenu* group = m_display->addMenu(tr(title));
        for (const Item& item : items) {
            if (!item.text) {
                group->addSeparator();
                continue;
            }
            // The choice is captured by value, so each action hands DisplayModes its own setting.
            QAction* action = group->addAction(tr(item.text), this, [this, choice = item.choice] {
                m_displayModes.choose(choice);
            });
            // The actions are checkable but share no QActionGroup: Qt toggles the clicked item by
            // itself, and prepareDisplayMenu replaces every check with the real setting at the
            // next opening.
            action->setCheckable(true);
            // Only real choices are recorded; separators never enter m_choices.
            m_choices.push_back({action, item.choice});
        }
    }
    addHelp(m_display, kDisplayMenuHelpTopic);
    // The checks are refreshed whichever way the menu is shown, popUpDisplayMenu included.
    connect(m_display, &QMenu::aboutToShow, this, &WindowMenus::prepareDisplayMenu);
}

void WindowMenus::buildCardMenu(QWidget* parent) {
    m_card = new QMenu(parent);
    m_card->setObjectName("PopupMenu3");
    const bool web = productParameters().webFeaturesEnabled;
    // The web commands' actions are hidden with the web features.
    addCommands(m_card, m_commands, {Command::GoToWebPage, Command::CaptureWebPage});
    // The separator follows the web flag, so with the web commands hidden the menu does not start
    // with a lone separator.
    m_card->addSeparator()->setVisible(web);
    m_card->setToolTipsVisible(true);
    // The action starts without a submenu; prepareCardMenu attaches the target's template menu
    // each time the card menu opens, and a null menu leaves it as a plain action.
    m_replaceWithTemplate = m_card->addAction(tr("R&eplace Record With Template"));
    connect(m_replaceWithTemplate, &QAction::triggered, this, [this] {
        // Only chosen when there is no template submenu yet.
        if (!m_replaceWithTemplate->menu())
            showNotAvailableYet();
    });
    m_saveToTemplate = m_card->addAction(tr("&Save Record To Template"), this,
                                         [this] { m_target.SaveToTemplate1Click(); });
    // Refilled by prepareCardMenu at every opening.
    m_cardCopyBuffer = m_card->addMenu(tr("&View Copy Buffer"));
    addCommands(m_card, m_commands,
                {Command::PasteRecord, Command::CopyRecord, Command::UndoRecord,
                 Command::DeleteRecord, Command::PrintRecord, Command::Synchronize});
    addHelp(m_card, kCardMenuHelpTopic);
    // The template submenu, Save state and copy buffer listing are taken from the target when the
    // menu opens, not at construction.
    connect(m_card, &QMenu::aboutToShow, this, &WindowMenus::prepareCardMenu);
}

// Old entries are removed first; the new ones are disabled, so the listing only shows values and
// runs nothing. An empty list leaves an empty submenu, which the callers then disable.
void WindowMenus::fillListing(QMenu* listing, const QStringList& captions) {
    listing->clear();
    for (const QString& caption : captions)
        listing->addAction(caption.left(kListingWidth))->setEnabled(false);
}

// m_row is set before anything else so the row commands act on this row. Read-only mode disables
// Copy and Delete and also forces buffer to false: with a record in the copy buffer but read-only
// on, Paste is disabled and View Copy Buffer is empty and disabled. Quick View lists the row's
// values only when the row shows a record.
void WindowMenus::prepareRecordListMenu(int row) {
    m_row = row;
    const bool readOnly = m_target.readOnlyMode();
    const bool buffer = !readOnly && m_target.copyBufferHasRecord();
    m_rowCopy->setEnabled(!readOnly);
    m_rowDelete->setEnabled(!readOnly);
    m_rowPaste->setEnabled(buffer);
    const bool record = m_target.rowShowsRecord(row);
    fillListing(m_quickView, record ? m_target.rowFieldValues(row) : QStringList());
    m_quickView->setEnabled(record);
    fillListing(m_rowCopyBuffer, buffer ? m_target.copyBufferFieldValues() : QStringList());
    m_rowCopyBuffer->setEnabled(buffer);
}

// Checks come from the options as they are at opening, so a setting changed elsewhere is shown
// correctly.
void WindowMenus::prepareDisplayMenu() {
    for (const auto& [action, choice] : m_choices)
        action->setChecked(DisplaySettings::isCurrent(generalOptions(), choice));
}

// The copy buffer listing here follows the enabled state of the PasteRecord command, while the
// record list menu asks the target directly.
void WindowMenus::prepareCardMenu() {
    m_replaceWithTemplate->setMenu(m_target.replaceWithTemplateMenu());
    // Templates live in the database's copy table, which read-only mode leaves alone.
    m_saveToTemplate->setEnabled(!m_target.readOnlyMode());
    const bool buffer = m_commands.isEnabled(Command::PasteRecord);
    fillListing(m_cardCopyBuffer, buffer ? m_target.copyBufferFieldValues() : QStringList());
    m_cardCopyBuffer->setEnabled(buffer);
}

// This menu has no aboutToShow connection, so it must be prepared here before it pops up; the
// other two popups rely on their signals.
void WindowMenus::popUpRecordListMenu(int row, const QPoint& at) {
    prepareRecordListMenu(row);
    m_recordList->popup(at);
}

void WindowMenus::popUpDisplayMenu(const QPoint& at) {
    m_display->popup(at);
}

void WindowMenus::popUpCardMenu(const QPoint& at) {
    m_card->popup(at);
}
