/*
 * A modeless tool window for the replace model. It chooses the field, replace mode, starting
 * record, an optional second text and the new value, then runs a replace pass. Every control
 * change goes to `ReplaceModel`, and `showState` then re-reads the model's whole state into the
 * controls with their signals blocked. `Replace` runs synchronously. During it the model's
 * progress callback reaches `pumpEvents`, which updates the status at most about every
 * `kEventIntervalMs` and processes events so Stop can be clicked. The pass-ended callback hides
 * the progress bar. While a pass runs, every control except Stop is disabled, and Esc or closing
 * the window requests a stop instead.
 */
#include "_replace.h"

#include "_DateEd.h"
#include "_FindDlg.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

constexpr int kVisibleFieldRows = 12;
// Often enough for the Stop button and the display to answer at once.
constexpr int kEventIntervalMs = 20;
// Height of the multi-line value input, in text lines.
constexpr int kMultiLineRows = 5;

QPushButton* button(const QString& caption, const QString& hint, QWidget* parent) {
    auto* each = new QPushButton(caption, parent);
    each->setToolTip(hint);
    // Keeps these buttons from becoming the default, so Enter in an input does not press them.
    each->setAutoDefault(false);
    return each;
}

} // namespace

// Has no parent widget, as the comment below explains; the `owner` only serves as the transient
// parent.
TReplaceDlg::TReplaceDlg(ReplaceHost& host, std::vector<ReplaceField> fields, QWidget* owner)
    : QDialog(nullptr, Qt::Tool), m_model(host, std::move(fields)), m_fields(new QComboBox(this)),
      m_modes(new QGroupBox(tr("Replace Mode"), this)),
      m_fromCurrent(new QRadioButton(tr("Current Record"), this)),
      m_fromFirst(new QRadioButton(tr("First Record"), this)), m_secondLabel(new QLabel(this)),
      m_second(new QLineEdit(this)), m_valueLabel(new QLabel(tr("Replace With:"), this)),
      m_valueInputs(new QStackedWidget(this)), m_line(new QLineEdit(m_valueInputs)),
      m_multiLine(new QPlainTextEdit(m_valueInputs)), m_date(new TDateEdit(m_valueInputs)),
      m_replace(button(tr("&Replace"), tr("Start Replacing"), this)),
      m_stop(button(tr("&Stop"), tr("Stop Replacing"), this)),
      m_close(button(tr("&Close"), tr("Close Replace Window"), this)),
      m_help(button(tr("&Help"), tr("Display Help Window"), this)),
      m_currentRecord(new QLabel(this)), m_progress(new QProgressBar(this)) {
    setObjectName("ReplaceDlg");
    setWindowTitle(tr("Replace"));
    // Above the main window, yet not its child: a disabled window disables its children.
    if (owner) {
        // Creates the native window now, because `windowHandle()` would return null before that.
        winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }

    m_fields->addItems(m_model.fieldItems());
    m_fields->setToolTip(tr("Select Which Fields Should Be Replaced"));
    m_fields->setMaxVisibleItems(kVisibleFieldRows);
    // Without this, styles that pop the list up as a menu show every row at once.
    m_fields->setStyleSheet("combobox-popup: 0;");
    auto* fieldLabel = new QLabel(tr("Field To Be Replaced:"), this);
    fieldLabel->setBuddy(m_fields);

    auto* modeLayout = new QVBoxLayout(m_modes);
    for (const QString& caption :
         {tr("Replace Entire Field Contents"), tr("Replace Substring Only"), tr("Auto-Increment"),
          tr("Auto-Decrement")}) {
        auto* mode = new QRadioButton(caption, m_modes);
        modeLayout->addWidget(mode);
        // The button order must match the `ReplaceMode` values, because a list index is cast to
        // and from `ReplaceMode` in the toggle handler, `modeButton` and `showState`.
        m_modeButtons << mode;
    }
    auto* startFrom = new QGroupBox(tr("Start Replacing From"), this);
    auto* startLayout = new QVBoxLayout(startFrom);
    startLayout->addWidget(m_fromCurrent);
    startLayout->addWidget(m_fromFirst);
    startLayout->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_modes, 1);
    choices->addWidget(startFrom);

    m_secondLabel->setBuddy(m_second);
    m_valueLabel->setBuddy(m_valueInputs);
    m_multiLine->setTabChangesFocus(true);
    // Five line spacings plus 12 pixels for the frame and margins.
    m_multiLine->setFixedHeight(m_multiLine->fontMetrics().lineSpacing() * kMultiLineRows + 12);
    m_date->hideFontAndColorItems();
    for (QWidget* input : std::initializer_list<QWidget*>{m_line, m_multiLine, m_date})
        m_valueInputs->addWidget(input);
    // Each input keeps its own height; the window does not grow for the tallest.
    m_valueInputs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* inputs = new QGridLayout;
    inputs->addWidget(fieldLabel, 0, 0);
    inputs->addWidget(m_fields, 0, 1);
    inputs->addLayout(choices, 1, 0, 1, 2);
    inputs->addWidget(m_secondLabel, 2, 0);
    inputs->addWidget(m_second, 2, 1);
    inputs->addWidget(m_valueLabel, 3, 0, Qt::AlignTop);
    inputs->addWidget(m_valueInputs, 3, 1);
    inputs->setColumnStretch(1, 1);
    // The empty row 4 takes up any extra height, so the input rows stay at the top.
    inputs->setRowStretch(4, 1);
    // The labels keep their place while hidden, so the window does not jump as the mode changes.
    for (QWidget* keep : std::initializer_list<QWidget*>{m_secondLabel, m_second, m_valueLabel,
                                                         m_valueInputs, m_progress}) {
        QSizePolicy policy = keep->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        keep->setSizePolicy(policy);
    }

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_replace, m_stop, m_close, m_help})
        buttons->addWidget(each);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    top->addSpacing(8);
    top->addLayout(buttons);

    // Wide enough for the caption with a seven-digit number, so the progress bar beside it does
    // not shift.
    m_currentRecord->setMinimumWidth(fontMetrics().horizontalAdvance("Current Record: 0000000"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    auto* status = new QHBoxLayout;
    status->addWidget(m_currentRecord);
    status->addWidget(m_progress, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(status);

    connect(m_fields, &QComboBox::currentIndexChanged, this, [this](int item) {
        m_model.chooseField(item);
        showState();
    });
    for (int mode = 0; mode < m_modeButtons.size(); ++mode)
        connect(m_modeButtons.at(mode), &QRadioButton::toggled, this, [this, mode](bool on) {
            // `toggled` fires for the button being unchecked as well; only the newly checked one
            // changes the mode.
            if (!on)
                return;
            m_model.setMode(static_cast<ReplaceMode>(mode));
            showState();
        });
    connect(m_fromFirst, &QRadioButton::toggled, this,
            [this](bool first) { m_model.setFromFirstRecord(first); });
    // `textEdited` fires only for user edits, so the `setText` in `showState` does not feed back
    // into the model.
    connect(m_second, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setSecondText(text); });
    // All three value inputs report through `valueEdited`, which reads only the input the model
    // currently uses.
    connect(m_line, &QLineEdit::textChanged, this, &TReplaceDlg::valueEdited);
    connect(m_multiLine, &QPlainTextEdit::textChanged, this, &TReplaceDlg::valueEdited);
    connect(m_date, &QLineEdit::textChanged, this, &TReplaceDlg::valueEdited);
    connect(m_replace, &QPushButton::clicked, this, &TReplaceDlg::run);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_model.requestStop(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    const auto showHelp = [] { platform::help().showTopic(ReplaceModel::kHelpTopic); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
    m_model.setProgress([this](int visited, int total) { pumpEvents(visited, total); });
    m_model.setPassEnded([this] {
        m_progress->hide();
        showState();
    });

    // Selects the first field so that `showState` can prepare its value input before the window is
    // first shown.
    m_model.chooseField(0);
    showState();
    adjustSize();
}

QRadioButton* TReplaceDlg::modeButton(ReplaceMode mode) const {
    return m_modeButtons.at(static_cast<int>(mode));
}

QWidget* TReplaceDlg::shownValueInput() const {
    // Null while the value row is hidden, even though the stack always has a current widget.
    return m_valueInputs->isVisible() ? m_valueInputs->currentWidget() : nullptr;
}

void TReplaceDlg::placeBeside(const QWidget* owner) {
    const QWidget* window = owner->window();
    const QScreen* screen = window->screen();
    // A fixed rectangle is used when the owner's window reports no screen.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(findWindowPlace(window->frameGeometry(), frameGeometry().size(), available));
}

void TReplaceDlg::prepareValueInput() {
    const ReplaceField* field = m_model.field();
    // Prepares the inputs only when the field itself changes. A mode change keeps what was typed.
    if (!field || m_preparedField == m_model.fieldItem())
        return;
    m_preparedField = m_model.fieldItem();
    const QSignalBlocker blockLine(m_line);
    const QSignalBlocker blockMultiLine(m_multiLine);
    const QSignalBlocker blockDate(m_date);
    m_line->clear();
    m_multiLine->clear();
    m_date->setDateFormat(TDateEdit::formatFromCode(field->dateFormat));
    m_date->clearDate();
    // A lookup field offers its list's values as the user types.
    delete m_choices;
    m_choices = nullptr;
    if (!field->choices.isEmpty()) {
        m_choices = new QCompleter(field->choices, m_line);
        m_choices->setCaseSensitivity(Qt::CaseInsensitive);
        m_line->setCompleter(m_choices);
    }
    // Resets the model's value to match the inputs that were just cleared, because their signals
    // were blocked.
    m_model.setValue({});
}

void TReplaceDlg::valueEdited() {
    switch (m_model.valueInput()) {
    case ReplaceInput::Line:
        m_model.setValue(m_line->text());
        break;
    case ReplaceInput::MultiLine:
        m_model.setValue(m_multiLine->toPlainText());
        break;
    case ReplaceInput::Date:
        // An empty date gives an empty value rather than the mask text.
        m_model.setValue(m_date->isEmptyDate() ? QString() : m_date->maskText());
        break;
    case ReplaceInput::None:
        break;
    }
    showState();
}

void TReplaceDlg::showState() {
    // Must come first, so the inputs are cleared for a new field before they are shown.
    prepareValueInput();
    const QSignalBlocker blockFields(m_fields);
    m_fields->setCurrentIndex(m_model.fieldItem());
    for (int mode = 0; mode < m_modeButtons.size(); ++mode) {
        const QSignalBlocker block(m_modeButtons.at(mode));
        m_modeButtons.at(mode)->setChecked(static_cast<int>(m_model.mode()) == mode);
    }
    {
        const QSignalBlocker blockCurrent(m_fromCurrent);
        const QSignalBlocker blockFirst(m_fromFirst);
        (m_model.fromFirstRecord() ? m_fromFirst : m_fromCurrent)->setChecked(true);
    }

    const bool second = m_model.secondTextShown();
    m_secondLabel->setText(m_model.secondCaption());
    m_secondLabel->setVisible(second);
    m_second->setVisible(second);
    // The digits-only validator is added at most once and removed and deleted when the model no
    // longer asks for it.
    if (m_model.secondTextDigitsOnly()) {
        if (!m_second->validator())
            m_second->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_second));
    } else if (const QValidator* digits = m_second->validator()) {
        m_second->setValidator(nullptr);
        delete digits;
    }
    // Setting the text only when it differs keeps the caret in place while the user types.
    if (m_second->text() != m_model.secondText())
        m_second->setText(m_model.secondText());

    const ReplaceInput input = m_model.valueInput();
    m_valueLabel->setVisible(input != ReplaceInput::None);
    m_valueInputs->setVisible(input != ReplaceInput::None);
    if (input == ReplaceInput::MultiLine)
        m_valueInputs->setCurrentWidget(m_multiLine);
    else if (input == ReplaceInput::Date)
        m_valueInputs->setCurrentWidget(m_date);
    else
        m_valueInputs->setCurrentWidget(m_line);
    // Fixing the height to the current input's hint, together with the Maximum size policy, keeps
    // the window from sizing for the tallest input.
    m_valueInputs->setFixedHeight(m_valueInputs->currentWidget()->sizeHint().height());

    const bool running = m_model.running();
    const bool singleLine = input == ReplaceInput::Line || input == ReplaceInput::None;
    m_fields->setEnabled(!running);
    for (int mode = 0; mode < m_modeButtons.size(); ++mode)
        m_modeButtons.at(mode)->setEnabled(!running && (mode == 0 || singleLine));
    m_fromCurrent->setEnabled(!running);
    m_fromFirst->setEnabled(!running);
    m_second->setEnabled(!running);
    m_valueInputs->setEnabled(!running);
    m_replace->setEnabled(!running && m_model.replaceEnabled());
    m_stop->setEnabled(running);
    m_close->setEnabled(!running);
    m_help->setEnabled(!running);

    QString current = tr("Current Record:");
    if (const QString number = m_model.currentRecordText(); !number.isEmpty())
        current += " " + number;
    m_currentRecord->setText(current);
}

void TReplaceDlg::pumpEvents(int visited, int total) {
    // The final call always passes, so the bar reaches 100 even inside the interval.
    const bool last = total > 0 && visited == total;
    if (!last && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventIntervalMs)
        return;
    if (total > 0) {
        // Rounded percentage: for example, 37 of 120 is 30.83, which shows as 31.
        m_progress->setValue(static_cast<int>(std::lround(visited * 100.0 / total)));
        m_progress->show();
    }
    showState();
    // Lets the Stop button, Esc and repaints be handled in the middle of the synchronous pass.
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void TReplaceDlg::run() {
    // Invalidating the timer makes the first progress call of a new pass update the display at
    // once.
    m_sinceEvents.invalidate();
    {
        const platform::WaitCursor wait;
        // The controls wait while the pass runs; only "&Stop" answers.
        m_model.Replace();
    }
    showState();
}

void TReplaceDlg::showEvent(QShowEvent* event) {
    // The model may have changed while the window was hidden, so its state is re-read before
    // showing.
    showState();
    QDialog::showEvent(event);
}

// Esc and the title bar's close button stop a running pass; otherwise they hide the window.
void TReplaceDlg::reject() {
    // Hiding rather than closing keeps the window and its choices for the next time it is shown.
    if (m_model.running())
        m_model.requestStop();
    else
        hide();
}

void TReplaceDlg::closeEvent(QCloseEvent* event) {
    if (m_model.running()) {
        m_model.requestStop();
        // Ignoring the event keeps the window open until the pass has actually stopped.
        event->ignore();
        return;
    }
    event->accept();
}
