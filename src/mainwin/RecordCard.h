#pragma once

#include "FieldModel.h"
#include "FieldStorage.h"
#include "LetterTabs.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// What the card shows around the editors; the window draws it.
class CardView {
public:
    virtual ~CardView() = default;
    virtual void setPositionLabels(const QString& position, const QString& percentage) = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setNavigationEnabled(bool previous, bool next) = 0;
    virtual void setEditorsEnabled(bool enabled) = 0;
    // The record list follows the card: called each time a record is shown.
    virtual void refreshRecordList() = 0;
    // The fields (0-based) whose stored value could not be read; none when all could.
    virtual void showDamagedFields(const QList<int>& fields) { (void)fields; }
    // Brings the field's page forward and puts the focus in its editor.
    virtual void focusField(int field) { (void)field; }
};

// One record at a time on the card: read through the card cursor, whose edit state holds the
// record's lock while it is shown, and stored back whole before the card moves on.
class RecordCard {
public:
    RecordCard(const FieldModel& fields, store::RecordStore& store, CardView& view);
    ~RecordCard();

    // The card cursor: a second cursor on the record table.
    bool openCardCursor();
    void closeCardCursor();
    bool isCardCursorOpen() const;

    void ShowRecordAt(int index);
    bool SaveCurrentRecord();
    bool CommitBeforeCommand();
    void ReopenAndShowFirst();
    void LoadEditors(dbase::Cursor& cursor,
                     FieldStorage::LoadMode mode = FieldStorage::LoadMode::Record);
    bool StoreEditors(dbase::Cursor& cursor);
    bool IsRecordEmpty() const;
    // Whether every value the editors show can be stored into `target`: a date that is no
    // date, or an amount too large for its column, is named, its field takes the focus, and
    // the answer is false.
    bool CheckEditors(const dbase::Cursor& target);
    // Drops every change since the card's record was shown or stored: the record is read
    // again as it is stored now.
    void RevertToStored();
    // The fields whose stored value could not be read when the card was filled.
    QList<int> damagedFields() const;

    void Previous();
    void Next();
    // The blank slot past the last record.
    void ShowNewRecord();
    void clearEditors();
    // Moves the card's position without reading: the list changed around the card's record.
    void setCardPosition(int position);
    // The card cursor, for commands that act on the card's record (null when closed).
    dbase::Cursor* cardCursor() const { return m_card.get(); }

    // With letter tabs, Previous and Next cross from letter to letter; without them the card
    // moves within the browse set.
    void setLetterTabs(LetterTabs* letters) { m_letters = letters; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    int cardPosition() const { return m_cardPosition; }
    bool isNewRecord() const { return m_newRecord; }
    bool isRecordInUse() const { return m_recordInUse; }
    long cardRecordNumber() const { return m_cardRecordNumber; }
    char recordLetter() const { return m_recordLetter; }

    static QString positionText(int position, bool newRecord);
    static QString percentText(int position, int count);
    QString statusText() const;

private:
    void showCardAt(int position);
    // Fills the editors; answers the fields that could not be read.
    QList<int> fillEditors(dbase::Cursor& cursor, FieldStorage::LoadMode mode);
    // The letter the card's record belongs to; the current letter for a new record.
    char cardLetter() const;
    // The record count of the letter's set, `browseCount` for the current letter.
    int letterSetCount(char letter, int browseCount) const;
    LetterSequence sequence() const;
    void showTarget(const std::optional<LetterSequence::Target>& target);
    void moveBrowseTo(int index, int count);
    // The record's sort fields: when they change, the record moves in the list.
    std::string sortText(const dbase::Cursor& cursor) const;
    void updateView();
    int recordCount() const;
    void reportDamagedFields(const dbase::Cursor& cursor, const QList<int>& fields) const;
    void reportDamagedBlock(const dbase::Cursor& cursor) const;
    bool changedSinceShown() const;
    void rememberShownValues();
    // Fields whose value was not read and that the user left alone: storing them would put
    // an empty value over the one the record holds.
    std::vector<bool> fieldsToLeave(const dbase::Cursor& cursor) const;
    bool checkAmount(int field, const dbase::Cursor& target);
    QString captionOf(int field) const;

    const FieldModel& m_fields;
    store::RecordStore& m_store;
    CardView& m_view;
    LetterTabs* m_letters = nullptr;
    std::unique_ptr<dbase::Cursor> m_card;

    int m_cardPosition = 0;
    bool m_newRecord = false;
    bool m_recordInUse = false;
    bool m_saved = false;
    bool m_readOnly = false;
    long m_cardRecordNumber = 0;
    char m_recordLetter = 0;
    // Fields that the last fill could not read, and what every editor showed after the card's
    // record was read or stored.
    std::vector<bool> m_unread;
    QStringList m_shownValues;
};
