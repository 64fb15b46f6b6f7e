/*
 * Drives the record card. A card cursor opened on the store follows the browse cursor, loads each
 * record into the field editors, and writes them back when the user leaves the record.
 * ShowRecordAt first saves the shown card, then positions the browse and card cursors, and
 * showCardAt takes the edit lock where it can, fills the editors and refreshes the view. Fields
 * that could not be read are tracked in m_unread and compared with m_shownValues, so StoreEditors
 * leaves their stored content alone unless the user typed a new value. With letter tabs attached,
 * Previous and Next follow LetterSequence targets across letters, and counts are taken within the
 * card record's letter set.
 */
#include "RecordCard.h"

#include "DisplayFormat.h"
#include "FieldStorage.h"
#include "ProductParameters.h"
#include "RecordList.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "_DateEd.h"
#include "_calced.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Together with the 10 ms pause after each retryable failure, this allows roughly a second of
// retrying before StoreEditors gives up.
constexpr int kStoreAttempts = 100;
constexpr int kTitleColumn = 2;
// The text begins with "\r" because it is appended to a preceding message as a further paragraph.
const QString kDiscardQuestion =
    "\rDo you want to continue anyway?\r(If you answer Yes changes to the current record will "
    "be discarded.)";

// Another station holding a lock, or the system refusing a write for a moment, may pass; a
// damaged file or a value the table cannot take will not, however often it is tried.
bool worthRetrying(const dbase::DbError& error) {
    return error.kind() == dbase::ErrorKind::InUse || error.kind() == dbase::ErrorKind::Io;
}

// The record's title for messages: its first field, or nothing when it cannot be read.
QString titleOf(const dbase::Cursor& cursor) {
    // A read error yields an empty title, so a message about a damaged record can still be shown.
    try {
        // A record being appended has no stored record yet, but its edit buffer can still be read
        // for the title.
        if (cursor.hasRecord() || cursor.isEditing())
            return platform::cp1252::toUnicode(cursor.text(kTitleColumn));
    } catch (const dbase::DbError&) {
    }
    return {};
}

bool isBlockField(FieldKind kind) {
    // These two kinds get the shared corrupt-memo message; every other damaged field is named by
    // its caption.
    return kind == FieldKind::MultiLineText || kind == FieldKind::Picture;
}

} // namespace

RecordCard::RecordCard(const FieldModel& fields, store::RecordStore& store, CardView& view)
    : m_fields(fields), m_store(store), m_view(view) {}

RecordCard::~RecordCard() {
    closeCardCursor();
}

bool RecordCard::openCardCursor() {
    // Any previous card cursor is closed first, so only one is held at a time.
    closeCardCursor();
    m_card = m_store.createRecordCursor();
    m_store.attachHooks(*m_card);
    try {
        m_card->open(dbase::OpenMode::Shared);
        return true;
    } catch (const dbase::DbError&) {
        // After a failed open m_card is null, so isCardCursorOpen() is false and ShowRecordAt
        // refuses to show details.
        m_card.reset();
        return false;
    }
}

void RecordCard::closeCardCursor() {
    if (m_letters)
        m_letters->browsePosition().forget();
    if (m_card)
        m_card->close();
    m_card.reset();
}

bool RecordCard::isCardCursorOpen() const {
    return m_card && m_card->isOpen();
}

int RecordCard::recordCount() const {
    // The count comes from the browse cursor, so it covers its current range, which is the current
    // letter's range when letter tabs apply.
    return static_cast<int>(store::RecordStore::RecordCount(m_store.browse()));
}

void RecordCard::ShowRecordAt(int index) {
    dbase::Cursor& browse = m_store.browse();
    if (!browse.isOpen() || !isCardCursorOpen()) {
        platform::error("Database is not Open! Cannot display details.");
        return;
    }
    // The count is taken before saving, so a new record stored by the save can be detected below.
    const int countBefore = recordCount();
    // m_cardPosition 0 means no card is shown, so there is nothing to save. When the save fails or
    // is declined, the card stays where it is.
    if (m_cardPosition > 0 && !m_saved && !SaveCurrentRecord())
        return;
    m_newRecord = false;
    m_recordInUse = false;
    const int count = recordCount();
    // A new record was stored: the asked-for record moved one place down only when the new
    // one came into the set ahead of it (in entry order it goes last).
    if (count > countBefore && RecordList::positionOfCardRecord(browse, *m_card) <= index + 1)
        ++index;
    // An index past the last record means the new-record slot: with 10 records, index 10 shows a
    // new record as card 11.
    if (index < count) {
        moveBrowseTo(index, count);
        m_card->goToRecordOf(browse);
        if (m_letters)
            m_letters->browsePosition().noteCard(*m_card, index, count);
    } else {
        m_newRecord = true;
        index = count;
    }
    // Card positions are 1-based.
    showCardAt(index + 1);
}

std::string RecordCard::sortText(const dbase::Cursor& cursor) const {
    if (!cursor.hasRecord())
        return {};
    const store::SortColumns& order = m_store.sortOrder().order;
    std::string text;
    // The primary and secondary sort columns are joined with a '\x01' separator, so "ab" + "c" and
    // "a" + "bc" give different texts. Columns below kFirstUserColumn or beyond the cursor's
    // columns are skipped.
    for (const int column :
         {static_cast<int>(order.primaryColumn), static_cast<int>(order.secondaryColumn)})
        if (column >= store::kFirstUserColumn && column < cursor.columnCount())
            text += cursor.text(column) + '\x01';
    return text;
}

void RecordCard::moveBrowseTo(int index, int count) {
    // With letter tabs, the move goes through the browse position, which also tracks where the
    // cursor stands. Without them it goes by index directly.
    if (m_letters)
        m_letters->browsePosition().moveTo(m_store.browse(), index, count);
    else
        store::RecordStore::GoToRecord(m_store.browse(), static_cast<std::uint64_t>(index));
}

void RecordCard::showCardAt(int position) {
    // The letter is cleared so a new record falls back to the current letter in cardLetter().
    m_recordLetter = 0;
    QList<int> damaged;
    if (m_newRecord) {
        clearEditors();
        m_cardRecordNumber = -1;
    } else {
        if (!m_readOnly) {
            try {
                m_card->edit();
            } catch (const dbase::DbError&) {
                // Any failure to take the edit lock is treated as the record being in use. The
                // editors are disabled, and StoreEditors and SaveCurrentRecord skip this record.
                m_recordInUse = true;
            }
        }
        damaged = fillEditors(*m_card, FieldStorage::LoadMode::Record);
        // A new record has record number -1, set in the branch above.
        m_cardRecordNumber = RecordList::recordNumberOf(*m_card);
        m_recordLetter = m_store.RecordLetter(*m_card);
    }
    m_cardPosition = position;
    updateView();
    // A freshly shown card is unsaved, so leaving it goes through SaveCurrentRecord.
    m_saved = false;
    m_view.refreshRecordList();
    // Told once the card and the list show the record the message is about.
    if (!damaged.isEmpty())
        reportDamagedFields(*m_card, damaged);
}

void RecordCard::clearEditors() {
    for (const auto& field : m_fields.fields())
        FieldStorage::clear(field);
    // Every field is marked as read after clearing.
    m_unread.assign(static_cast<std::size_t>(m_fields.count()), false);
    m_view.showDamagedFields({});
}

QString RecordCard::captionOf(int field) const {
    const QLabel* label = m_fields.field(field).label;
    // The fallback caption is 1-based: field 0 becomes "Field 1".
    QString caption = label ? label->text() : QString("Field %1").arg(field + 1);
    // Mnemonic ampersands and a trailing colon are stripped: "&Name:" becomes "Name".
    caption.remove('&');
    if (caption.endsWith(':'))
        caption.chop(1);
    return caption.trimmed();
}

void RecordCard::reportDamagedBlock(const dbase::Cursor& cursor) const {
    platform::showMessage({platform::MessageKind::Error,
                           "Corrupt Memo Field!!! You should delete record: " + titleOf(cursor) +
                               "\rYou may have to use Advanced/Maintenance/Repair Data File "
                               "function.",
                           platform::MessageButtons::OkHelp, 62});
}

void RecordCard::reportDamagedFields(const dbase::Cursor& cursor, const QList<int>& fields) const {
    QStringList captions;
    bool blocks = false;
    // Any number of damaged memo or picture fields give one shared message; the other fields are
    // listed by caption in a second message.
    for (const int field : fields) {
        if (isBlockField(m_fields.field(field).kind))
            blocks = true;
        else
            captions << "\"" + captionOf(field) + "\"";
    }
    if (blocks)
        reportDamagedBlock(cursor);
    if (captions.isEmpty())
        return;
    platform::showMessage(
        {platform::MessageKind::Error,
         "Damaged Field!!! The record: " + titleOf(cursor) +
             "\rholds a value that cannot be read in " + captions.join(", ") +
             ".\rThe field is shown empty; what the record holds there is kept unless you type "
             "a new value.\rYou may have to use Advanced/Maintenance/Repair Data File function.",
         platform::MessageButtons::OkHelp, 62});
}

void RecordCard::LoadEditors(dbase::Cursor& cursor, FieldStorage::LoadMode mode) {
    // Unlike showCardAt, which reports only after the view is refreshed, this reports damage at
    // once.
    const QList<int> damaged = fillEditors(cursor, mode);
    if (!damaged.isEmpty())
        reportDamagedFields(cursor, damaged);
}

QList<int> RecordCard::fillEditors(dbase::Cursor& cursor, FieldStorage::LoadMode mode) {
    // A field that cannot be read does not stop the others: each editor shows this record's
    // value or nothing, never the value of the record shown before.
    QList<int> damaged;
    for (int i = 0; i < m_fields.count(); ++i) {
        const auto& field = m_fields.field(i);
        // A cursor with no record clears every editor, and none is marked damaged.
        if (!cursor.hasRecord()) {
            FieldStorage::clear(field);
            continue;
        }
        try {
            FieldStorage::load(field, cursor, FieldModel::columnOf(i), mode);
        } catch (const FieldStorage::DamagedField&) {
            FieldStorage::clear(field);
            damaged << i;
        }
        // Excluding user input keeps the window painting during a slow load without letting the
        // user act before the load ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_unread.assign(static_cast<std::size_t>(m_fields.count()), false);
    for (const int field : damaged)
        m_unread[static_cast<std::size_t>(field)] = true;
    // Only a Record load replaces the snapshot. Loads in other modes keep the values from the last
    // record load for changedSinceShown and fieldsToLeave to compare against.
    if (mode == FieldStorage::LoadMode::Record)
        rememberShownValues();
    m_view.showDamagedFields(damaged);
    return damaged;
}

QList<int> RecordCard::damagedFields() const {
    QList<int> fields;
    for (std::size_t i = 0; i < m_unread.size(); ++i)
        if (m_unread[i])
            fields << static_cast<int>(i);
    return fields;
}

void RecordCard::rememberShownValues() {
    m_shownValues.clear();
    for (const auto& field : m_fields.fields())
        m_shownValues << FieldStorage::snapshot(field);
}

bool RecordCard::changedSinceShown() const {
    for (int i = 0; i < m_fields.count(); ++i)
        if (FieldStorage::snapshot(m_fields.field(i)) != m_shownValues.value(i))
            return true;
    return false;
}

std::vector<bool> RecordCard::fieldsToLeave(const dbase::Cursor& cursor) const {
    std::vector<bool> leave(static_cast<std::size_t>(m_fields.count()), false);
    // Only the card's own existing record has unread fields to protect. Another cursor or a new
    // record gets every field written.
    if (&cursor != m_card.get() || m_newRecord)
        return leave;
    // A field is left out only while it is both unread and unchanged: typing into a damaged field
    // makes it be written.
    for (int i = 0; i < m_fields.count() && i < static_cast<int>(m_unread.size()); ++i)
        leave[static_cast<std::size_t>(i)] =
            m_unread[static_cast<std::size_t>(i)] &&
            FieldStorage::snapshot(m_fields.field(i)) == m_shownValues.value(i);
    // A total over a value that was not read is no value of this record either.
    for (int i = 0; i < m_fields.count(); ++i) {
        const auto& field = m_fields.field(i);
        if (field.kind != FieldKind::CalculatedAmount)
            continue;
        const auto* total = static_cast<const TCalcEdit*>(field.editor);
        // Operands are numbered from 1. index >= 0 skips operands whose editor matches no field in
        // the model.
        for (int operand = 1; operand <= TCalcEdit::kOperandCount; ++operand) {
            const int index = m_fields.indexOfEditor(total->field(operand));
            if (index >= 0 && leave[static_cast<std::size_t>(index)])
                leave[static_cast<std::size_t>(i)] = true;
        }
    }
    return leave;
}

bool RecordCard::checkAmount(int field, const dbase::Cursor& target) {
    const auto value = FieldStorage::amountToStore(m_fields.field(field));
    const int column = FieldModel::columnOf(field);
    // Nothing is checked when there is no amount to store or the column lies beyond the target's
    // columns.
    if (!value || column >= target.columnCount())
        return true;
    const dbase::ColumnDef& def = target.columns().at(static_cast<std::size_t>(column));
    if (!def.isNumber())
        return true;
    const auto limits = FieldStorage::AmountLimits::of(def.width, def.decimals);
    if (limits.holds(*value))
        return true;
    const NumberStyle style{limits.decimals, true, 1};
    platform::error(QString("The amount %1 does not fit the field \"%2\"!\rIt holds amounts from "
                            "%3 to %4.")
                        .arg(formatNumber(*value, style), captionOf(field),
                             formatNumber(limits.lowest, style),
                             formatNumber(limits.highest, style)));
    // Focus moves to the field so the user can correct the amount. CheckEditors stops at this
    // first failure.
    m_view.focusField(field);
    return false;
}

bool RecordCard::CheckEditors(const dbase::Cursor& target) {
    for (int i = 0; i < m_fields.count(); ++i) {
        const auto& field = m_fields.field(i);
        // Per field the date is checked before the amount, and fields are checked in order; the
        // first failure focuses that field and ends the check.
        if (field.kind == FieldKind::Date &&
            !static_cast<TDateEdit*>(field.editor)->confirmValidDate()) {
            m_view.focusField(i);
            return false;
        }
        if (!checkAmount(i, target))
            return false;
    }
    return true;
}

bool RecordCard::StoreEditors(dbase::Cursor& cursor) {
    // A record whose lock could not be taken is not written. It is reported as stored so leaving
    // the card can go on.
    if (m_recordInUse)
        return true;
    platform::WaitCursor wait;
    // Only a store onto the card cursor updates the card's unread and shown-value state
    // afterwards.
    const bool ontoCard = &cursor == m_card.get();
    // A new record passes 0 as its old letter, so AdjustLetterCounts sees it enter a letter.
    const char oldLetter = m_newRecord ? 0 : m_recordLetter;
    // The sort text is read before writing, so a change in sort position can be detected
    // afterwards.
    const std::string oldSortText = sortText(cursor);
    const bool appending = cursor.isAppending();
    // leave grows when a memo or picture fails to store, so later attempts skip that field too.
    std::vector<bool> leave = fieldsToLeave(cursor);
    char newLetter = 0;
    bool stored = false;
    bool damageReported = false;
    const auto& todayFields = productParameters().todayWhenEmptyDateFields;
    // Each attempt puts the cursor back into append or edit mode if a failed post left it outside
    // one, then rewrites every field not left out.
    for (int attempt = 0; attempt < kStoreAttempts && !stored; ++attempt) {
        try {
            if (!cursor.isEditing()) {
                if (appending)
                    cursor.append();
                else
                    cursor.edit();
            }
            for (int i = 0; i < m_fields.count(); ++i) {
                if (leave[static_cast<std::size_t>(i)])
                    continue;
                const auto& field = m_fields.field(i);
                // The parameter bits are 1-based: field i is bit i + 1. An empty date in such a
                // field is filled with today before storing.
                if (field.kind == FieldKind::Date && todayFields.test(i + 1)) {
                    auto* date = static_cast<TDateEdit*>(field.editor);
                    if (date->isEmptyDate())
                        date->setDate(platform::currentClock().today());
                }
                try {
                    FieldStorage::store(field, cursor, FieldModel::columnOf(i));
                } catch (const FieldStorage::DamagedField&) {
                    // The memo or picture stays as the record holds it; the rest is stored.
                    if (!damageReported)
                        reportDamagedBlock(cursor);
                    damageReported = true;
                    leave[static_cast<std::size_t>(i)] = true;
                }
            }
            // The letter is read from the edited buffer before posting.
            newLetter = m_store.RecordLetter(cursor);
            cursor.post();
            cursor.flush();
            stored = true;
        } catch (const dbase::DbError& error) {
            if (!worthRetrying(error))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (stored) {
        for (const auto& field : m_fields.fields())
            FieldStorage::markStored(field);
        if (ontoCard) {
            // What was stored is the record's now; a field left alone is still unread.
            for (std::size_t i = 0; i < m_unread.size() && i < leave.size(); ++i)
                m_unread[i] = m_unread[i] && leave[i];
            rememberShownValues();
            m_recordLetter = newLetter;
        }
        // A record that moved in the sort order moves the positions around it.
        if (m_letters && sortText(cursor) != oldSortText)
            m_letters->browsePosition().forget();
        // Letter counts follow only a text primary sort column. A record whose letter changes from
        // 'B' to 'A' moves one count from B to A.
        if (m_store.isTextColumn(m_store.sortOrder().order.primaryColumn) && oldLetter != newLetter)
            m_store.AdjustLetterCounts(oldLetter, newLetter);
    }
    return stored;
}

bool RecordCard::IsRecordEmpty() const {
    for (const auto& field : m_fields.fields())
        if (FieldStorage::holdsValue(field))
            return false;
    return true;
}

bool RecordCard::SaveCurrentRecord() {
    // Read-only access, a record locked elsewhere or no open cursor leave nothing to save, which
    // counts as saved.
    if (m_readOnly || m_recordInUse || !isCardCursorOpen())
        return true;
    const bool empty = IsRecordEmpty();
    const auto& required = productParameters().requiredFields;
    if (!empty) {
        for (int i = 0; i < m_fields.count(); ++i) {
            // Required fields use the same 1-based bits. The first empty one asks whether to go
            // on: Yes lets the caller move on without writing anything here, and No keeps the
            // card.
            if (required.test(i + 1) && FieldStorage::isEmptyText(m_fields.field(i))) {
                const bool goOn =
                    platform::confirm(productParameters().titleFieldMessage + kDiscardQuestion,
                                      platform::MessageKind::Warning);
                m_saved = goOn;
                return goOn;
            }
        }
        // Date and amount checks apply only to a record that holds some value.
        if (!CheckEditors(*m_card)) {
            m_saved = false;
            return false;
        }
    }
    // A record that could not be read whole is written back only when the user changed it.
    const bool unreadAndUnchanged =
        !m_newRecord && !damagedFields().isEmpty() && !changedSinceShown();
    // answer ends up as the result: whether the caller may move on from this card.
    bool answer = true;
    try {
        if (empty || unreadAndUnchanged) {
            // An emptied new record is dropped; an emptied existing one keeps what it had.
            if (m_card->isEditing())
                m_card->cancel();
        } else {
            // StoreEditors calls append only when the cursor is not editing, so a new record is
            // put into append mode here first.
            if (m_newRecord && !m_card->isAppending())
                m_card->append();
            if (!StoreEditors(*m_card)) {
                // Yes discards the edit buffer and lets the caller move on; No keeps the card so
                // the user can try again.
                answer = platform::confirm("Could not Update the record!" + kDiscardQuestion,
                                           platform::MessageKind::Warning);
                if (answer)
                    m_card->cancel();
            }
        }
    } catch (const dbase::DbError&) {
        // Reached when append or cancel itself fails; the user is asked the same question.
        answer = platform::confirm("Could not Update the record!" + kDiscardQuestion,
                                   platform::MessageKind::Warning);
        if (answer && m_card->isEditing())
            m_card->cancel();
    }
    // m_saved tells ShowRecordAt whether the card still needs saving.
    m_saved = answer;
    return answer;
}

void RecordCard::RevertToStored() {
    // A new record or a closed cursor has nothing stored to go back to, so the editors are only
    // cleared.
    if (m_newRecord || !isCardCursorOpen()) {
        clearEditors();
        return;
    }
    // The edit buffer holds whatever a failed store put into it: drop it and read the record
    // as it is stored, taking its lock again.
    if (m_card->isEditing())
        m_card->cancel();
    // With no stored record there is nothing to reload.
    if (!m_card->hasRecord())
        return;
    if (!m_readOnly) {
        try {
            m_card->edit();
        } catch (const dbase::DbError&) {
            m_recordInUse = true;
            // The view is refreshed at once, so the status and the disabled editors show the
            // record as in use.
            updateView();
        }
    }
    LoadEditors(*m_card);
}

bool RecordCard::CommitBeforeCommand() {
    const bool wasNew = m_newRecord;
    if (!SaveCurrentRecord())
        return false;
    // m_saved set here keeps ShowRecordAt from saving the card a second time.
    m_saved = true;
    if (wasNew) {
        // A new record just stored is shown again as an ordinary record. The new-record slot's
        // index is used, and ShowRecordAt moves it on when the record sorted in ahead.
        ShowRecordAt(m_cardPosition - 1);
        const bool answer = SaveCurrentRecord();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return answer;
    }
    return true;
}

void RecordCard::ReopenAndShowFirst() {
    closeCardCursor();
    openCardCursor();
    m_newRecord = false;
    m_recordInUse = false;
    m_saved = true;
    // Position 0 means no card is shown, so ShowRecordAt saves nothing.
    m_cardPosition = 0;
    ShowRecordAt(0);
}

void RecordCard::Previous() {
    // Position and letter are captured before saving, because StoreEditors may change
    // m_recordLetter and the letter counts.
    const int position = m_cardPosition;
    const char letter = cardLetter();
    if (!SaveCurrentRecord())
        return;
    m_saved = true;
    // The set count is the browse count within the current letter, or the store's count for
    // another letter.
    showTarget(sequence().previousTarget(position, letter, letterSetCount(letter, recordCount())));
}

void RecordCard::Next() {
    const int position = m_cardPosition;
    const char letter = cardLetter();
    if (!SaveCurrentRecord())
        return;
    m_saved = true;
    showTarget(sequence().nextTarget(position, letter, letterSetCount(letter, recordCount())));
}

char RecordCard::cardLetter() const {
    if (!m_letters)
        return 0;
    // A new record, or a record with no letter, belongs to the current letter.
    return m_newRecord || m_recordLetter == 0 ? m_letters->currentLetter() : m_recordLetter;
}

int RecordCard::letterSetCount(char letter, int browseCount) const {
    // The browse cursor is narrowed to the current letter, so its count is that letter's set; for
    // any other letter the store's count is used.
    if (!m_letters || !m_letters->inForce() || letter == m_letters->currentLetter())
        return browseCount;
    return static_cast<int>(m_store.letterCount(letter));
}

LetterSequence RecordCard::sequence() const {
    // Without letter tabs the sequence is not in force and has zero counts, so Previous and Next
    // stay within the browse set.
    return m_letters ? m_letters->sequence() : LetterSequence(false, {});
}

void RecordCard::showTarget(const std::optional<LetterSequence::Target>& target) {
    // The card was already saved by Previous or Next, and position 0 keeps ShowRecordAt from
    // saving it again.
    m_cardPosition = 0;
    // m_letters is dereferenced only when the target names a letter, which needs a sequence in
    // force and so letter tabs.
    if (!target || target->letter == 0 || target->letter == m_letters->currentLetter()) {
        // No letter holds a record: the new-record slot.
        ShowRecordAt(target ? target->position : recordCount());
        return;
    }
    // The card shows a record of another letter; the list stays on the current one.
    m_letters->browsePosition().forget();
    dbase::Cursor& browse = m_store.browse();
    // The browse cursor is narrowed to the target letter just long enough to find the record. The
    // current letter's range is restored right after.
    m_store.ApplyLetterRange(browse, target->letter);
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(target->position));
    const bool found = browse.hasRecord();
    if (found)
        m_card->goToRecordOf(browse);
    m_store.ApplyLetterRange(browse, m_letters->currentLetter());
    if (!found) {
        // If the record is not found, the card goes to the current letter's new-record slot.
        ShowRecordAt(recordCount());
        return;
    }
    m_newRecord = false;
    m_recordInUse = false;
    // The 0-based target position becomes the 1-based card position within the target letter.
    showCardAt(target->position + 1);
}

void RecordCard::ShowNewRecord() {
    ShowRecordAt(recordCount());
}

QString RecordCard::positionText(int position, bool newRecord) {
    // At most the first six characters of the number are kept.
    return newRecord ? QString() : QString::number(position).left(6);
}

QString RecordCard::percentText(int position, int count) {
    // An empty set shows 100%.
    if (count <= 0)
        return "100%";
    // Example: position 3 of 8 gives 37.5, which rounds to 38. The new-record slot, such as 11 of
    // 10, gives 110 and is clamped to 100%.
    const double exact = static_cast<double>(position) / count * 100.0;
    const long rounded = std::lrint(exact); // halves go to the even neighbour
    return QString::number(std::min(100L, rounded)) + "%";
}

QString RecordCard::statusText() const {
    // The checks run in order: a new record, then read-only access, then a record in use.
    if (m_newRecord)
        return "New Record";
    if (m_readOnly)
        return "Read Only Access";
    if (m_recordInUse)
        return "Read Only Access - Record In Use";
    return "Read/Write Access";
}

void RecordCard::setCardPosition(int position) {
    m_cardPosition = position;
    updateView();
}

void RecordCard::updateView() {
    const char letter = cardLetter();
    const int browseCount = recordCount();
    const int count = letterSetCount(letter, browseCount);
    m_view.setPositionLabels(positionText(m_cardPosition, m_newRecord),
                             percentText(m_cardPosition, count));
    m_view.setStatusText(statusText());
    m_view.setEditorsEnabled(!m_readOnly && !m_recordInUse);
    // A read-only set with no records has no new-record slot to move to, so both navigation
    // buttons are disabled.
    const bool emptyReadOnly = m_readOnly && browseCount == 0;
    const LetterSequence letters = sequence();
    m_view.setNavigationEnabled(letters.previousEnabled(m_cardPosition, letter) && !emptyReadOnly,
                                letters.nextEnabled(m_cardPosition, letter, count) &&
                                    !emptyReadOnly);
}
