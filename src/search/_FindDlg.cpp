/*
 * Builds the modeless search window and keeps it in step with FindModel: each control writes its
 * change into the model, and showState reads the model's whole state back with the controls'
 * signals blocked, so the echo does not feed itself. A search button calls run, which hands the
 * typed text to the model and calls the chosen model search. While that runs, the model's progress
 * callback reaches pumpEvents, which redraws and lets the event loop run so that "&Stop" can call
 * requestStop. Closing during a search only asks it to stop; once closed the window deletes
 * itself, and its destructor calls the model's remember.
 */
#include "_FindDlg.h"

#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

constexpr int kHelpTopic = 21;
constexpr int kVisibleFieldRows = 12;
// Often enough for the Stop button and the display to answer at once.
constexpr int kEventIntervalMs = 20;

// With autoDefault off, a button does not become the default when it takes focus; only Find is
// made the default.
QPushButton* button(const QString& caption, const QString& hint, QWidget* parent) {
    auto* each = new QPushButton(caption, parent);
    each->setToolTip(hint);
    each->setAutoDefault(false);
    return each;
}

} // namespace

// Worked case: main window from x 0 to 799, screen from 0 to 1919, window width 400. The main
// centre (399) lies left of the screen centre (959) and 800 + 400 fits within 1920, so x is 800.
// Were the main window in the right half, x would be its left edge minus 400, raised to the
// screen's left edge if that falls off screen. y is the main window's top, kept below the screen
// top.
QPoint findWindowPlace(const QRect& mainWindow, const QSize& size, const QRect& screen) {
    const int right = mainWindow.right() + 1;
    const bool mainOnLeft = mainWindow.center().x() < screen.center().x();
    int x = mainOnLeft && right + size.width() <= screen.right() + 1
                ? right
                : mainWindow.left() - size.width();
    x = std::max(x, screen.left());
    const int y = std::max(mainWindow.top(), screen.top());
    return {x, y};
}

TFindDlg::TFindDlg(FindHost& host, const QList<FindField>& fields, QWidget* owner)
    : QDialog(nullptr, Qt::Tool), m_model(host, fields), m_text(new QComboBox(this)),
      m_fields(new QComboBox(this)),
      m_skipMultiLine(new QCheckBox(tr("Don't Search Multiline Fields"), this)),
      m_nonStop(new QCheckBox(tr("Non-Stop Search Mode"), this)),
      m_beginning(new QRadioButton(tr("Beginning"), this)),
      m_end(new QRadioButton(tr("End"), this)),
      m_find(button(tr("&Find"), tr("Start Search From Beginning or End of File"), this)),
      m_findNext(button(tr("Find &Next"), tr("Find Next Record"), this)),
      m_findPrevious(button(tr("Find &Previous"), tr("Find Previous Record"), this)),
      m_stop(button(tr("&Stop"), tr("Stop Searching"), this)),
      m_close(button(tr("&Close"), tr("Close Search Window"), this)),
      m_help(button(tr("&Help"), tr("Display Help Window"), this)),
      m_currentRecord(new QLabel(this)), m_progress(new QProgressBar(this)) {
    setObjectName("FindDlg");
    setWindowTitle(tr("Search"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Above the main window, yet not its child: a disabled window disables its children.
    if (owner) {
        // winId() creates the native window, so windowHandle() is not null when the transient
        // parent is set.
        winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }

    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    // The model's limit, so the box cannot hold text the model would not take.
    m_text->lineEdit()->setMaxLength(FindModel::kMaxTextLength);
    m_text->setToolTip(tr("Enter Text You Want To Search For"));
    m_text->setMinimumContentsLength(24);
    m_text->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fields->addItems(m_model.fieldItems());
    m_fields->setToolTip(tr("Select Which Fields Should Be Searched"));
    m_fields->setMaxVisibleItems(kVisibleFieldRows);
    // Without this, styles that pop the list up as a menu show every row at once.
    m_fields->setStyleSheet("combobox-popup: 0;");
    m_skipMultiLine->setToolTip(tr("Search is Faster if Checked"));
    m_nonStop->setToolTip(tr("Search Through Entire Database In One Pass"));
    m_find->setDefault(true);

    auto* textLabel = new QLabel(tr("Text To Find:"), this);
    textLabel->setBuddy(m_text);
    auto* fieldLabel = new QLabel(tr("Search In:"), this);
    fieldLabel->setBuddy(m_fields);

    auto* startFrom = new QGroupBox(tr("Start From"), this);
    startFrom->setToolTip(tr("Determines Search Direction"));
    auto* startLayout = new QHBoxLayout(startFrom);
    startLayout->addWidget(m_beginning);
    startLayout->addWidget(m_end);
    startLayout->addStretch();

    auto* choices = new QGridLayout;
    choices->addWidget(textLabel, 0, 0);
    choices->addWidget(m_text, 0, 1);
    choices->addWidget(fieldLabel, 1, 0);
    choices->addWidget(m_fields, 1, 1);
    choices->addWidget(m_skipMultiLine, 2, 1);
    choices->addWidget(m_nonStop, 3, 1);
    choices->addWidget(startFrom, 4, 0, 1, 2);
    choices->setRowStretch(5, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_find, m_findNext, m_findPrevious, m_stop, m_close, m_help})
        buttons->addWidget(each);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addSpacing(8);
    top->addLayout(buttons);

    // Wide enough for a long record number and letter, so the label does not grow and shift the
    // bar as the number changes.
    m_currentRecord->setMinimumWidth(fontMetrics().horizontalAdvance("Current Record: 0000000  W"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(true);
    // Keeps its place while hidden, so that the window does not jump when a pass starts.
    QSizePolicy keepPlace = m_progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);
    m_progress->hide();
    auto* status = new QHBoxLayout;
    status->addWidget(m_currentRecord);
    status->addWidget(m_progress, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(status);

    // Each control writes into the model and then shows the whole state, since one change may
    // alter other choices or which controls are enabled.
    connect(m_text, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_model.setText(text);
        showState();
    });
    connect(m_fields, &QComboBox::currentIndexChanged, this, [this](int item) {
        m_model.chooseField(item);
        showState();
    });
    connect(m_skipMultiLine, &QCheckBox::toggled, this, [this](bool skip) {
        m_model.setSkipMultiLine(skip);
        showState();
    });
    connect(m_nonStop, &QCheckBox::toggled, this, [this](bool nonStop) {
        m_model.setNonStop(nonStop);
        showState();
    });
    connect(m_end, &QRadioButton::toggled, this, [this](bool fromEnd) {
        m_model.setFromEnd(fromEnd);
        showState();
    });
    connect(m_find, &QPushButton::clicked, this, [this] { run(&FindModel::Find); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { run(&FindModel::FindNext); });
    connect(m_findPrevious, &QPushButton::clicked, this, [this] { run(&FindModel::FindPrevious); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_model.requestStop(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
    // The model reports each record step here; pumpEvents decides how often that reaches the
    // screen.
    m_model.setProgress([this](int position, int total) { pumpEvents(position, total); });

    // Filled before adjustSize, so the size is measured with the history and the current record
    // text in place.
    showHistory();
    showState();
    adjustSize();
}

TFindDlg::~TFindDlg() {
    // Runs when the window closes, as WA_DeleteOnClose deletes it then.
    m_model.remember();
}

void TFindDlg::placeBeside(const QWidget* owner) {
    const QWidget* window = owner->window();
    const QScreen* screen = window->screen();
    // A window with no screen is placed as if on a 1024 by 768 screen.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(findWindowPlace(window->frameGeometry(), frameGeometry().size(), available));
}

void TFindDlg::disableFindNextPrevious() {
    m_model.disableFindNextPrevious();
    showState();
}

void TFindDlg::showHistory() {
    // Signals blocked so refilling the box sends nothing to setText; the edit text is set last,
    // after clear() and addItems have replaced the items.
    const QSignalBlocker block(m_text);
    m_text->clear();
    m_text->addItems(m_model.history());
    m_text->setEditText(m_model.text());
}

void TFindDlg::showState() {
    const QSignalBlocker blockFields(m_fields);
    const QSignalBlocker blockSkip(m_skipMultiLine);
    const QSignalBlocker blockNonStop(m_nonStop);
    const QSignalBlocker blockEnd(m_end);
    // While a search runs only "&Stop" is enabled; every other control waits.
    const bool running = m_model.running();
    m_fields->setCurrentIndex(m_model.fieldItem());
    m_skipMultiLine->setChecked(m_model.skipMultiLine());
    m_nonStop->setChecked(m_model.nonStop());
    (m_model.fromEnd() ? m_end : m_beginning)->setChecked(true);

    m_text->setEnabled(!running);
    m_fields->setEnabled(!running);
    m_skipMultiLine->setEnabled(!running && m_model.skipMultiLineEnabled());
    m_nonStop->setEnabled(!running);
    m_beginning->setEnabled(!running && m_model.startFromEnabled());
    m_end->setEnabled(!running && m_model.startFromEnabled());
    m_find->setEnabled(!running);
    m_findNext->setEnabled(!running && m_model.findNextEnabled());
    m_findPrevious->setEnabled(!running && m_model.findPreviousEnabled());
    m_stop->setEnabled(running);
    m_close->setEnabled(!running);
    m_help->setEnabled(!running);

    // The number and the letter are shown only when the model gives them.
    QString current = tr("Current Record:");
    if (const QString number = m_model.currentRecordText(); !number.isEmpty())
        current += " " + number;
    if (const QString letter = m_model.letterText(); !letter.isEmpty())
        current += "  " + letter;
    m_currentRecord->setText(current);
}

void TFindDlg::pumpEvents(int position, int total) {
    // The last step always draws, so the bar ends at 100. Other calls within 20 ms of the last one
    // return at once; after run invalidates the timer, the first call always draws. Example: total
    // 1000, position 4 gives lround(0.5) = 1 percent. With total 0 the bar stays hidden.
    const bool last = total > 0 && position + 1 == total;
    if (!last && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventIntervalMs)
        return;
    if (total > 0) {
        m_progress->setValue(static_cast<int>(std::lround((position + 1) * 100.0 / total)));
        m_progress->show();
    }
    showState();
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void TFindDlg::run(void (FindModel::*search)()) {
    // Makes the first progress call of this search draw at once.
    m_sinceEvents.invalidate();
    m_model.setText(m_text->currentText());
    {
        // The wait cursor lasts only for the search, so it is gone before the window is refreshed.
        const platform::WaitCursor wait;
        // The controls wait while the search runs; only "&Stop" answers.
        (m_model.*search)();
    }
    m_progress->hide();
    // Refilled from the model, which the search may have changed.
    showHistory();
    showState();
}

// Esc and the title bar's close button stop a running search; otherwise they close the window,
// which destroys it.
void TFindDlg::reject() {
    if (m_model.running())
        m_model.requestStop();
    else
        close();
}

void TFindDlg::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window, and so the object its progress callback uses, alive
    // until the search has stopped; a later close then succeeds.
    if (m_model.running()) {
        m_model.requestStop();
        event->ignore();
        return;
    }
    event->accept();
}
