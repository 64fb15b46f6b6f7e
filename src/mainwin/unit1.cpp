/*
 * The main window: a left page lists records as rows of buttons under a sort bar and a column
 * header, with a page bar below and a letter bar beside it, and a right page holds the tabbed
 * record card, a speed bar and a status line. Buttons and menus reach the window through
 * WindowCommands, which the constructor creates before either page. Rows are filled from the
 * shared record store through RecordList at the letter tabs' browse position, and the card shows
 * one record. The card must commit its edits (CommitBeforeCommand or SaveCurrentRecord) before
 * sorting, filtering, loading, exchange or maintenance touch the store. finishCreation must run
 * after construction: it finds the fields on the card pages, opens the database and builds the
 * browse set, and until then refreshRecordList does nothing. Sort, filter and database switches
 * share one order: close the card cursor, change the store, reset the letter tabs, go to letter A,
 * then reopen the card at its first record.
 */
#include "unit1.h"

#include "DatabaseManager.h"
#include "Directories.h"
#include "DisplaySettings.h"
#include "ExchangeCommands.h"
#include "FieldLists.h"
#include "FieldSettingsFiles.h"
#include "FormatedButton.h"
#include "HeaderBar.h"
#include "HotButton.h"
#include "MaintenanceLog.h"
#include "LetterBar.h"
#include "Options.h"
#include "OptionsFiles.h"
#include "PageBar.h"
#include "PictureEditor.h"
#include "ProductParameters.h"
#include "QuickAccessMenu.h"
#include "RecordSetHooks.h"
#include "RecordSpeedBar.h"
#include "RecordStore.h"
#include "RecordTemplateMenus.h"
#include "Reminders.h"
#include "Rights.h"
#include "SecurityOperations.h"
#include "SecurityOptionsStore.h"
#include "SecurityPages.h"
#include "SettingsFile.h"
#include "SortBar.h"
#include "WindowCommands.h"
#include "WindowFind.h"
#include "WindowFilters.h"
#include "WindowSettings.h"
#include "_BtnEd.h"
#include "_DateEd.h"
#include "_Dbedit.h"
#include "_LoadDlg.h"
#include "_Log.h"
#include "_PercDlg.h"
#include "_mntndlg.h"
#include "_Lookup.h"
#include "_Reps.h"
#include "_SortDlg.h"
#include "_html2.h"
#include "_listdlg.h"
#include "_remdlg.h"
#include "_summar1.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"
#include "tray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Minimum page widths in pixels; showEvent later raises the right page's minimum to the width its
// card pages were designed for, and the narrower right minimum applies when web features are off.
constexpr int kMinimumLeftPage = 180;
constexpr int kMinimumRightPage = 280;
constexpr int kMinimumRightPageWithoutWeb = 230;
// Row geometry for layoutRows: the first row sits 8 pixels below the top of the row area, rows are
// 2 pixels apart, and rowHeight counts the system border four times.
constexpr int kFirstRowTop = 8;
constexpr int kRowGap = 2;
constexpr int kSystemBorder = 1;

// Builds one style-sheet rule; a default QColor is invalid, so the colour part is left out unless
// a text colour is passed, e.g. colorRule("#Book", red) gives "#Book { background-color: #ff0000;
// }" and a newline.
QString colorRule(const char* selector, const QColor& background, const QColor& text = {}) {
    QString rule = QString("%1 { background-color: %2;").arg(selector, background.name());
    if (text.isValid())
        rule += QString(" color: %1;").arg(text.name());
    return rule + " }\n";
}

// A picture field whose block cannot even be located still holds something.
bool isEmptyBlock(const dbase::Cursor& cursor, int column) {
    try {
        return cursor.isEmpty(column);
    } catch (const dbase::DbError&) {
        return false;
    }
}

// Gives the memo's text up to its first CR or LF after converting it from code page 1252, e.g.
// "Line one\r\nLine two" gives "Line one". On a read error the user is told, with column 2 of the
// same cursor naming the record, and an empty string keeps one caption per field.
QString memoFirstLine(const dbase::Cursor& cursor, int column) {
    try {
        return platform::cp1252::toUnicode(cursor.text(column))
            .section(QRegularExpression("[\\r\\n]"), 0, 0);
    } catch (const dbase::DbError&) {
        platform::showMessage({platform::MessageKind::Error,
                               "Corrupt Memo Field!!! You should delete record: \r" +
                                   platform::cp1252::toUnicode(cursor.text(2)),
                               platform::MessageButtons::Ok, 2});
        return {};
    }
}

// What exchange needs to know of each field beyond its column.
std::vector<exchange::FieldSource> exchangeSources(const FieldModel& fields) {
    // One source per field, in field order, so index i matches the caption index; dateFormat is
    // set only for Date fields and listTable only for lookup editors, otherwise both keep their
    // zero and empty defaults. The cast relies on every Date field's editor being a TDateEdit.
    std::vector<exchange::FieldSource> sources;
    for (int i = 0; i < fields.count(); ++i) {
        const FieldModel::Field& field = fields.field(i);
        exchange::FieldSource source{fieldCaptions().value(i), 0, {}};
        if (field.kind == FieldKind::Date)
            source.dateFormat = static_cast<const TDateEdit*>(field.editor)->dateFormat();
        if (auto* lookup = qobject_cast<const TLookup*>(field.editor))
            source.listTable = lookup->source().toStdString();
        sources.push_back(source);
    }
    return sources;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(productParameters().productTitle);
    setMinimumSize(400, 300);
    // Replace passes are kept in the maintenance log, like the maintenance commands.
    m_maintenanceLog = security::AddLogEntry;
    // Before the pages: their buttons and menus reach the commands through it.
    m_commands = new WindowCommands(this, *this);

    // The book holds the splitter inside 6-pixel margins; restorePlacement reads these margins
    // back when it shares the window's width between the two pages.
    auto* book = new QWidget(this);
    book->setObjectName("Book");
    auto* bookLayout = new QHBoxLayout(book);
    bookLayout->setContentsMargins(6, 6, 6, 6);
    m_splitter = new QSplitter(Qt::Horizontal, book);
    m_splitter->setObjectName("Splitter");
    // With collapsing off, neither page can be dragged below its minimum width.
    m_splitter->setChildrenCollapsible(false);
    // While dragging, a line follows the pointer; the pages take the new widths on release.
    m_splitter->setOpaqueResize(false);
    m_splitter->setHandleWidth(8);
    m_splitter->addWidget(createLeftPage());
    m_splitter->addWidget(createRightPage());
    // Stretch factors 2 and 3: when the window widens, two fifths of the extra width go to the
    // list and three fifths to the card.
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    bookLayout->addWidget(m_splitter);
    setCentralWidget(book);
    // The menus attach after both pages exist, since createRightPage is what sets m_rightPage.
    m_commands->attachDisplayMenu(book);
    m_commands->attachCardMenu(m_rightPage);
    // Until finishCreation loads color.lst this applies the default scheme held in m_colors.
    applyColors(m_colors);
    resize(980, 660);
    // When the session ends, the current record is stored first; if it cannot be stored, the
    // session's shutdown is cancelled.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        // Storing may have to ask the user something.
        session.allowsInteraction();
        if (!QueryEndSession())
            session.cancel();
    });
}

// True when no card exists yet or the card's current record was stored; false holds back both the
// session's end and the window's close.
bool TForm1::QueryEndSession() {
    return !m_card || m_card->SaveCurrentRecord();
}

// Location 1 puts the letter bar in the book's layout, right of the splitter at the window's edge;
// any other value puts it back in the left side's layout beside the list. It is removed from both
// layouts first, so it never sits in two.
void TForm1::placeLetterBar(int location) {
    auto* centre = static_cast<QBoxLayout*>(m_leftSide->layout());
    auto* right = static_cast<QBoxLayout*>(centralWidget()->layout());
    centre->removeWidget(m_letterBar);
    right->removeWidget(m_letterBar);
    (location == 1 ? right : centre)->addWidget(m_letterBar);
}

// Top to bottom: sort bar, column header, row area and page bar; the row area takes all leftover
// height (stretch 1), and layoutRows fills it with as many rows as fit.
QWidget* TForm1::createLeftPage() {
    // The left page and, between it and the right page, the letter bar.
    m_leftSide = new QWidget;
    auto* side = new QHBoxLayout(m_leftSide);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(3);
    m_leftPage = new QFrame;
    m_leftPage->setObjectName("LeftPage");
    m_leftPage->setFrameShape(QFrame::Panel);
    m_leftPage->setFrameShadow(QFrame::Raised);
    m_leftPage->setMinimumWidth(kMinimumLeftPage);
    auto* layout = new QVBoxLayout(m_leftPage);
    // The bars and the rows are as wide as the page less 10 pixels.
    layout->setContentsMargins(4, 4, 6, 0);
    layout->setSpacing(2);
    m_sortBar = new TSortButton(m_leftPage);
    connect(m_sortBar, &TSortButton::sortOrderChosen, this, &TForm1::ChooseSortOrder);
    connect(m_sortBar, &TSortButton::sortDialogRequested, this, &TForm1::SortButton1Click);
    connect(m_sortBar, &TSortButton::filterDialogRequested, this, [this] { B_FilterClick(); });
    connect(m_sortBar, &TSortButton::filterStateChosen, this, &TForm1::ChooseFilterState);
    // The names are fetched each time the menu opens, so templates saved since show up; before a
    // database is open m_filters is null and the list is empty.
    m_sortBar->setFilterTemplateSource([this] {
        return m_filters ? m_filters->templateNames() : QStringList();
    });
    // Filter template commands do nothing while no database, and so no filters, is open.
    connect(m_sortBar, &TSortButton::filterTemplateLoadChosen, this, [this](int index) {
        if (m_filters)
            m_filters->loadTemplate(index);
    });
    connect(m_sortBar, &TSortButton::filterTemplateSaveRequested, this, [this] {
        if (m_filters)
            m_filters->saveAsTemplate();
    });
    connect(m_sortBar, &TSortButton::filterTemplateDeleteChosen, this, [this](int index) {
        if (m_filters)
            m_filters->deleteTemplate(index);
    });
    layout->addWidget(m_sortBar);
    m_header = new TVelkaHeader(fieldCaptions(), m_leftPage);
    connect(m_header, &TVelkaHeader::columnsChanged, this, &TForm1::VelkaHeader1HChange);
    layout->addWidget(m_header);
    m_rowArea = new QWidget(m_leftPage);
    m_rowArea->setObjectName("RecordRows");
    // The window's eventFilter watches this area and lays the rows out again at each resize.
    m_rowArea->installEventFilter(this);
    layout->addWidget(m_rowArea, 1);
    layout->addWidget(createPageBar());
    // One row exists before the first resize; layoutRows also never goes below one.
    addRow();
    side->addWidget(m_leftPage, 1);
    // The letter bar starts beside the list; finishCreation moves it with placeLetterBar to the
    // place the options name.
    createLetterBar();
    side->addWidget(m_letterBar);
    return m_leftSide;
}

void TForm1::createLetterBar() {
    m_letterBar = new LetterBar;
    // Letter clicks reach A_BtnClick, which ignores them unless letter tabs are in force.
    connect(m_letterBar, &LetterBar::letterClicked, this, &TForm1::A_BtnClick);
}

QWidget* TForm1::createPageBar() {
    m_pageBar = new QWidget;
    m_pageBar->setObjectName("Panel6");
    m_pageBar->setMinimumHeight(30);
    m_pageBar->installEventFilter(this);
    struct PageButton {
        Command command;
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    // The page buttons in the order first, previous, next, last, the same order m_pageButtons
    // keeps for layOutPageBar and updatePageCommands uses for enabling.
    const std::array<PageButton, PageCommandCount> buttons{{
        {Command::First, "B_First", "GoTo First Page [Ctrl+Home]", QStyle::SP_MediaSkipBackward},
        {Command::PageUp, "B_PgUp", "GoTo Previous Page [Ctrl+PgUp]", QStyle::SP_MediaSeekBackward},
        {Command::PageDown, "B_PgDn", "GoTo Next Page [Ctrl+PgDn]", QStyle::SP_MediaSeekForward},
        {Command::Last, "B_Last", "GoTo Last Page [Ctrl+End]", QStyle::SP_MediaSkipForward},
    }};
    for (int i = 0; i < PageCommandCount; ++i) {
        const auto& [command, name, hint, icon] = buttons[i];
        auto* button = new THotBtn(m_pageBar);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(tr(hint));
        button->setFocusPolicy(Qt::NoFocus);
        // Binding ties the button to its command, so a click runs the command and
        // updatePageCommands enables or disables the button through the same actions.
        m_commands->actions().bind(button, command);
        m_pageButtons[i] = button;
    }
    auto* site = new THotBtn(m_pageBar);
    site->setObjectName("SponsorBtn");
    site->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    site->setToolTip(tr("Click to visit Norvantis home page"));
    // With web features on, a right-click opens a menu of the user's own sites read from the
    // settings directory; the menu is parented to the window, not the button.
    if (productParameters().webFeaturesEnabled) {
        // The user's own sites are on the button's right-click menu.
        auto* sites = new QuickAccessMenu(directories().settingsDirectory, this);
        site->setToolTip(site->toolTip() + '\n' + tr("Right-click for your own web sites"));
        site->setContextMenuPolicy(Qt::CustomContextMenu);
        // The click point is mapped to the screen, so the menu opens where the user clicked.
        connect(site, &QWidget::customContextMenuRequested, sites,
                [site, sites](const QPoint& at) { sites->popup(site->mapToGlobal(at)); });
    }
    site->setFocusPolicy(Qt::NoFocus);
    m_commands->actions().bind(site, Command::SiteButton);
    // Kept for layOutPageBar, which places the page buttons and this button at each page bar
    // resize.
    m_siteButton = site;
    return m_pageBar;
}

// Row height is 4 border pixels, the row text height, and a quarter of the smaller of the row and
// application font heights, e.g. text 16 and system 15 give 4 + 16 + 15/4 = 4 + 16 + 3 = 23.
int TForm1::rowHeight() const {
    const int text = m_rowArea->fontMetrics().height();
    const int system = QFontMetrics(QApplication::font()).height();
    return 4 * kSystemBorder + text + std::min(text, system) / 4;
}

// The row's index is captured at creation and passed to clickRow and the record list menu; rows
// are only added or removed at the end, so each captured index stays that row's place.
void TForm1::addRow() {
    auto* row = new TFormatedButton(m_rowArea);
    const int index = static_cast<int>(m_rows.size());
    row->setObjectName(QString("Row%1").arg(index));
    row->setToolTip(tr("Left Click - Details; Right Click - Menu"));
    applyRowColors(row);
    connect(row, &TFormatedButton::clicked, this, [this, index] { clickRow(index); });
    m_commands->attachRecordListMenu(row, index);
    m_rows << row;
    row->show();
}

void TForm1::applyRowColors(TFormatedButton* row) const {
    using R = ColorScheme;
    row->setColors(m_colors.color(R::RecordButtonText), m_colors.color(R::RecordButtonBackground),
                   m_colors.color(R::SelectedRecordButtonText),
                   m_colors.color(R::SelectedRecordButtonBackground));
}

// Fits as many rows as the area holds, at least one: e.g. area height 300 and row height 23 give
// (300 − 8) / 25 = 11 rows at tops 8, 33, 58 and so on, each as wide as the area. Surplus rows are
// deleted from the end.
void TForm1::layoutRows() {
    const int height = rowHeight();
    const int count = std::max(1, (m_rowArea->height() - kFirstRowTop) / (height + kRowGap));
    while (m_rows.size() < count)
        addRow();
    while (m_rows.size() > count)
        delete m_rows.takeLast();
    for (int i = 0; i < count; ++i)
        m_rows[i]->setGeometry(0, kFirstRowTop + i * (height + kRowGap), m_rowArea->width(),
                               height);
    // Only a change in row count changes the page size and refills the list; otherwise the rows
    // are just moved.
    if (count != m_list.pageSize()) {
        m_list.setPageSize(count);
        refreshRecordList();
    }
}

// Both watched widgets only lay out their children on resize; the event then goes on to the base
// class as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageBar && event->type() == QEvent::Resize)
        layOutPageBar(m_pageBar, m_pageButtons, m_siteButton);
    if (watched == m_rowArea && event->type() == QEvent::Resize)
        layoutRows();
    return QMainWindow::eventFilter(watched, event);
}

// Maps a field to its list column: the table column from FieldModel::columnOf, the field's kind
// and, for Date fields, its editor's date format.
ListColumn TForm1::columnOfField(int index) const {
    const FieldModel::Field& field = m_fields.field(index);
    ListColumn column;
    column.column = FieldModel::columnOf(index);
    column.kind = field.kind;
    if (field.kind == FieldKind::Date)
        column.dateFormat = static_cast<const TDateEdit*>(field.editor)->dateFormat();
    return column;
}

// One column per header section, in header order; a section whose field index is out of range
// (such as −1) keeps a default column but still carries its width share, so the shares still cover
// the row.
QList<ListColumn> TForm1::listColumns() const {
    QList<ListColumn> columns;
    for (const HeaderSections::Section& section : m_header->sections().sections()) {
        ListColumn column;
        if (section.fieldIndex >= 0 && section.fieldIndex < m_fields.count())
            column = columnOfField(section.fieldIndex);
        column.widthPercent = section.share;
        columns << column;
    }
    return columns;
}

// Counts the records of the browse set, or 0 before a store exists.
int TForm1::recordCount() const {
    return m_store ? static_cast<int>(store::RecordStore::RecordCount(m_store->browse())) : 0;
}

// Does nothing until the window is visible and has been shown once, while the list is suspended
// (m_listShown is false during sort and filter switches), or before the card and letter tabs
// exist. Otherwise it fills one page from the letter tabs' browse position and marks the row of
// the card's record.
void TForm1::refreshRecordList() {
    if (!isVisible() || !m_shownOnce || !m_listShown || !m_card || !m_letters)
        return;
    const QList<ListColumn> columns = listColumns();
    QList<TFormatedButton::Section> sections;
    for (const ListColumn& column : columns)
        sections << TFormatedButton::Section{column.widthPercent, column.isNumber()};
    const int count = recordCount();
    const RecordList::Page page = m_list.fill(*m_store, m_letters->browsePosition(), count, columns,
                                              m_card->cardRecordNumber());
    m_selectedRow = page.selectedRow;
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setSections(sections);
        // Rows past the end of a short page get empty texts, so nothing of an earlier page stays
        // on them.
        m_rows[i]->setTexts(i < page.rows.size() ? page.rows[i].texts : QStringList());
        m_rows[i]->setChecked(i == m_selectedRow);
    }
    // When the card's record is not on this page the selected row is negative and the last clicked
    // row is kept.
    if (m_selectedRow >= 0)
        m_clickedRow = m_selectedRow;
    updatePageCommands(count);
    m_letters->RecountLetter(static_cast<std::uint32_t>(count));
    showLetterTabs();
    // Focus goes to the selected row, or to the first row when the card's record is not on this
    // page.
    m_rows.value(std::max(0, m_selectedRow))->setFocus();
}

// Forgetting the browse position makes the next fill find its place again, since added or deleted
// records move the positions.
void TForm1::recordsChanged() {
    if (m_letters)
        m_letters->browsePosition().forget();
    refreshRecordList();
}

void TForm1::VelkaHeader1HChange() {
    refreshRecordList();
}

// An earlier or later letter exists only while letter tabs are in force: none before 'A' and none
// after 'Z'. pageCommands uses this to keep page up and down enabled at a letter's edges, where
// they move to the next letter.
void TForm1::updatePageCommands(int count) {
    LetterSpan letters;
    if (m_letters && m_letters->inForce()) {
        letters.earlier = m_letters->currentLetter() != 'A';
        letters.later = m_letters->currentLetter() != 'Z';
    }
    const RecordList::PageCommands commands = m_list.pageCommands(count, letters);
    const std::array<bool, PageCommandCount> enabled{commands.first, commands.pageUp,
                                                     commands.pageDown, commands.last};
    const std::array<Command, PageCommandCount> pageCommands{Command::First, Command::PageUp,
                                                             Command::PageDown, Command::Last};
    for (int i = 0; i < PageCommandCount; ++i)
        m_commands->actions().setEnabled(pageCommands[i], enabled[i]);
}

// First returns true only when the list top moved, and only then is the list filled again.
void TForm1::B_FirstClick() {
    if (m_list.First())
        refreshRecordList();
}

void TForm1::B_PgUpClick() {
    if (m_list.PgUp()) {
        refreshRecordList();
        return;
    }
    // At the top of a letter: the last page of the letter before it.
    if (!m_letters || !m_letters->inForce() || m_letters->currentLetter() <= 'A')
        return;
    // The letter tabs' own GoToLetter, not the window's, so the list top is not reset to 0 and the
    // list is not filled twice before Last.
    m_letters->GoToLetter(static_cast<char>(m_letters->currentLetter() - 1));
    m_list.setListTop(1); // so that Last refills the list even when it lands on the top
    B_LastClick();
}

// At the last page of a letter, page down moves to the first page of the next letter through the
// window's GoToLetter; at 'Z' or without letter tabs it does nothing.
void TForm1::B_PgDnClick() {
    if (m_list.PgDn(recordCount())) {
        refreshRecordList();
        return;
    }
    if (m_letters && m_letters->inForce() && m_letters->currentLetter() < 'Z')
        GoToLetter(static_cast<char>(m_letters->currentLetter() + 1));
}

void TForm1::B_LastClick() {
    if (m_list.Last(recordCount()))
        refreshRecordList();
}

// Remembers the clicked row and shows the record at that row's position in the card.
void TForm1::clickRow(int row) {
    if (!m_card)
        return;
    m_clickedRow = row;
    m_card->ShowRecordAt(m_list.positionOfRow(row));
}

void TForm1::Previous1Click() {
    if (m_card)
        m_card->Previous();
}

void TForm1::Next1Click() {
    if (m_card)
        m_card->Next();
}

// Moves the list to the card's record after storing it; a new record has no place yet and is
// skipped. The list counts positions from 1 and ShowRecordAt from 0, e.g. position 37 shows the
// page holding 37 and card record 36. A letter of 0 leaves the letter tabs as they are.
void TForm1::B_RSynchroClick() {
    if (!m_card || m_card->isNewRecord() || !m_card->SaveCurrentRecord())
        return;
    // The letter of the record as it is stored now: storing may have moved it to another.
    const char letter = m_store->RecordLetter(*m_card->cardCursor());
    if (m_letters && m_letters->inForce() && letter != 0 && letter != m_letters->currentLetter())
        m_letters->GoToLetter(letter);
    const int position =
        std::max(1, RecordList::positionOfCardRecord(m_store->browse(), *m_card->cardCursor()));
    m_list.showPageOf(position);
    m_card->ShowRecordAt(position - 1);
}

void TForm1::A_BtnClick(char letter) {
    if (m_letters && m_letters->inForce())
        GoToLetter(letter);
}

// The list top is reset first so that the new letter opens at its first page.
void TForm1::GoToLetter(char letter) {
    if (!m_letters)
        return;
    m_list.setListTop(0);
    m_letters->GoToLetter(letter);
    showLetterTabs();
    refreshRecordList();
}

void TForm1::showLetterTabs() {
    if (m_letters)
        m_letterBar->showState(*m_letters, m_colors);
}

// Assumes the letter tabs exist; the list top goes back to 0 with them.
void TForm1::resetLetterTabs() {
    m_letters->ResetLetterTabs();
    m_list.setListTop(0);
    showLetterTabs();
}

// Runs as the store's after-index hook and directly after opening: Find hears of the new index
// first, then the letters are recounted, the tabs reset, letter A shown and the sort bar set to
// the store's order.
void TForm1::indexChanged() {
    if (m_find)
        m_find->indexChanged();
    m_store->CountLetters();
    resetLetterTabs();
    GoToLetter('A');
    m_sortBar->setSortOrder(m_store->sortOrder().order);
}

// The store is switched only when the order differs from the one SaveSortOrder recorded; meanwhile
// the card cursor is closed and the list suspended. Letter A is shown in every case, and the card
// reopens only after a switch.
void TForm1::ApplySortChange() {
    store::TIndex& sortOrder = m_store->sortOrder();
    const bool changed = sortOrder.SortOrderChanged();
    if (changed) {
        const platform::WaitCursor wait;
        m_card->closeCardCursor();
        m_listShown = false;
        // A new order starts without a filter; a failed switch keeps the old one.
        const store::FilterState filter = m_store->filterState();
        m_store->setFilterState(store::FilterState::Off);
        sortOrder.filteredMode = false;
        if (!m_store->ApplySortOrder()) {
            m_store->setFilterState(filter);
            sortOrder.filteredMode = filter != store::FilterState::Off;
        }
        m_sortBar->setFilterState(static_cast<int>(m_store->filterState()));
        m_sortBar->setSortOrder(sortOrder.order);
        resetLetterTabs();
    }
    // After a switch the list is still suspended here, so the refresh inside GoToLetter does
    // nothing until the card reopens.
    GoToLetter('A');
    if (changed) {
        m_listShown = true;
        m_card->ReopenAndShowFirst();
    }
}

// SaveSortOrder records the current order before the new one is set, so that ApplySortChange can
// tell whether it changed.
void TForm1::ChooseSortOrder(const store::SortColumns& order) {
    if (!m_card || !m_card->CommitBeforeCommand())
        return;
    store::TIndex& sortOrder = m_store->sortOrder();
    sortOrder.SaveSortOrder();
    sortOrder.order = order;
    ApplySortChange();
}

// The order is applied only when the sort dialog reports a choice; the dialog offers the fields
// the sort bar lists.
void TForm1::SortButton1Click() {
    if (!m_card || !m_card->CommitBeforeCommand())
        return;
    store::TIndex& sortOrder = m_store->sortOrder();
    sortOrder.SaveSortOrder();
    if (runSortDialog(sortOrder, m_sortBar->choices().fields(), this))
        ApplySortChange();
}

// Runs an import or export and returns whether an import really started: the callback runs only
// when it does, closing the card cursor and disabling the window. Export always returns false. The
// window is enabled again in every case, including a database error.
bool TForm1::exchangeRecords(bool importing) {
    bool started = false;
    try {
        exchange::StandardExchangeDialogs dialogs(this);
        exchange::ExchangeCommands commands(
            *m_store,
            exchange::exchangeFields(m_store->browse().columns(), exchangeSources(m_fields)),
            directories().settingsDirectory, dialogs);
        if (importing)
            commands.Import([this, &started] {
                m_card->closeCardCursor();
                setEnabled(false);
                started = true;
            });
        else
            commands.Export();
    } catch (const dbase::DbError& error) {
        platform::error(QString::fromStdString(error.what()));
    }
    setEnabled(true);
    return started;
}

// Its result is not needed: an export changes no records, only the browse cursor's place.
void TForm1::B_ExportClick() {
    if (!m_card || !m_card->CommitBeforeCommand())
        return;
    exchangeRecords(false);
    // The export walked the letters: the browse cursor shows the current one's records again.
    m_letters->GoToLetter(m_letters->currentLetter());
    refreshRecordList();
}

// The window rebuilds only when an import really started; a cancelled one leaves everything as it
// was.
void TForm1::B_ImportClick() {
    if (!m_card || !m_card->CommitBeforeCommand() || !exchangeRecords(true))
        return;
    // New values joined the lookup lists, and the letters hold other counts now.
    for (const auto& field : m_fields.fields())
        if (auto* lookup = qobject_cast<TLookup*>(field.editor))
            lookup->loadItems();
    m_store->CountLetters();
    resetLetterTabs();
    GoToLetter('A');
    m_card->ReopenAndShowFirst();
}

// Needs an open database; a database error is shown instead of the summary.
void TForm1::B_SummaryClick() {
    if (!m_store || !m_databaseOpen)
        return;
    try {
        summary::openSummary({m_store->databaseDirectory(), m_store->tableFileName(),
                              m_store->filterState(), fieldCaptions(), m_store->browse().columns(),
                              productParameters().summaryQuantityField},
                             this);
    } catch (const dbase::DbError& error) {
        platform::error(QString::fromStdString(error.what()));
    }
}

// The sort bar already shows the user's choice, so a refused commit sets it back to the store's
// state. The state is clamped to 0..2, e.g. 5 gives 2 and −1 gives 0.
void TForm1::ChooseFilterState(int state) {
    const auto previous = m_store ? m_store->filterState() : store::FilterState::Off;
    if (!m_card || !m_card->CommitBeforeCommand()) {
        m_sortBar->setFilterState(static_cast<int>(previous));
        return;
    }
    applyFilterState(static_cast<store::FilterState>(std::clamp(state, 0, 2)));
}

void TForm1::B_FilterClick() {
    if (m_filters)
        m_filters->B_FilterClick();
}

// The wait cursor's scope ends before the card reopens. When the store cannot apply the chosen
// state it falls back to the previous one, and the sort bar shows the state actually in force.
void TForm1::applyFilterState(store::FilterState chosen) {
    const auto previous = m_store->filterState();
    store::TIndex& sortOrder = m_store->sortOrder();
    {
        const platform::WaitCursor wait;
        m_card->closeCardCursor();
        m_listShown = false;
        m_store->setFilterState(chosen);
        sortOrder.filteredMode = chosen != store::FilterState::Off;
        sortOrder.SaveSortOrder();
        if (!m_store->ApplySortOrder()) {
            m_store->setFilterState(previous);
            sortOrder.filteredMode = previous != store::FilterState::Off;
        }
        m_sortBar->setFilterState(static_cast<int>(m_store->filterState()));
        GoToLetter('A');
    }
    m_listShown = true;
    m_card->ReopenAndShowFirst();
}

// Option 0 turns letter tabs on and 1 off; nothing happens when the option already has that value
// or the card refuses to commit. The card is used whenever a store exists.
void TForm1::SetLetterTabsEnabled(bool enabled) {
    const std::int16_t option = enabled ? 0 : 1;
    if (!m_store || generalOptions().letterTabs == option || !m_card->CommitBeforeCommand())
        return;
    generalOptions().letterTabs = option;
    m_store->setLetterTabsOption(option);
    m_store->sortOrder().SaveSortOrder();
    if (m_store->LetterTabsActive())
        m_store->CountLetters();
    resetLetterTabs();
    // Read before ApplySortChange, which reopens the card itself only when the order changed.
    const bool orderChanged = m_store->sortOrder().SortOrderChanged();
    ApplySortChange();
    // The browse set changed under the card even when the order did not: its position would
    // count in the old set, so the card starts again from the first record.
    if (!orderChanged)
        m_card->ReopenAndShowFirst();
}

QWidget* TForm1::createRightPage() {
    m_rightPage = new QFrame;
    m_rightPage->setObjectName("RightPage");
    m_rightPage->setFrameShape(QFrame::Panel);
    m_rightPage->setFrameShadow(QFrame::Raised);
    const bool web = productParameters().webFeaturesEnabled;
    // The first minimum depends on web features; showEvent raises it to the designed page width.
    m_rightPage->setMinimumWidth(web ? kMinimumRightPage : kMinimumRightPageWithoutWeb);

    auto* layout = new QVBoxLayout(m_rightPage);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);

    m_notebook = new QTabWidget(m_rightPage);
    m_notebook->setObjectName("Notebook1");
    // The user may reorder the tabs; PageOrder saves and loads that order per database file.
    m_notebook->setMovable(true);
    m_notebook->tabBar()->setToolTip(tr("Use Drag and Drop to change the Tab Order"));
    // The panels start empty here; finishCreation reads their widths and the fields placed on
    // them, and removes those left empty.
    for (int i = 1; i <= kCardPages; ++i) {
        auto* panel = new QWidget;
        panel->setObjectName(QString("PgR%1").arg(i));
        panel->setAutoFillBackground(true);
        m_pagePanels << panel;
        m_notebook->addTab(panel, tr("Part %1").arg(i));
    }
    layout->addWidget(m_notebook, 1);
    // The speed bar comes from the commands; its position and percent labels are kept for
    // setPositionLabels.
    RecordSpeedBar* recordSpeedBar = m_commands->createRecordSpeedBar();
    m_positionLabel = recordSpeedBar->positionLabel();
    m_percentLabel = recordSpeedBar->percentLabel();
    layout->addWidget(recordSpeedBar);

    m_status = new QLabel(m_rightPage);
    m_status->setObjectName("RStatus");
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setContentsMargins(4, 1, 4, 1);
    // The status line also carries the new-record template button once the database is open.
    m_statusLine = new QWidget(m_rightPage);
    auto* statusLayout = new QHBoxLayout(m_statusLine);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(4);
    statusLayout->addWidget(m_status, 1);
    layout->addWidget(m_statusLine);
    return m_rightPage;
}

// The order matters: the Find and Replace windows go first, settings are saved while the store and
// card still exist, the report hooks that call back into the window are cleared, the record
// operations that hold the card go before it, and the store closes last.
TForm1::~TForm1() {
    m_find.reset();
    m_replace.reset();
    saveSettings();
    reports::setRecordSetHooks(nullptr);
    // The record commands write the template list as they go.
    m_records.reset();
    m_card.reset();
    if (m_store)
        m_store->CloseAll();
}

void TForm1::finishCreation() {
    // The product placed its editors on pages of this width.
    for (const QWidget* page : m_pagePanels)
        m_designedPageWidth = std::max(m_designedPageWidth, page->width());
    // Fields are found before empty tabs go, while m_pagePanels still lists every page; a field's
    // page indexes m_pagePanels, not the tab bar.
    m_fields.discover(m_pagePanels);
    // A card page that holds no controls has nothing to show.
    for (int i = static_cast<int>(m_pagePanels.size()) - 1; i >= 0; --i) {
        if (m_pagePanels[i]->findChildren<QWidget*>().isEmpty())
            m_notebook->removeTab(i);
    }
    // CardDecorations calls these when the user changes captions, colours, fonts or wants a lookup
    // list edited, so the list, header and sort bar follow the card.
    CardDecorations::Hooks hooks;
    hooks.applyCaptions = [this] {
        applyCaptions();
        m_header->ApplyCaptions();
        updateSortChoices();
        VelkaHeader1HChange();
    };
    hooks.applyColors = [this] { applyColors(m_colors); };
    hooks.fontsApplied = [this] { refreshRecordList(); };
    hooks.editList = [this](QWidget* editor) { editLookupList(editor); };
    m_decorations = new CardDecorations(m_fields, m_pagePanels, m_colors, hooks, this);
    applyCaptions();
    applyDateFormats();

    const QString databaseDirectory = directories().databaseDirectory;
    // The colour scheme lives in color.lst in the database directory and replaces the default one.
    m_colors.load(platform::resolvePath((databaseDirectory + "/color.lst").toStdString()));
    applyColors(m_colors);

    // On failure the close is queued to run once the event loop starts, after this returns;
    // saveSettings then writes nothing, since no database is open.
    m_databaseOpen = openDatabase();
    if (!m_databaseOpen) {
        // The program cannot work without its database: close as the user would.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    updateCaption();
    m_sortBar->setFilterState(static_cast<int>(m_store->filterState()));
    m_commands->displayModes().applyAll();
    restorePlacement();
    // The saved tab order is applied only after empty tabs were removed.
    PageOrder::load(*m_notebook, pageOrderPath());
    placeLetterBar(generalOptions().letterTabsLocation);
    // One flag per field, in field order: multi-line text and picture fields cannot be list
    // columns.
    m_header->setListableFields([this] {
        QList<bool> listable;
        for (const auto& field : m_fields.fields())
            listable << (field.kind != FieldKind::MultiLineText &&
                         field.kind != FieldKind::Picture);
        return listable;
    }());
    m_header->setSettingsDirectory(directories().settingsDirectory);
    m_header->LoadHeader();
    // The browse set is built last, once the header and the database are in place.
    openBrowseSet();
}

// The letter tabs are built on the store and handed to the card; the after-index hook then keeps
// the window in step with every index change, and indexChanged runs once now for the first index.
void TForm1::openBrowseSet() {
    m_letters = std::make_unique<LetterTabs>(*m_store);
    m_card->setLetterTabs(m_letters.get());
    updateSortChoices();
    m_store->setAfterIndexHook([this] { indexChanged(); });
    indexChanged();
}

// The sort bar's menus name the fields by their captions.
void TForm1::updateSortChoices() {
    if (m_store)
        m_sortBar->setChoices(SortChoices(sortFields(fieldCaptions(), *m_store)));
}

// Opens the database named in the options, creating the store on the first call only. With
// withLastFilterState false the database opens unfiltered. It returns false when the store cannot
// open it; the card and record operations are created once, on the first success.
bool TForm1::openDatabase(bool withLastFilterState) {
    const Directories& dirs = directories();
    // One record store serves every database of the run: the card and the commands keep it.
    if (!m_store)
        m_store = std::make_unique<store::RecordStore>(dirs.programDirectory.toStdString());
    m_store->setLetterTabsOption(generalOptions().letterTabs);
    m_store->CreateCursors(dirs.databaseDirectory.toStdString(),
                           generalOptions().lastDatabaseFileName.toStdString());
    // The database opens in the filter state of the last run. The old filters go first: they
    // unbind the store's status hook when they go.
    m_filters.reset();
    m_filters = std::make_unique<WindowFilters>(*this, *m_store);
    if (!withLastFilterState) {
        m_store->setFilterState(store::FilterState::Off);
        m_store->sortOrder().filteredMode = false;
    }
    // The lookup editors' directories are set only after a successful open.
    if (!m_store->OpenDatabase())
        return false;
    // Lookup lists live beside the open database.
    for (const auto& field : m_fields.fields())
        if (auto* lookup = qobject_cast<TLookup*>(field.editor))
            lookup->setDirectories(dirs.databaseDirectory, dirs.programDirectory);
    if (!m_card) {
        m_card = std::make_unique<RecordCard>(m_fields, *m_store, *this);
        createRecordOperations();
    }
    // Read-only mode is applied at each open.
    m_card->setReadOnly(readOnlyMode());
    return true;
}

// Supervisors choose among public databases only; other users also see private ones in their
// settings directory. The database manager lives in its own scope and is gone before any switch.
void TForm1::B_LoadClick() {
    if (!m_card || !m_card->CommitBeforeCommand())
        return;
    const LoginState& login = loginState();
    store::DatabasePlaces places;
    places.publicDirectory = directories().dataDirectory.toStdString();
    if (!login.supervisor)
        places.privateDirectory = directories().settingsDirectory.toStdString();
    const store::DatabaseRights rights{login.supervisor, security::HasPublicAccess(login)};
    std::optional<store::ChosenDatabase> chosen;
    {
        store::DatabaseManager manager(*m_store, places, rights);
        chosen = runLoadDatabaseDialog(
            manager, [] { return security::SecurityCheck(); }, this);
    }
    // Same means no choice was made, or the same file in the same directory was chosen again; then
    // only the caption is updated.
    const bool same =
        !chosen || (chosen->fileName == m_store->tableFileName() &&
                    sameDirectory(QString::fromStdString(chosen->directory.string()),
                                  QString::fromStdString(m_store->databaseDirectory().string())));
    if (same)
        updateCaption(); // the open database may have a new name
    else
        switchDatabase(QString::fromStdString(chosen->directory.string()),
                       QString::fromStdString(chosen->fileName));
}

// Before closing, the current database keeps its tab order, sort order and filter state. If the
// chosen database does not open, the previous one is opened again; if that fails too, the window
// closes with no database marked open, so saveSettings writes nothing.
void TForm1::switchDatabase(const QString& directory, const QString& fileName,
                            bool keepFilterState) {
    const platform::WaitCursor wait;
    PageOrder::save(*m_notebook, pageOrderPath());
    m_card->closeCardCursor();
    m_store->sortOrder().StoreSortOrder(
        store::RecordStore::sortOrderFile(m_store->databaseDirectory(), m_store->tableFileName()));
    m_store->CloseAll();
    // Both the directories and the options name the database to open, because openDatabase reads
    // them.
    const auto makeOpen = [](const QString& openDirectory, const QString& openFile) {
        directories().databaseDirectory = openDirectory;
        generalOptions().databaseDirectory = openDirectory;
        generalOptions().lastDatabaseFileName = openFile;
    };
    const QString previousDirectory = directories().databaseDirectory;
    const QString previousFile = generalOptions().lastDatabaseFileName;
    // The filter state is kept per database: the one being left keeps its own.
    m_filters->save();
    // Another database starts without a filter; the window follows its index once it is open.
    m_store->setAfterIndexHook(nullptr);
    makeOpen(directory, fileName);
    if (!openDatabase(keepFilterState)) {
        makeOpen(previousDirectory, previousFile);
        if (!openDatabase(keepFilterState)) {
            m_databaseOpen = false;
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
    }
    // The hook is set again only once a database is open, and indexChanged runs at once for its
    // index.
    m_store->setAfterIndexHook([this] { indexChanged(); });
    m_sortBar->setFilterState(static_cast<int>(m_store->filterState()));
    updateCaption();
    indexChanged();
    m_card->ReopenAndShowFirst();
    PageOrder::load(*m_notebook, pageOrderPath());
}

void TForm1::B_MaintenanceClick() {
    if (!m_card || !m_card->CommitBeforeCommand())
        return;
    runMaintenance(false);
}

// Runs the maintenance dialog with the card cursor closed. Progress is shown through a percent
// dialog; events are processed without user input so that it repaints while the user cannot act.
// Afterwards the lookup lists reload if edited, and a changed database is opened again.
void TForm1::runMaintenance(bool fromReminder) {
    m_card->closeCardCursor();
    TPercentDlg progress(this);
    store::MaintenanceHooks hooks;
    hooks.log = [](const QString& database, const QString& description) {
        security::AddLogEntry(database, description);
    };
    hooks.beginProgress = [&progress](const QString& caption, std::uint64_t total) {
        progress.setCaption(caption);
        progress.setTotal(static_cast<qint64>(total));
        progress.setPosition(0);
        progress.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Events are processed only when the percentage shown changes, not at every step.
    hooks.progress = [&progress](std::uint64_t done, std::uint64_t total) {
        const auto percent = [&] { return TPercentDlg::percentOf(progress.position(), total); };
        const int before = percent();
        progress.setPosition(static_cast<qint64>(done));
        if (percent() != before)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.endProgress = [&progress] { progress.hide(); };
    hooks.maintenanceDone = MaintenanceDone;
    hooks.backupDone = BackupDone;
    MaintenanceDialogActions actions;
    actions.securityCheck = [] { return security::SecurityCheck(); };
    actions.editLists = [this] { editLookupList(nullptr); };
    actions.showLog = [this] {
        TLogForm log(security::programLog(), this);
        log.exec();
    };
    store::MaintenanceResults results;
    {
        // The dialog lives in its own scope; its results are copied before it is destroyed.
        TMntnDlg dialog(*m_store, std::move(hooks), std::move(actions), fromReminder, this);
        dialog.exec();
        results = dialog.results();
    }
    if (results.listsEdited)
        for (const auto& field : m_fields.fields())
            if (auto* lookup = qobject_cast<TLookup*>(field.editor))
                lookup->loadItems();
    // With the same database the card just reopens; otherwise the sort order may be reset and the
    // database the directories and options now name is opened again, keeping its filter state.
    if (!results.databaseChanged) {
        m_card->ReopenAndShowFirst();
        return;
    }
    if (results.resetSortOrder)
        m_store->sortOrder().ResetSortOrder();
    switchDatabase(directories().databaseDirectory, generalOptions().lastDatabaseFileName, true);
}

// A caption is set only on fields that have a label and a caption at the same index.
void TForm1::applyCaptions() {
    const QStringList& captions = fieldCaptions();
    for (int i = 0; i < m_fields.count(); ++i) {
        if (QLabel* label = m_fields.field(i).label; label && i < captions.size())
            label->setText(captions.at(i));
    }
}

// Only lookup editors with a source are offered. selected is the given editor's place among them,
// or 0 when it is null or not found, e.g. lookups on fields 2, 5 and 7 with field 5's editor give
// 1.
void TForm1::editLookupList(QWidget* editor) {
    ListDialogSetup setup;
    setup.databaseDirectory = directories().databaseDirectory;
    setup.programDirectory = directories().programDirectory;
    setup.recordTable = generalOptions().lastDatabaseFileName;
    QList<TLookup*> lookups;
    int selected = 0;
    for (int i = 0; i < m_fields.count(); ++i) {
        auto* lookup = qobject_cast<TLookup*>(m_fields.field(i).editor);
        if (!lookup || lookup->source().isEmpty())
            continue;
        if (lookup == editor)
            selected = static_cast<int>(lookups.size());
        lookups << lookup;
        setup.fields.push_back(
            {fieldCaptions().value(i), lookup->source().toStdString(), FieldModel::columnOf(i)});
    }
    editLookupLists(setup, selected, lookups, this);
}

// Date formats are indexed by the order of the Date fields, not by field index. An empty list gets
// one 0 per date editor, and value(i, 0) gives 0 when the list is shorter than the editors.
void TForm1::applyDateFormats() {
    QList<TDateEdit*> dateEditors;
    for (const auto& field : m_fields.fields())
        if (field.kind == FieldKind::Date)
            dateEditors << static_cast<TDateEdit*>(field.editor);
    QList<int>& formats = dateFormats();
    if (formats.isEmpty())
        formats = QList<int>(dateEditors.size(), 0);
    for (int i = 0; i < dateEditors.size(); ++i) {
        TDateEdit* editor = dateEditors[i];
        editor->setDateFormat(TDateEdit::formatFromCode(formats.value(i, 0)));
        // The field's own menu changes its format; the choice is kept in date.dat.
        connect(editor, &TDateEdit::dateFormatChosen, this, [i](TDateEdit::Format format) {
            QList<int>& codes = dateFormats();
            if (i < codes.size()) {
                codes[i] = format;
                SaveDateFormats(directories().settingsDirectory, codes);
            }
        });
    }
}

// The caption names the database with column 1 of the master cursor's record, and adds a marker in
// read-only mode.
void TForm1::updateCaption() {
    QString caption = productParameters().productTitle + " - Database: ";
    dbase::Cursor& master = m_store->master();
    if (master.hasRecord())
        caption += platform::cp1252::toUnicode(master.text(1));
    if (readOnlyMode())
        caption += " [Read Only Mode]";
    setWindowTitle(caption);
}

// Without a usable wnd.dat the window moves to the top of the primary screen, right-aligned. A
// maximized placement is restored as such; otherwise the saved frame is fitted to the available
// screens and the right page keeps its saved width, at least its minimum.
void TForm1::restorePlacement() {
    const auto placement =
        WindowPlacement::read(joinPath(directories().settingsDirectory, "wnd.dat"));
    if (!placement || !placement->isUsable()) {
        // The window starts at the top of the screen, right-aligned.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().right() - width(), 1);
        return;
    }
    if (placement->isMaximized()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect placed = placement->onScreen(screens);
    setGeometry(placed);
    const int rightPage = std::max(placement->rightPageWidth, m_rightPage->minimumWidth());
    // The splitter shares the window's width less the book's margins and its own handle.
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // E.g. a frame 1000 wide with 6-pixel margins and an 8-pixel handle shares 980; a right page
    // of 400 gives sizes 580 and 400, and the left never drops below 1.
    const int shared =
        placed.width() - margins.left() - margins.right() - m_splitter->handleWidth();
    m_splitter->setSizes({std::max(1, shared - rightPage), rightPage});
}

// The tab order file is named after the open database's file, so each database keeps its own
// order.
QString TForm1::pageOrderPath() const {
    return joinPath(directories().settingsDirectory,
                    PageOrder::fileNameFor(generalOptions().lastDatabaseFileName));
}

// Writes nothing without an open database. normalGeometry gives the frame the window has when not
// maximized; a maximized window stores only that it was maximized.
void TForm1::saveSettings() {
    if (!m_databaseOpen)
        return;
    const QString settings = directories().settingsDirectory;
    const QRect frame = normalGeometry();
    const WindowPlacement placement =
        isMaximized() ? WindowPlacement::maximized()
                      : WindowPlacement{frame.top(), frame.left(), frame.width(), frame.height(),
                                        m_rightPage->width()};
    placement.write(joinPath(settings, "wnd.dat"));
    m_header->SaveHeader();
    m_filters->save();
    security::saveProgramLog();
    m_store->sortOrder().StoreSortOrder(
        store::RecordStore::sortOrderFile(m_store->databaseDirectory(), m_store->tableFileName()));
    security::SaveChangedSecurityOptions(directories().programDirectory);
    SaveGeneralOptions(settings, generalOptions());
    currentReport().SaveCurrent(settings);
    PageOrder::save(*m_notebook, pageOrderPath());
}

// Runs its work once, on the first show after the card exists: the right page gets at least the
// designed page width plus the tab widget's frame, then the first record is shown.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce || !m_card)
        return;
    m_shownOnce = true;
    // The right page keeps the width its card pages were designed for, so that no editor is
    // squeezed away; the window grows instead.
    if (QWidget* page = m_notebook->currentWidget()) {
        // E.g. a right page 300 wide whose tab page is 280 has 20 of frame; with a designed width
        // of 500 its minimum becomes 520.
        const int chrome = m_rightPage->width() - page->width();
        m_rightPage->setMinimumWidth(
            std::max(m_rightPage->minimumWidth(), m_designedPageWidth + chrome));
        // The layout is activated so that minimumSizeHint already counts the new minimum.
        centralWidget()->layout()->activate();
        // Nor can the window be made narrower than its pages need: it would cut the card off.
        setMinimumWidth(std::max(minimumWidth(), minimumSizeHint().width()));
    }
    // The first record is shown only when the card cursor opens.
    if (m_card->openCardCursor())
        m_card->ShowRecordAt(0);
}

// With reminders on, a due maintenance may run first. The close is refused while the current
// record cannot be stored; with tray closing the window only hides.
void TForm1::closeEvent(QCloseEvent* event) {
    if (generalOptions().displayReminders && reminders::checkAtClose().goToMaintenance &&
        security::MaintenanceAllowed() && m_card && m_card->CommitBeforeCommand())
        runMaintenance(true);
    if (m_card && !m_card->SaveCurrentRecord()) {
        event->ignore();
        return;
    }
    if (tray::closesIntoTray()) {
        event->ignore();
        hide();
        tray::closedIntoTray();
        return;
    }
    event->accept();
}

void TForm1::setPositionLabels(const QString& position, const QString& percentage) {
    m_positionLabel->setText(position);
    m_percentLabel->setText(percentage);
}

void TForm1::setStatusText(const QString& text) {
    m_status->setText(text);
}

// Enables Previous and Next through the command actions, so every button and menu item bound to
// them follows.
void TForm1::setNavigationEnabled(bool previous, bool next) {
    m_commands->actions().setEnabled(Command::Previous, previous);
    m_commands->actions().setEnabled(Command::Next, next);
}

void TForm1::B_NewClick() {
    if (m_records)
        m_records->B_NewClick();
}

void TForm1::B_ExitClick() {
    close();
}

bool TForm1::readOnlyMode() const {
    return security::IsReadOnlyMode();
}

void TForm1::B_PasswordClick() {
    security::ChangePassword();
}

void TForm1::B_OptionsClick() {
    if (m_card && !m_card->CommitBeforeCommand())
        return;
    runSecurityOptions(this);
}

// Replace hides while Find shows; the Find window is created once and reused.
void TForm1::B_SearchClick() {
    if (!m_card)
        return;
    if (m_replace)
        m_replace->hide();
    if (!m_find)
        m_find = std::make_unique<WindowFind>(*this, *m_store);
    m_find->open();
}

// An open Find dialog closes while Replace shows; the Replace window is created once and reused.
void TForm1::Replace1Click() {
    if (!m_card)
        return;
    if (m_find && m_find->dialog())
        m_find->dialog()->close();
    if (!m_replace)
        m_replace = std::make_unique<WindowReplace>(*this, *m_store);
    m_replace->open();
}

// Opens the table view maximized and modal while the window is hidden.
void TForm1::B_TableClick() {
    runOnBrowseSet([this] {
        TDbEditDlg view(*m_store, tableFieldsOf(m_fields, fieldCaptions()), readOnlyMode(), this);
        view.setWindowState(view.windowState() | Qt::WindowMaximized);
        view.exec();
    });
}

void TForm1::B_HTMLClick() {
    runOnBrowseSet([this] {
        openHtmlWizard(this, m_store->browse(), fieldCaptions(), dateFormats(),
                       directories().settingsDirectory);
    });
}

// Stores the card's record, remembers the letter and hides the window while the work uses the
// browse cursor. Afterwards the browse cursor is opened again if the work closed it, and the
// window shows the remembered letter and the card's first record.
void TForm1::runOnBrowseSet(const std::function<void()>& work) {
    if (!m_card || !m_card->SaveCurrentRecord())
        return;
    const char letter = currentLetter();
    // The work uses the browse cursor; the card's lock is given up meanwhile.
    m_card->closeCardCursor();
    m_find.reset(); // a hidden window keeps no search window open
    hide();
    work();
    m_list.setListTop(0);
    dbase::Cursor& browse = m_store->browse();
    if (!browse.isOpen()) {
        try {
            browse.open(dbase::OpenMode::Shared);
        } catch (const dbase::DbError&) {
            // Showing the card reports the closed database.
        }
    }
    show();
    // The work may have moved the browse cursor, or added, changed or deleted records of any
    // letter.
    GoToLetter(letter);
    m_card->ReopenAndShowFirst();
}

// The found position counts from 0 and the list's positions from 1, hence the +1.
void TForm1::showFoundRecord(int position) {
    showLetterTabs();
    m_list.showPageOf(position + 1);
    m_card->ShowRecordAt(position);
}

// False for the blank rows after the last record, and before the card exists.
bool TForm1::rowShowsRecord(int row) const {
    return m_card && m_list.positionOfRow(row) < recordCount();
}

// Gives −1 when the focus is on no row, since indexOf finds no such widget.
int TForm1::focusedRow() const {
    // The window's own focus, also while no window counts as active (as without a window
    // manager).
    return static_cast<int>(m_rows.indexOf(static_cast<TFormatedButton*>(focusWidget())));
}

QList<QWidget*> TForm1::fieldEditors() const {
    QList<QWidget*> editors;
    for (const auto& field : m_fields.fields())
        editors << field.editor;
    return editors;
}

// Gives the screen rectangle of the widget a keyboard-opened menu belongs to, or an empty
// rectangle for other menus and for a row out of range.
QRect TForm1::menuAnchor(KeyMenu menu, int row) const {
    const QWidget* anchor = nullptr;
    switch (menu) {
    case KeyMenu::RecordList:
        anchor = m_rows.value(row);
        break;
    case KeyMenu::Header:
        anchor = m_header;
        break;
    case KeyMenu::PrimarySort:
    case KeyMenu::SecondarySort:
    case KeyMenu::Filter:
        anchor = m_sortBar;
        break;
    default:
        break;
    }
    return anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
}

void TForm1::popUpBarMenu(KeyMenu menu, const QPoint& at) {
    switch (menu) {
    case KeyMenu::Header:
        m_header->PopupHeaderMenu(at);
        break;
    case KeyMenu::PrimarySort:
        m_sortBar->PopupPrimaryMenu(at);
        break;
    case KeyMenu::SecondarySort:
        m_sortBar->PopupSecondaryMenu(at);
        break;
    case KeyMenu::Filter:
        m_sortBar->PopupFilterMenu(at);
        break;
    default:
        break;
    }
}

// dropHighlight runs first whenever a Find window exists, so a highlight is dropped even when the
// lock does not change.
void TForm1::setEditorsEnabled(bool enabled) {
    // The card shows a record at every move; the editors change colour only with the lock, or
    // when a field Find highlighted gets its normal colours back.
    const bool highlightGone = m_find && m_find->dropHighlight();
    if (m_editorsLocked == enabled || highlightGone) {
        m_editorsLocked = !enabled;
        if (m_decorations)
            m_decorations->applyColors(m_editorsLocked);
    }
    if (m_templateMenus)
        m_templateMenus->setReplaceEnabled(enabled);
    updateRecordCommands();
    // Some editors lock instead of disabling, so that their button and menu still work; a
    // locked editor comes back by unlocking, not by enabling.
    for (const auto& field : m_fields.fields()) {
        field.editor->setEnabled(enabled);
        if (auto* buttonEdit = qobject_cast<TMyBtnEdit*>(field.editor))
            buttonEdit->setLocked(!enabled);
        else if (auto* picture = qobject_cast<media::PictureEditor*>(field.editor))
            picture->setLocked(!enabled);
    }
}

// Most colours go through one style sheet built from object names; rows and letter tabs get theirs
// directly, and the card's editors through the decorations.
void TForm1::applyColors(const ColorScheme& colors) {
    m_colors = colors;
    using R = ColorScheme;
    QString sheet;
    sheet += colorRule("#Book", colors.color(R::WindowBackground));
    sheet += colorRule("#LeftPage", colors.color(R::ListPages));
    for (TFormatedButton* row : m_rows)
        applyRowColors(row);
    showLetterTabs();
    sheet += colorRule("#RightPage", colors.color(R::CardWindowBackground));
    sheet += colorRule("#Panel2, #Panel2 QLabel", colors.color(R::CardSpeedBar));
    // Matches the page panels, which sit inside the tab widget's page stack.
    sheet += colorRule("#Notebook1 > QWidget > QWidget", colors.color(R::CardPages));
    sheet += colorRule("#Notebook1 QLabel", colors.color(R::CardLabelsBackground),
                       colors.color(R::CardLabelsText));
    setStyleSheet(sheet);
    if (m_decorations)
        m_decorations->applyColors(m_editorsLocked);
}

// Runs once, with the first card. The template button joins the status line right of the status
// text.
void TForm1::createRecordOperations() {
    m_recordDialogs = std::make_unique<StandardRecordDialogs>(this);
    m_records = std::make_unique<RecordOperations>(
        *m_card, m_fields, *m_store, *this, *m_recordDialogs,
        joinPath(directories().settingsDirectory, store::RecordTemplates::ListFileName));
    // A report prints every letter's records; the window's letter comes back afterwards.
    reports::setRecordSetHooks(std::make_unique<reports::LetterRangeLift>(
        *m_store, [this] { return m_letters ? m_letters->currentLetter() : 'A'; },
        [this](char letter) { GoToLetter(letter); }));
    m_templateMenus = new RecordTemplateMenus(*m_records, this);
    m_statusLine->layout()->addWidget(m_templateMenus->templateButton());
    // The card menu's replace submenu lives in a holder menu of its own.
    m_cardReplaceMenu =
        m_templateMenus->addReplaceMenu(new QMenu(this), tr("R&eplace Record With Template"));
}

// Commands that write are off in read-only mode; delete and undo also need an editable card, paste
// a record in the copy buffer, and maintenance the security's consent.
void TForm1::updateRecordCommands() {
    if (!m_records)
        return;
    const bool readOnly = readOnlyMode();
    const bool editable = m_records->cardEditable();
    CommandActions& actions = m_commands->actions();
    actions.setEnabled(Command::New, !readOnly);
    actions.setEnabled(Command::DeleteRecord, !readOnly && editable);
    actions.setEnabled(Command::CopyRecord, !readOnly);
    actions.setEnabled(Command::UndoRecord, editable);
    actions.setEnabled(Command::PasteRecord, m_records->canPaste());
    for (Command writing : {Command::New, Command::Import, Command::Export, Command::Replace})
        actions.setEnabled(writing, !readOnly);
    actions.setEnabled(Command::Maintenance, security::MaintenanceAllowed());
}

bool TForm1::copyBufferHasRecord() const {
    return m_store && m_store->bufferFilled();
}

// One caption per field, in field order: pictures say only whether they are empty, memos give
// their first line, and other fields their list cell text.
QStringList TForm1::fieldValueCaptions(const dbase::Cursor& cursor) const {
    QStringList captions;
    for (int i = 0; i < m_fields.count(); ++i) {
        const FieldModel::Field& field = m_fields.field(i);
        const int column = FieldModel::columnOf(i);
        switch (field.kind) {
        case FieldKind::Picture:
            captions << QString("<PICTURE>") +
                            (isEmptyBlock(cursor, column) ? " - Empty" : " - Not Empty");
            break;
        case FieldKind::MultiLineText:
            captions << memoFirstLine(cursor, column);
            break;
        default:
            captions << RecordList::cellText(cursor, columnOfField(i), 2);
        }
    }
    return captions;
}

// Moves the browse cursor to the row's record to read it; rows with no record give an empty list.
QStringList TForm1::rowFieldValues(int row) const {
    if (!rowShowsRecord(row))
        return {};
    dbase::Cursor& browse = m_store->browse();
    store::RecordStore::GoToRecord(browse, m_list.positionOfRow(row));
    return fieldValueCaptions(browse);
}

QStringList TForm1::copyBufferFieldValues() const {
    if (!copyBufferHasRecord())
        return {};
    return fieldValueCaptions(m_store->GoToBuffer());
}

// A new font may change the row height, so the rows are laid out again.
void TForm1::Font1Click() {
    if (m_decorations && m_decorations->editFont(generalOptions().fonts[0]))
        layoutRows();
}

void TForm1::Color1Click() {
    if (m_decorations)
        m_decorations->colorCommand(CardDecorations::recordButtonColorChoice());
}

char TForm1::currentLetter() const {
    return m_letters ? m_letters->currentLetter() : 'A';
}

void TForm1::focusRecordList() {
    if (TFormatedButton* row = m_rows.value(std::max(0, m_selectedRow)))
        row->setFocus();
}

void TForm1::focusFirstField() {
    focusField(0);
}

// The field's page indexes m_pagePanels, so the right tab is found after tabs were moved or
// removed; an index out of range is ignored.
void TForm1::focusField(int field) {
    if (field < 0 || field >= m_fields.count())
        return;
    const FieldModel::Field& shown = m_fields.field(field);
    m_notebook->setCurrentWidget(m_pagePanels.at(shown.page));
    shown.editor->setFocus();
}

void TForm1::showDamagedFields(const QList<int>& fields) {
    if (m_decorations)
        m_decorations->markDamagedFields(fields);
}

void TForm1::copyBufferFilled() {
    updateRecordCommands();
}

void TForm1::templatesChanged() {
    m_templateMenus->rebuild();
}
