/*
 * Carries out the record commands of the card and of the record list: new, delete, copy, paste,
 * undo, print and templates. It works through RecordCard, RecordStore, the template list and the
 * host window. List-row commands get a row relative to the host's list top and turn it into a
 * 0-based browse position with GoToRecord. Deleting or pasting around the card then corrects the
 * card's 1-based position without reading it again. Questions and print choices go through the
 * RecordDialogs interface, which StandardRecordDialogs fills with real dialogs. Most commands end
 * by giving the focus back to the record list.
 */
#include "RecordOperations.h"

#include "DeleteConfirmDialog.h"
#include "FieldModel.h"
#include "FieldStorage.h"
#include "LabelCommand.h"
#include "Options.h"
#include "RecordCard.h"
#include "RecordList.h"
#include "RecordStore.h"
#include "ReportCommand.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"

#include <QLabel>
#include <cmath>

namespace {

const QString kTemplateMissing = "Template could not be loaded!\rYou should delete this template";
// A record delete mode equal to this value deletes without asking the user.
constexpr int kImmediateDelete = 1;

} // namespace

bool StandardRecordDialogs::confirmRecordDeletion() {
    return TDeleteDlg1::Confirm(m_parent, QObject::tr("Confirm Action"),
                                QObject::tr("If you want to Delete the selected Record please"),
                                QObject::tr("WARNING! Record Deletion cannot be Undone!"));
}

std::optional<TPrtDlg::ReportType> StandardRecordDialogs::choosePrint(const QString& title) {
    TPrtDlg dialog(title, m_parent);
    // A cancelled print dialog answers nothing, so nothing is printed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.reportType();
}

void StandardRecordDialogs::openPrintDialog(TPrtDlg::ReportType type, dbase::Cursor& data,
                                            bool currentRecordOnly) {
    // Only StandardReport opens the report dialog. Every other type opens the label dialog.
    if (type == TPrtDlg::ReportType::StandardReport)
        reports::openReportDialog(m_parent, data, currentRecordOnly);
    else
        labels::openLabelDialog(m_parent, data, currentRecordOnly);
}

std::optional<RecordDialogs::TemplateChoice>
StandardRecordDialogs::chooseTemplateToSave(store::RecordTemplates& templates,
                                            const QList<TemplateDateField>& dateFields) {
    TRecordTemplateForm form(templates, dateFields, m_parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The choice carries the chosen template's index and the date columns to be set to today.
    return TemplateChoice{form.templateIndex(), form.todayColumns()};
}

RecordOperations::RecordOperations(RecordCard& card, const FieldModel& fields,
                                   store::RecordStore& store, RecordCommandsHost& host,
                                   RecordDialogs& dialogs, const QString& templateListPath)
    : m_card(card), m_fields(fields), m_store(store), m_host(host), m_dialogs(dialogs),
      m_templates(store, templateListPath) {
    // The template list is read once at construction. templateIndex reads it again before each
    // lookup.
    m_templates.Load();
}

RecordOperations::~RecordOperations() = default;

int RecordOperations::recordCount() const {
    return static_cast<int>(store::RecordStore::RecordCount(m_store.browse()));
}

bool RecordOperations::cardEditable() const {
    // Editing needs a card that is not read-only and whose record is not in use elsewhere.
    return !m_card.readOnly() && !m_card.isRecordInUse();
}

bool RecordOperations::canPaste() const {
    return m_store.bufferFilled() && cardEditable();
}

bool RecordOperations::isCardRecord(const dbase::Cursor& cursor) const {
    // The new-record slot never counts as the card's record. Records are matched by
    // recordNumberOf, so a record with an unreadable number is still matched by its derived value.
    return !m_card.isNewRecord() && cursor.hasRecord() &&
           RecordList::recordNumberOf(cursor) == m_card.cardRecordNumber();
}

void RecordOperations::B_NewClick() {
    m_card.ShowNewRecord();
    // A card that could not be stored stays on its record, which no template may overwrite.
    if (!m_card.isNewRecord() || m_card.readOnly()) {
        m_host.focusRecordList();
        return;
    }
    m_host.focusFirstField();
    // An index of -1 means no template by that name exists, so the new card stays blank.
    const int index = templateIndex(m_newRecordTemplate);
    if (index >= 0 && m_templates.GoTo(index))
        m_card.LoadEditors(m_store.copy(), FieldStorage::LoadMode::Template);
}

int RecordOperations::templateIndex(const QString& name) {
    // Another station may have added or deleted templates since the list was read.
    m_templates.Load();
    return m_templates.Find(name);
}

bool RecordOperations::confirmDeletion() {
    // The question is asked only when the option does not allow immediate deletion.
    if (generalOptions().recordDeleteMode == kImmediateDelete || m_dialogs.confirmRecordDeletion())
        return true;
    platform::information(QObject::tr("Record not Deleted."));
    return false;
}

void RecordOperations::B_RDeleteClick() {
    if (!m_card.IsRecordEmpty() && confirmDeletion())
        deleteCardRecord();
    m_host.focusRecordList();
}

void RecordOperations::deleteCardRecord() {
    // A new record is not stored yet, so deleting it only empties the editors.
    if (m_card.isNewRecord()) {
        m_card.clearEditors();
        return;
    }
    dbase::Cursor* cursor = m_card.cardCursor();
    if (!cursor || !cursor->hasRecord() || !m_store.DeleteRecord(*cursor))
        return;
    // The record that took the deleted one's place, or the new-record slot; position 0 keeps
    // the deleted record from being stored again.
    const int next = std::max(0, m_card.cardPosition() - 1);
    m_card.setCardPosition(0);
    m_card.ShowRecordAt(next);
    m_host.recordsChanged();
}

void RecordOperations::Deleterecord1Click(int row) {
    deleteRow(m_host.listTop() + row);
    m_host.focusRecordList();
}

void RecordOperations::deleteRow(int position) {
    dbase::Cursor& browse = m_store.browse();
    // Here position is 0-based: the list top plus the row.
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(position));
    if (!browse.hasRecord()) {
        platform::information(QObject::tr("Empty Record cannot be Deleted."));
        return;
    }
    // The card's own record goes through the card, so the card's lock and its position stay
    // consistent.
    if (isCardRecord(browse)) {
        if (!m_card.IsRecordEmpty() && confirmDeletion())
            deleteCardRecord();
        return;
    }
    if (!confirmDeletion())
        return;
    // The question may have let the list move the browse cursor.
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(position));
    if (!browse.hasRecord() || !m_store.DeleteRecord(browse))
        return;
    m_host.recordsChanged();
    // When letter tabs are on and the card's record belongs to another letter, the deleted row lay
    // in a different set. In that case the card's position is left alone.
    const bool otherLetter = m_store.LetterTabsActive() && !m_card.isNewRecord() &&
                             m_card.recordLetter() != m_host.currentLetter();
    if (!otherLetter)
        m_card.setCardPosition(
            positionAfterRowDeleted(m_card.cardPosition(), m_card.isNewRecord(), position + 1));
}

int RecordOperations::positionAfterRowDeleted(int cardPosition, bool newRecord,
                                              int deletedPosition) {
    // deletedPosition is 1-based. With the card at 5, deleting 3 gives 4 and deleting 7 keeps 5.
    // The new-record slot always moves down one, and a position of 0 stays 0.
    if (newRecord || deletedPosition < cardPosition)
        return std::max(0, cardPosition - 1);
    return cardPosition;
}

bool RecordOperations::storeCardInto(const std::function<dbase::Cursor&()>& target) {
    dbase::Cursor* cursor = nullptr;
    try {
        // The target is fetched inside the try, so failing to reach it also answers false. In that
        // case the cursor stays null and nothing is cancelled.
        cursor = &target();
        // The values are checked before edit starts, so a rejected value leaves the target
        // untouched.
        if (!m_card.CheckEditors(*cursor))
            return false;
        cursor->edit();
        for (int i = 0; i < m_fields.count(); ++i)
            FieldStorage::store(m_fields.field(i), *cursor, FieldModel::columnOf(i),
                                FieldStorage::StoreMode::Whole);
        cursor->post();
        cursor->flush();
        return true;
    } catch (const dbase::DbError&) {
    } catch (const FieldStorage::DamagedField&) {
    }
    // After a failure partway through storing, the pending edit is dropped, so no half-written
    // record stays open.
    if (cursor && cursor->isEditing())
        cursor->cancel();
    return false;
}

void RecordOperations::B_RCopyClick() {
    if (m_card.IsRecordEmpty()) {
        platform::warning(QObject::tr("Empty Record - Not Copied!"));
    } else if (storeCardInto([this]() -> dbase::Cursor& { return m_store.GoToBuffer(); })) {
        m_store.setBufferFilled();
        m_host.copyBufferFilled();
    }
    m_host.focusRecordList();
}

void RecordOperations::CopyRecord1Click(int row) {
    if (m_store.CopyToBuffer(static_cast<std::uint64_t>(m_host.listTop() + row)))
        m_host.copyBufferFilled();
    m_host.focusRecordList();
}

void RecordOperations::B_RPasteClick() {
    if (canPaste()) {
        try {
            // Buffer mode loads the copied values into the editors. Nothing is stored until the
            // card is saved.
            m_card.LoadEditors(m_store.GoToBuffer(), FieldStorage::LoadMode::Buffer);
        } catch (const dbase::DbError&) {
            // The copy table cannot be read now: the card keeps what it shows.
        }
    }
    m_host.focusRecordList();
}

void RecordOperations::PasteRecord1Click(int row) {
    const int position = m_host.listTop() + row;
    dbase::Cursor& browse = m_store.browse();
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(position));
    // Pasting onto the card's own row pastes into the editors, the same as the card's paste
    // button.
    if (isCardRecord(browse)) {
        B_RPasteClick();
        return;
    }
    // Any other row is overwritten directly in the table. Only read-only blocks this, not a record
    // in use.
    if (!m_card.readOnly() && m_store.PasteFromBuffer(static_cast<std::uint64_t>(position))) {
        m_host.recordsChanged();
        correctPositionAfterPaste();
    }
    m_host.focusRecordList();
}

void RecordOperations::correctPositionAfterPaste() {
    if (m_card.isNewRecord()) {
        // The slot past the last record, wherever the pasted record went.
        m_card.setCardPosition(recordCount() + 1);
        return;
    }
    // The pasted record may have moved past the card's record, one way or the other.
    dbase::Cursor& browse = m_store.browse();
    const char current = m_host.currentLetter();
    const char cardLetter = m_card.recordLetter();
    const bool otherLetter = m_store.LetterTabsActive() && cardLetter != current;
    // The card's letter set is applied for a moment, so positions count within the card's set. The
    // current letter's range is restored right after.
    if (otherLetter)
        m_store.ApplyLetterRange(browse, cardLetter);
    const int position = m_card.cardPosition() + shiftToCardRecord(browse, m_card.cardPosition());
    if (otherLetter)
        m_store.ApplyLetterRange(browse, current);
    m_card.setCardPosition(position);
}

int RecordOperations::shiftToCardRecord(dbase::Cursor& browse, int position) const {
    // The card's old 1-based position p is looked up at index p-1. If that index holds the card's
    // record, the shift is 0. If the next index holds it, the shift is +1. If neither holds it, or
    // there is no record there, the shift is -1. For example, with the card at 4 and a record
    // pasted in front of it, index 4 holds the card's record and the card moves to 5.
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(std::max(0, position - 1)));
    if (!browse.hasRecord())
        return -1;
    if (isCardRecord(browse))
        return 0;
    browse.next();
    return isCardRecord(browse) ? 1 : -1;
}

void RecordOperations::B_RUndoClick() {
    m_card.RevertToStored();
    m_host.focusRecordList();
}

void RecordOperations::printRecords(dbase::Cursor& data, const QString& title,
                                    bool currentRecordOnly) {
    // A cancelled choice prints nothing.
    if (const auto type = m_dialogs.choosePrint(title))
        m_dialogs.openPrintDialog(*type, data, currentRecordOnly);
}

void RecordOperations::B_RPrintClick() {
    // The card's changes must be committed first, so the print shows what is stored.
    if (!m_card.IsRecordEmpty() && m_card.CommitBeforeCommand()) {
        // The card cursor stands for the data, so that only the card's record is printed.
        dbase::Cursor* cursor = m_card.cardCursor();
        if (cursor && cursor->hasRecord())
            printRecords(*cursor, QObject::tr("Print Record"), true);
    }
    m_host.focusRecordList();
}

void RecordOperations::PrintRecord1Click(int row) {
    dbase::Cursor& browse = m_store.browse();
    // The browse cursor stands on the row, and only that record is printed.
    store::RecordStore::GoToRecord(browse, static_cast<std::uint64_t>(m_host.listTop() + row));
    if (!browse.hasRecord())
        platform::information(QObject::tr("Empty Record cannot be Printed."));
    else
        printRecords(browse, QObject::tr("Print Record"), true);
    m_host.focusRecordList();
}

void RecordOperations::B_PrintClick() {
    // All records of the browse set are printed, after the card is committed.
    if (m_card.CommitBeforeCommand())
        printRecords(m_store.browse(), QObject::tr("Print"), false);
    m_host.focusRecordList();
}

void RecordOperations::ReplaceWithTemplate(const QString& name) {
    if (cardEditable()) {
        const int index = templateIndex(name);
        // A found template is loaded in Template mode. The name Blank, when no template of that
        // name exists, just empties the editors. Any other name that is missing or cannot be read
        // shows an error.
        if (index >= 0 && m_templates.GoTo(index))
            m_card.LoadEditors(m_store.copy(), FieldStorage::LoadMode::Template);
        else if (index < 0 && name == store::RecordTemplates::Blank)
            m_card.clearEditors();
        else
            platform::error(kTemplateMissing);
    }
    m_host.focusRecordList();
}

QList<TemplateDateField> RecordOperations::dateFields() const {
    QList<TemplateDateField> dates;
    for (int i = 0; i < m_fields.count(); ++i) {
        const FieldModel::Field& field = m_fields.field(i);
        if (field.kind == FieldKind::Date)
            dates << TemplateDateField{field.label ? field.label->text() : QString(),
                                       FieldModel::columnOf(i)};
    }
    return dates;
}

void RecordOperations::SaveToTemplate1Click() {
    if (const auto choice = m_dialogs.chooseTemplateToSave(m_templates, dateFields())) {
        const bool stored = storeCardInto([this, &choice]() -> dbase::Cursor& {
            // The choice is captured by reference. storeCardInto calls the lambda before it
            // returns, while choice is still alive.
            return m_templates.RecordForWriting(choice->index);
        });
        if (stored) {
            try {
                // The chosen date columns are set to today only after the card was stored into the
                // template.
                m_templates.MarkToday(choice->index, choice->todayColumns);
            } catch (const dbase::DbError&) {
                // The template keeps the dates as the card showed them.
            }
        }
    }
    // The host is told that templates changed even when the dialog was cancelled or the store
    // failed.
    m_host.templatesChanged();
    m_host.focusRecordList();
}
