/*
 * Implements the masked date field. The line edit's text is never edited directly: keys, menu
 * items, the calendar and the setters change the mask, and showMask copies the mask's text and
 * caret into the line edit. The context menu offers Undo back to the text held since entering or
 * Clear, plus Today, Clear, Font, Color, Date Format and Help. On leaving, an invalid date is
 * refused through a queued message that brings the focus back. Focus that only passes to a menu or
 * another window counts neither as leaving nor as entering.
 */
#include "_DateEd.h"

#include "CalendarMoves.h"
#include "_calpop.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <array>

namespace {

QChar separator() {
    return platform::locale().dateSeparator;
}

QDate today() {
    return platform::currentClock().today();
}

// Shortcuts that would change the raw text behind the mask.
bool editsRawText(QKeyEvent* event) {
    // Each matching shortcut is swallowed in keyPressEvent, since the line edit would otherwise
    // apply it to the text directly.
    for (QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(key))
            return true;
    return false;
}

// Indexed by format code; the menu adds its actions in this order, which the aboutToShow handler
// relies on when it picks an action by dateFormat().
constexpr std::array<const char*, 4> kFormatCaptions{"MMDDYYYY", "DDMMYYYY", "YYYYMMDD", "YYYY"};

} // namespace

TDateEdit::TDateEdit(QWidget* parent)
    : TMyBtnEdit(parent),
      m_mask(DateLayout::fromPattern(platform::locale().shortDateFormat), separator()) {
    setAutoSelect(false);
    // Disabling locks instead, so the calendar button still works in a read-only card.
    setLockInsteadOfDisable(true);
    setMaxLength(DateLayout::kMaxPatternLength);
    setButtonHint(tr("Click here to display a Calendar"));
    setToolTip(tr("Date Field - Enter Date Here"));
    // Drops and input methods would write the raw text past the key handling.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(120, 22);
    buildMenu();
    // Whatever reaches the raw text past the key handling gives way to the mask at once.
    connect(this, &QLineEdit::textEdited, this, [this] { showMask(); });
    // The caret block moves with the caret and gives way to a selection.
    connect(this, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
    // The undo text starts as the mask's initial text, so Undo stays disabled until the text
    // differs.
    m_undoText = m_mask.text();
    showMask();
}

void TDateEdit::buildMenu() {
    m_menu = new QMenu(this);
    // Restores the held text; a text the mask refuses leaves the field unchanged.
    m_undo = m_menu->addAction(tr("&Undo"), this, [this] {
        setMaskText(m_undoText);
        updateUndo();
    });
    m_undo->setEnabled(false);
    m_menu->addAction(tr("&Today"), this, [this] {
        setDate(today());
        updateUndo();
    });
    m_menu->addAction(tr("&Clear"), this, [this] {
        // Clear records the text it removes, so Undo can bring it back.
        m_undoText = m_mask.text();
        clearDate();
        updateUndo();
    });
    m_menu->addSeparator();
    m_font = m_menu->addAction(tr("&Font..."), this, &TDateEdit::fontRequested);
    m_color = m_menu->addAction(tr("C&olor..."), this, &TDateEdit::colorRequested);
    QMenu* formats = m_menu->addMenu(tr("&Date Format"));
    m_formats = new QActionGroup(this);
    for (int code = 0; code < static_cast<int>(kFormatCaptions.size()); ++code) {
        QAction* item = formats->addAction(QString::fromLatin1(kFormatCaptions[code]));
        item->setCheckable(true);
        m_formats->addAction(item);
        connect(item, &QAction::triggered, this, [this, code] {
            setDateFormat(static_cast<Format>(code));
            emit dateFormatChosen(static_cast<Format>(code));
        });
    }
    m_menu->addSeparator();
    m_menu->addAction(tr("&Help"), this, [this] {
        if (m_helpTopic > 0)
            platform::help().showTopic(m_helpTopic);
    });
    // Ticks the current format each time the menu opens, since setDateFormat can also be called
    // from code.
    connect(m_menu, &QMenu::aboutToShow, this,
            [this] { m_formats->actions().at(dateFormat())->setChecked(true); });
}

void TDateEdit::setDateFormat(Format format) {
    changeLayout(DateLayout::fromCode(format));
}

void TDateEdit::setDatePattern(const QString& pattern) {
    changeLayout(DateLayout::fromPattern(pattern));
}

void TDateEdit::changeLayout(const DateLayout& layout) {
    // The same layout needs no change, and the mask keeps its text.
    if (layout == m_mask.layout())
        return;
    m_mask.changeLayout(layout, separator(), today());
    showMask();
}

bool TDateEdit::setMaskText(const QString& text) {
    if (!m_mask.assign(text, today()))
        return false;
    showMask();
    return true;
}

QDate TDateEdit::date() const {
    if (m_mask.isEmpty())
        return {};
    // An empty mask means no date; a text that forms no date reads as today.
    return m_mask.toDate(today()).value_or(today());
}

void TDateEdit::setDate(const QDate& date) {
    // A date the field cannot hold must not leave the previous record's date on show.
    if (!date.isValid() || !m_mask.assign(m_mask.layout().format(date, separator()), today()))
        m_mask.clear();
    showMask();
}

void TDateEdit::clearDate() {
    m_mask.clear();
    showMask();
}

bool TDateEdit::checkDate() {
    // The field is redrawn only when zeroFill reports a change to the mask.
    if (m_mask.zeroFill())
        showMask();
    return m_mask.isValid(today());
}

TDateEdit::CalendarOutcome TDateEdit::popUpCalendar() {
    if (m_mask.zeroFill())
        showMask();
    const QDate shown = date();
    const bool hadFocus = hasFocus();
    // The calendar opens on the shown date, or on today when the field has none.
    TfrmCalPop pop(shown.isValid() ? shown : today(), today(), this);
    // The pop-up takes stay-on-top from the field's window so that it is not hidden behind it.
    if (window()->windowFlags() & Qt::WindowStaysOnTopHint)
        pop.setWindowFlag(Qt::WindowStaysOnTopHint);
    pop.adjustSize();
    pop.move(calendar::popupPosition(QRect(mapToGlobal(QPoint(0, 0)), size()), pop.size(),
                                     screen()->availableGeometry()));
    const auto outcome = static_cast<TfrmCalPop::Outcome>(pop.exec());
    // A field locked meanwhile gets no date, though the outcome is still returned.
    if (!isLocked()) {
        if (outcome == TfrmCalPop::Picked)
            setDate(pop.selectedDate());
        else if (outcome == TfrmCalPop::TodayChosen)
            setDate(today());
    }
    // Back in a field that had the focus is no new entering of it.
    setFocus(hadFocus ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
    m_mask.home();
    showMask();
    updateUndo();
    switch (outcome) {
    case TfrmCalPop::Picked:
        return CalendarOutcome::Picked;
    case TfrmCalPop::TodayChosen:
        return CalendarOutcome::Today;
    case TfrmCalPop::Cancelled:
        break;
    }
    return CalendarOutcome::Cancelled;
}

void TDateEdit::buttonClick() {
    popUpCalendar();
}

void TDateEdit::hideFontAndColorItems() {
    m_font->setVisible(false);
    m_color->setVisible(false);
}

QString TDateEdit::formatDate(const QDate& date, Format format, QChar separator) {
    return DateLayout::fromCode(format).format(date, separator);
}

void TDateEdit::showMask() {
    if (text() != m_mask.text())
        setText(m_mask.text());
    setCursorPosition(m_mask.caret());
}

QRect TDateEdit::caretBlock() const {
    const int caret = cursorPosition();
    // No block without focus, when locked, over a selection, or with the caret after the last
    // character, where there is no character to cover.
    if (!hasFocus() || isLocked() || hasSelectedText() || caret >= text().size())
        return {};
    // The caret's rectangle is centred on the caret.
    const QRect caretRect = cursorRect();
    // Example: a caret rectangle centred at x 40 gives a block starting at x 41, as wide as the
    // character after the caret.
    return {caretRect.center().x() + 1, caretRect.top(),
            fontMetrics().horizontalAdvance(text().at(caret)), caretRect.height()};
}

void TDateEdit::paintEvent(QPaintEvent* event) {
    TMyBtnEdit::paintEvent(event);
    const QRect block = caretBlock();
    if (block.isEmpty())
        return;
    QPainter painter(this);
    QColor shade = palette().color(QPalette::Highlight);
    // Translucent, so the character under the block stays readable.
    shade.setAlpha(110);
    painter.fillRect(block, shade);
}

void TDateEdit::updateUndo() {
    m_undo->setEnabled(m_mask.text() != m_undoText);
}

bool TDateEdit::confirmValidDate() {
    if (checkDate())
        return true;
    // The message is shown here at once, so a refusal still queued from leaving must not show it
    // again.
    m_refusalQueued = false;
    platform::error(tr("Invalid Date!"));
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TDateEdit::refuseInvalidDate() {
    // The field may have been given a valid date since it was left, or refused already.
    if (!m_refusalQueued || m_mask.isValid(today()))
        return;
    m_refusalQueued = false;
    platform::error(tr("Invalid Date!"));
    setFocus(Qt::OtherFocusReason);
}

bool TDateEdit::editMask(QKeyEvent* event) {
    const bool locked = isLocked();
    switch (event->key()) {
    case Qt::Key_Home:
        if (!locked)
            m_mask.home();
        break;
    case Qt::Key_End:
        if (!locked)
            m_mask.end();
        break;
    case Qt::Key_Left:
        if (!locked)
            m_mask.left();
        break;
    case Qt::Key_Right:
        if (!locked)
            m_mask.right();
        break;
    case Qt::Key_Backspace:
        if (!locked)
            m_mask.backspace();
        break;
    case Qt::Key_Delete:
        if (!locked)
            m_mask.deleteForward();
        break;
    default: {
        const QString typed = event->text();
        // Only single digits are mask keys; anything else returns false for keyPressEvent to
        // handle.
        if (typed.size() != 1 || typed.at(0) < '0' || typed.at(0) > '9')
            return false;
        // A locked field still swallows digits and the editing keys, leaving the mask as it is.
        if (!locked)
            m_mask.typeDigit(typed.at(0));
        break;
    }
    }
    showMask();
    updateUndo();
    return true;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter, Copy and Select All go to the base class: Enter beeps there, and the other two leave
    // the text unchanged.
    if (lineBreak || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::SelectAll)) {
        TMyBtnEdit::keyPressEvent(event);
        return;
    }
    if (editMask(event) || editsRawText(event)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Any other printable character is refused, with a beep only when the field can be edited.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        if (!isLocked())
            QApplication::beep();
        event->accept();
        return;
    }
    // Escape, function keys and the like belong to the window.
    event->ignore();
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* event) {
    TMyBtnEdit::mouseReleaseEvent(event);
    // A selection made with the mouse stays for copying.
    if (hasSelectedText()) {
        // The mask's position follows the selection's end, but the text is not shown again, so the
        // selection survives.
        m_mask.clickAt(selectionEnd());
        return;
    }
    m_mask.clickAt(cursorPosition());
    showMask();
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    TMyBtnEdit::focusInEvent(event);
    // Only a real entering resets the caret and the undo text; coming back from a menu or the
    // calendar keeps them.
    if (entersOrLeaves(event->reason())) {
        m_mask.home();
        m_undoText = m_mask.text();
        updateUndo();
    }
    showMask();
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    TMyBtnEdit::focusOutEvent(event);
    if (!entersOrLeaves(event->reason()))
        return;
    // The message and the way back wait until the focus has settled on the next control.
    if (!checkDate()) {
        // The flag lets refuseInvalidDate drop the message when confirmValidDate has already shown
        // it.
        m_refusalQueued = true;
        QMetaObject::invokeMethod(this, &TDateEdit::refuseInvalidDate, Qt::QueuedConnection);
    }
    updateUndo();
}

void TDateEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A locked field shows no menu but still takes the event, so the line edit's own context menu
    // never opens.
    if (!isLocked())
        m_menu->exec(event->globalPos());
}
