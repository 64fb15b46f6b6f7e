#pragma once

#include "FindText.h"
#include "StatusPass.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

enum class FindDirection { Forward, Backward };

// Where a step search found the text.
struct FindHit {
    int position = 0; // 0-based, in the window's record set
    int column = 0;   // record-table column of the matching field
    int offset = 0;   // where the text starts in the field's value, as its editor shows it
    int length = 0;
};

// What the main window does for the search window, which walks the window's record set and
// shows its matches on the window's card.
class FindHost {
public:
    virtual ~FindHost() = default;

    // The window's record set (its browse cursor), in the order and range the window shows.
    virtual dbase::Cursor& recordSet() = 0;
    virtual const store::RecordStore& recordStore() const = 0;
    // Moves the record set to a 0-based position.
    virtual void goToPosition(int position) = 0;
    // The letter whose records the set holds; 0 without letter tabs.
    virtual char currentLetter() const = 0;
    virtual bool readOnlyMode() const = 0;

    // Before Find: stores the card (false: the search does not start), remembers the letter
    // and, with letter tabs, makes 'A' (forward) or 'Z' (backward) the set; disables the window.
    virtual bool startFromLetter(FindDirection direction) = 0;
    // At the end of the set: with letter tabs, makes the nearest letter after (before) the
    // current one that holds records the set. False when no letter is left.
    virtual bool nextLetter(FindDirection direction) = 0;
    // Before Find Next or Find Previous go on from a match: stores the card (false: they do
    // not), returns to the match's letter and disables the window.
    virtual bool resumeSearch() = 0;
    // After a step search without a match: enables the window on the remembered letter.
    virtual void restoreLetter() = 0;
    // Shows the match on the card, its field highlighted; enables the window.
    virtual void found(const FindHit& hit) = 0;
    // Before a non-stop search: stores the card (false: the search does not start), disables the
    // window and closes the card's table handle.
    virtual bool beginSearch() = 0;
    // After a non-stop search: shows only the marked records when `marked`, else all of them,
    // from the first; enables the window.
    virtual void endSearch(bool marked) = 0;
};

// A field the search window offers.
struct FindField {
    QString name;
    int column = 0;
};

// Every field but pictures: caption i names field i, which lives in column i + 2.
QList<FindField> findFields(const QStringList& captions, const store::RecordStore& store);

// What the search window keeps while the program runs, from one opening to the next.
struct FindMemory {
    QString lastText;
    QStringList history; // most recent first
    QString field;       // empty: "ALL FIELDS"
    bool fromEnd = false;
    bool skipMultiLine = false;
};
FindMemory& findMemory();

// The search window's state and its searches: step by step (Find, Find Next, Find Previous)
// through the window's record set, across letters when letter tabs are in force, or non-stop
// over the whole table, marking the records that match. The window is driven through FindHost;
// messages go through the program's message seam.
class FindModel {
public:
    static constexpr int kMaxTextLength = 128;

    // Starts with the remembered choices.
    FindModel(FindHost& host, QList<FindField> fields);

    // "ALL FIELDS", then the fields.
    QStringList fieldItems() const;
    int fieldItem() const { return m_fieldItem; }
    void chooseField(int item);

    const QString& text() const { return m_text; }
    // Any change disables Find Next and Find Previous.
    void setText(const QString& text);
    const QStringList& history() const { return findMemory().history; }

    // Only with "ALL FIELDS"; a single field searches its own kind whatever it is.
    bool skipMultiLine() const { return allFields() && m_skipMultiLine; }
    bool skipMultiLineEnabled() const { return allFields(); }
    void setSkipMultiLine(bool skip);

    // Non-stop always searches forward from the beginning.
    bool nonStop() const { return m_nonStop; }
    void setNonStop(bool nonStop);
    bool fromEnd() const { return m_fromEnd; }
    bool startFromEnabled() const { return !m_nonStop; }
    void setFromEnd(bool fromEnd);

    // Only while there is a match to go on from.
    bool findNextEnabled() const { return m_nextEnabled && canContinue(); }
    bool findPreviousEnabled() const { return m_previousEnabled && canContinue(); }
    // The window's record set changed its order or filter: positions in it no longer hold.
    void disableFindNextPrevious();

    void Find();
    void FindNext();
    void FindPrevious();

    bool running() const { return m_running; }
    // The running search stops at the next record.
    void requestStop();
    // Called at every record a search visits, with its 0-based position and the number of
    // records (-1 in a step search): the window lets its events run and shows the progress.
    void setProgress(std::function<void(int position, int total)> progress);

    // "Current Record:" and its letter; empty when there is nothing to show.
    QString currentRecordText() const;
    QString letterText() const;

    // The last non-stop pass that ran to its end: how many records it marked and skipped.
    int markedCount() const { return m_marked; }
    int skippedCount() const { return m_skipped; }

    // Keeps the text, the history and the choices for the next opening.
    void remember() const;

private:
    enum class Step { Find, Next, Previous };
    struct Match {
        int column = 0;
        int offset = 0;
    };

    bool allFields() const { return m_fieldItem == 0; }
    bool canContinue() const { return !m_nonStop && m_lastHit.has_value(); }
    bool acceptText();
    void prepare(const dbase::Cursor& cursor);
    void stepSearch(Step step);
    void nonStopSearch();
    // The first matching column of the record from `column` on in the direction.
    std::optional<Match> firstMatch(const dbase::Cursor& record, int column,
                                    FindDirection direction) const;
    int lastColumn() const { return static_cast<int>(m_kinds.size()) - 1; }
    void goToStart(dbase::Cursor& set);
    void moveOn(dbase::Cursor& set);
    void advancePastMatch(dbase::Cursor& set);
    std::optional<FindHit> searchSet(dbase::Cursor& set);

    FindHost& m_host;
    QList<FindField> m_fields;
    int m_fieldItem = 0;
    QString m_text;
    bool m_skipMultiLine = false;
    bool m_nonStop = false;
    bool m_fromEnd = false;
    bool m_nextEnabled = false;
    bool m_previousEnabled = false;

    bool m_running = false;
    bool m_stop = false;
    std::function<void(int, int)> m_progress;

    // The search in progress.
    std::optional<FindText> m_find;
    std::vector<FindColumn> m_kinds;
    FindDirection m_direction = FindDirection::Forward;
    int m_column = 0;
    int m_position = -1; // shown as "Current Record:", -1 for none
    char m_letter = 0;
    std::optional<FindHit> m_lastHit;

    int m_marked = 0;
    int m_skipped = 0;
};
