/*
 * Serves the find dialog from the window's side: it moves the browse cursor, walks the letter
 * tabs, disables the window while a search runs, and shows and highlights matches on the card. The
 * dialog is created on the first open and kept; it is closed when the window hides and deleted
 * with this object. Each search step saves the card's record first. m_rememberedLetter lets the
 * tab be restored afterwards, and found, restoreLetter and endSearch enable the window again.
 * m_highlighted holds the field index last highlighted, or -1.
 */
#include "WindowFind.h"

#include "FieldAppearance.h"
#include "FieldLists.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "WindowFilters.h"
#include "_FindDlg.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "unit1.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

WindowFind::WindowFind(TForm1& window, store::RecordStore& store)
    : m_window(window), m_store(store) {
    // A hidden window (in the tray, for instance) leaves no search window behind.
    m_window.installEventFilter(this);
}

WindowFind::~WindowFind() {
    // Deleting the QObject also removes it from the window's children.
    delete m_dialog;
}

void WindowFind::open() {
    // Built once from the store's find fields and placed beside the window; later opens only bring
    // it forward.
    if (!m_dialog) {
        m_dialog = new TFindDlg(*this, findFields(fieldCaptions(), m_store), &m_window);
        m_dialog->placeBeside(&m_window);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool WindowFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Hide && m_dialog)
        m_dialog->close();
    return QObject::eventFilter(watched, event);
}

void WindowFind::indexChanged() {
    if (m_dialog)
        m_dialog->disableFindNextPrevious();
}

// Reports whether a highlight was in force and forgets it; the field's look is not touched here.
bool WindowFind::dropHighlight() {
    if (m_highlighted < 0)
        return false;
    m_highlighted = -1;
    return true;
}

dbase::Cursor& WindowFind::recordSet() {
    return m_store.browse();
}

bool WindowFind::letterTabsInForce() const {
    return m_window.letterTabsInForce();
}

char WindowFind::currentLetter() const {
    // 0 stands for no letter while the letter tabs are off.
    return letterTabsInForce() ? m_window.letterTabs()->currentLetter() : 0;
}

bool WindowFind::readOnlyMode() const {
    return m_window.readOnlyMode();
}

void WindowFind::goToPosition(int position) {
    dbase::Cursor& set = m_store.browse();
    // The card still shows the match: the set goes straight to its record, not walking there.
    const RecordCard* card = m_window.card();
    const dbase::Cursor* shown = card ? card->cardCursor() : nullptr;
    // Card positions count from 1, so a match at position 4 is shown as card position 5. Under
    // letter tabs the card's record must also belong to the current letter.
    if (shown && shown->hasRecord() && !card->isNewRecord() &&
        card->cardPosition() == position + 1 &&
        (!letterTabsInForce() || card->recordLetter() == currentLetter())) {
        try {
            set.goToRecordOf(*shown);
            return;
        } catch (const dbase::DbError&) {
            // Deleted meanwhile: the position tells where to go on.
        }
    }
    // Negative positions are clamped to 0.
    store::RecordStore::GoToRecord(set, static_cast<std::uint64_t>(std::max(0, position)));
}

bool WindowFind::startFromLetter(FindDirection direction) {
    RecordCard* card = m_window.card();
    if (!card || !card->SaveCurrentRecord())
        return false;
    m_rememberedLetter = m_window.currentLetter();
    // With letter tabs, a forward search starts from A and a backward one from Z, and that letter
    // is remembered.
    if (letterTabsInForce()) {
        m_rememberedLetter = direction == FindDirection::Forward ? 'A' : 'Z';
        m_window.GoToLetter(m_rememberedLetter);
    }
    card->ShowRecordAt(0);
    m_window.setEnabled(false);
    return true;
}

bool WindowFind::nextLetter(FindDirection direction) {
    if (!letterTabsInForce())
        return false;
    const char current = currentLetter();
    const int step = direction == FindDirection::Forward ? 1 : -1;
    dbase::Cursor& set = m_store.browse();
    // Narrows the set to each further letter until one has records; from C going backward it tries
    // B, then A. If none has records, the range goes back to the current letter and false is
    // returned.
    for (int letter = current + step; letter >= 'A' && letter <= 'Z'; letter += step) {
        m_store.ApplyLetterRange(set, static_cast<char>(letter));
        if (set.hasRecord()) {
            m_window.GoToLetter(static_cast<char>(letter));
            return true;
        }
    }
    m_store.ApplyLetterRange(set, current);
    return false;
}

bool WindowFind::resumeSearch() {
    // What the user changed on the card since the match is kept before the search moves on.
    RecordCard* card = m_window.card();
    if (!card || !card->SaveCurrentRecord())
        return false;
    restoreLetter();
    m_window.setEnabled(false);
    return true;
}

void WindowFind::restoreLetter() {
    m_window.setEnabled(true);
    // The window is enabled again first. The tab is changed only when it differs from the
    // remembered letter.
    if (letterTabsInForce() && m_rememberedLetter != currentLetter())
        m_window.GoToLetter(m_rememberedLetter);
}

void WindowFind::found(const FindHit& hit) {
    m_window.setEnabled(true);
    // The found record's letter is the one a resumed search comes back to.
    m_rememberedLetter = m_window.currentLetter();
    m_window.showFoundRecord(hit.position);
    highlight(hit);
}

void WindowFind::highlight(const FindHit& hit) {
    const RecordCard* card = m_window.card();
    const FieldModel& fields = m_window.fields();
    // A non-user column, an index past the card's fields, or a record shown as in use leaves the
    // card unmarked. Otherwise the field's page is shown, the editor gets focus unless read-only,
    // and a plain-text memo selects from offset to offset + length.
    const int index = hit.column - store::kFirstUserColumn;
    if (!card || card->isRecordInUse() || index < 0 || index >= fields.count())
        return;
    const FieldModel::Field& field = fields.field(index);
    m_window.notebook()->setCurrentWidget(m_window.cardPage(field.page));
    FieldAppearance::highlight(field);
    m_highlighted = index;
    if (!readOnlyMode())
        field.editor->setFocus();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field.editor)) {
        QTextCursor selection = memo->textCursor();
        selection.setPosition(hit.offset);
        selection.setPosition(hit.offset + hit.length, QTextCursor::KeepAnchor);
        memo->setTextCursor(selection);
    }
}

bool WindowFind::beginSearch() {
    RecordCard* card = m_window.card();
    if (!card || !card->SaveCurrentRecord())
        return false;
    m_window.setEnabled(false);
    // The card's record lock would keep the pass from marking it.
    card->closeCardCursor();
    // The marks are the search's now: saving a record no longer evaluates the filter.
    if (WindowFilters* filters = m_window.filters())
        filters->list().setFiltersApplied(false);
    return true;
}

void WindowFind::endSearch(bool marked) {
    m_window.setEnabled(true);
    // A search that marked records shows them as the normal filter; otherwise all records are
    // shown.
    m_window.applyFilterState(marked ? store::FilterState::Normal : store::FilterState::Off);
}
