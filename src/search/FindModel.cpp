/*
 * Runs the search window's searches. A step search walks the host's record set one record and
 * column at a time, starting from the set's start or just past the last hit, and asks the host for
 * the next letter when the set runs out. A non-stop search hands a match test to StatusPass over
 * the whole record store and reports how many records it marked and skipped. Every search first
 * calls prepare() to build the FindText matcher and the column kinds. FindMemory is one
 * function-local static shared by every FindModel. m_running and m_stop reject a second search
 * while the progress callback lets window events run.
 */
#include "FindModel.h"

#include "RecordStore.h"
#include "TemplateLayout.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

namespace {

// User fields start at this column: caption i maps to column i + kFirstColumn, and columns before
// it are never searched.
constexpr int kFirstColumn = store::kFirstUserColumn;
// The drop-down of earlier texts stays short enough to read.
constexpr int kHistoryLength = 30;

// Item 0 of the field drop-down; m_fieldItem 0 means all fields, and item i means m_fields[i - 1].
const QString kAllFields = "ALL FIELDS";

// Set while a search runs; the stop request belongs to that search only.
class RunningSearch {
public:
    // The constructor clears any stop request left over from an earlier search; the destructor
    // clears the running flag on every way out of the scope.
    RunningSearch(bool& running, bool& stop) : m_running(running) {
        m_running = true;
        stop = false;
    }
    ~RunningSearch() { m_running = false; }
    RunningSearch(const RunningSearch&) = delete;
    RunningSearch& operator=(const RunningSearch&) = delete;

private:
    bool& m_running;
};

} // namespace

// A picture column is skipped, but the caption index still advances, so each kept field's column
// stays tied to its caption position.
QList<FindField> findFields(const QStringList& captions, const store::RecordStore& store) {
    QList<FindField> fields;
    for (int i = 0; i < captions.size(); ++i) {
        const int column = i + kFirstColumn;
        if (!store.isPictureColumn(column))
            fields.push_back({captions.at(i), column});
    }
    return fields;
}

FindMemory& findMemory() {
    static FindMemory memory;
    return memory;
}

// The remembered field is restored by name; when no offered field has that name, the choice stays
// at 0, all fields.
FindModel::FindModel(FindHost& host, QList<FindField> fields)
    : m_host(host), m_fields(std::move(fields)) {
    const FindMemory& memory = findMemory();
    m_text = memory.lastText;
    m_skipMultiLine = memory.skipMultiLine;
    m_fromEnd = memory.fromEnd;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!memory.field.isEmpty() && m_fields.at(i).name == memory.field)
            m_fieldItem = i + 1;
}

QStringList FindModel::fieldItems() const {
    QStringList items{kAllFields};
    for (const FindField& field : m_fields)
        items << field.name;
    return items;
}

// Valid items run from 0 to m_fields.size() because item 0 is "ALL FIELDS"; any other value falls
// back to 0.
void FindModel::chooseField(int item) {
    m_fieldItem = item >= 0 && item <= m_fields.size() ? item : 0;
}

// Setting an unchanged text, including one that becomes unchanged after the cut, keeps Find Next
// and Find Previous enabled.
void FindModel::setText(const QString& text) {
    const QString cut = text.left(kMaxTextLength);
    if (cut == m_text)
        return;
    m_text = cut;
    m_nextEnabled = false;
    m_previousEnabled = false;
}

// With a single field chosen, the call is ignored, so the stored choice survives until all fields
// are chosen again.
void FindModel::setSkipMultiLine(bool skip) {
    if (allFields())
        m_skipMultiLine = skip;
}

// A non-stop search always starts forward from the first record, so this clears From End and the
// buttons that go on from a match.
void FindModel::setNonStop(bool nonStop) {
    m_nonStop = nonStop;
    if (nonStop) {
        m_nextEnabled = false;
        m_previousEnabled = false;
        m_fromEnd = false;
    }
}

void FindModel::setFromEnd(bool fromEnd) {
    if (startFromEnabled())
        m_fromEnd = fromEnd;
}

void FindModel::disableFindNextPrevious() {
    m_nextEnabled = false;
    m_previousEnabled = false;
}

// A request made outside a search is dropped; RunningSearch clears the flag anyway when the next
// search starts.
void FindModel::requestStop() {
    if (m_running)
        m_stop = true;
}

void FindModel::setProgress(std::function<void(int, int)> progress) {
    m_progress = std::move(progress);
}

// The stored position is 0-based and shown 1-based, so position 4 shows as "5".
QString FindModel::currentRecordText() const {
    return m_position >= 0 ? QString::number(m_position + 1) : QString();
}

QString FindModel::letterText() const {
    return m_position >= 0 && m_letter != 0 ? QString(QChar(m_letter)) : QString();
}

void FindModel::remember() const {
    FindMemory& memory = findMemory();
    memory.lastText = m_text;
    memory.fromEnd = m_fromEnd;
    memory.skipMultiLine = m_skipMultiLine;
    memory.field = allFields() ? QString() : m_fields.at(m_fieldItem - 1).name;
}

// The history is de-duplicated case-insensitively: typing "abc" after "Abc" leaves one entry,
// "abc", first. The list is then cut to kHistoryLength.
bool FindModel::acceptText() {
    if (m_text.isEmpty()) {
        platform::information("You have to enter Text!");
        return false;
    }
    FindMemory& memory = findMemory();
    memory.history.removeIf([this](const QString& earlier) {
        return earlier.compare(m_text, Qt::CaseInsensitive) == 0;
    });
    memory.history.prepend(m_text);
    while (memory.history.size() > kHistoryLength)
        memory.history.removeLast();
    memory.lastText = m_text;
    return true;
}

// One kind is kept per column of the cursor. When multi-line fields are skipped, their columns are
// recorded as None instead of MultiLine.
void FindModel::prepare(const dbase::Cursor& cursor) {
    m_find.emplace(m_text, platform::locale(), platform::currentClock().today());
    m_kinds = findColumnsOf(cursor);
    if (skipMultiLine())
        for (FindColumn& kind : m_kinds)
            if (kind == FindColumn::MultiLine)
                kind = FindColumn::None;
}

// A search started while one is running, for example from the progress callback's event loop, is
// ignored.
void FindModel::Find() {
    if (m_running || !acceptText())
        return;
    if (m_nonStop)
        nonStopSearch();
    else
        stepSearch(Step::Find);
}

void FindModel::FindNext() {
    if (!m_running && findNextEnabled() && acceptText())
        stepSearch(Step::Next);
}

void FindModel::FindPrevious() {
    if (!m_running && findPreviousEnabled() && acceptText())
        stepSearch(Step::Previous);
}

// With a single field, only that field's column is tested, whatever `column` and `direction` say.
// With all fields, the scan runs from `column` toward the last or the first user column; for user
// columns 2 to 6, a backward scan from 4 tests 4, 3 and 2.
std::optional<FindModel::Match> FindModel::firstMatch(const dbase::Cursor& record, int column,
                                                      FindDirection direction) const {
    const auto test = [&](int c) -> std::optional<Match> {
        if (c < 0 || c > lastColumn())
            return std::nullopt;
        if (const std::optional<int> offset = m_find->test(record, c, m_kinds[c]))
            return Match{c, *offset};
        return std::nullopt;
    };
    if (!allFields())
        return test(m_fields.at(m_fieldItem - 1).column);
    const int step = direction == FindDirection::Forward ? 1 : -1;
    for (int c = column; c >= kFirstColumn && c <= lastColumn(); c += step)
        if (const std::optional<Match> match = test(c))
            return match;
    return std::nullopt;
}

// A backward start takes the position RecordCount - 1, which is -1 for an empty set.
void FindModel::goToStart(dbase::Cursor& set) {
    if (m_direction == FindDirection::Forward) {
        set.first();
        m_column = kFirstColumn;
        m_position = 0;
    } else {
        set.last();
        m_column = lastColumn();
        m_position = static_cast<int>(store::RecordStore::RecordCount(set)) - 1;
    }
}

// The position changes only when the cursor lands on a record, so stepping off either end leaves
// it at the last valid index.
void FindModel::moveOn(dbase::Cursor& set) {
    if (m_direction == FindDirection::Forward) {
        set.next();
        m_position += set.hasRecord() ? 1 : 0;
    } else {
        set.prior();
        m_position -= set.hasRecord() ? 1 : 0;
    }
}

// With all fields, the search moves one column past the match, so the same hit is not found again.
// Past either end it wraps to the other end of the next record: forward from the last column goes
// to the first user column of the following record.
void FindModel::advancePastMatch(dbase::Cursor& set) {
    if (!allFields()) {
        moveOn(set);
        return;
    }
    m_column += m_direction == FindDirection::Forward ? 1 : -1;
    if (m_column < kFirstColumn) {
        m_column = lastColumn();
        moveOn(set);
    } else if (m_column > lastColumn()) {
        m_column = kFirstColumn;
        moveOn(set);
    }
}

// Tests the current record from m_column. When there is no match, it resets the column for the
// next record and moves on. A stop request is checked once per record. When the set runs out, the
// host supplies the next letter's set and the scan restarts at its start. It returns nothing when
// stopped or when no letter is left.
std::optional<FindHit> FindModel::searchSet(dbase::Cursor& set) {
    while (true) {
        if (m_progress)
            m_progress(m_position, -1);
        if (set.hasRecord()) {
            if (const std::optional<Match> match = firstMatch(set, m_column, m_direction)) {
                m_column = match->column;
                return FindHit{m_position, match->column, match->offset, m_find->length()};
            }
            // The next record is tested from its first field in the search's direction.
            m_column = m_direction == FindDirection::Forward ? kFirstColumn : lastColumn();
            moveOn(set);
        }
        if (m_stop)
            return std::nullopt;
        if (!set.hasRecord()) {
            if (!m_host.nextLetter(m_direction))
                return std::nullopt;
            m_letter = m_host.currentLetter();
            goToStart(set);
        }
    }
}

// Find takes its direction from From End and starts at the set's start. Find Next and Find
// Previous resume from m_lastHit, which canContinue() guarantees is set before either can run.
void FindModel::stepSearch(Step step) {
    if (step == Step::Find) {
        m_direction = m_fromEnd ? FindDirection::Backward : FindDirection::Forward;
        if (!m_host.startFromLetter(m_direction))
            return;
        m_lastHit.reset();
    } else {
        m_direction = step == Step::Next ? FindDirection::Forward : FindDirection::Backward;
        if (!m_host.resumeSearch())
            return;
    }
    const RunningSearch running(m_running, m_stop);
    std::optional<FindHit> hit;
    try {
        dbase::Cursor& set = m_host.recordSet();
        prepare(set);
        m_letter = m_host.currentLetter();
        if (step == Step::Find) {
            goToStart(set);
        } else {
            m_host.goToPosition(m_lastHit->position);
            m_position = m_lastHit->position;
            m_column = m_lastHit->column;
            advancePastMatch(set);
        }
        hit = searchSet(set);
    } catch (const dbase::DbError& error) {
        m_host.restoreLetter();
        m_position = -1;
        platform::error(QString("The search failed!\r") + error.what());
        return;
    }
    if (hit) {
        m_lastHit = hit;
        m_position = hit->position;
        m_host.found(*hit);
        // Find can go on in its own direction; Find Next and Previous can also turn back.
        const bool forward = m_direction == FindDirection::Forward;
        ((step == Step::Find) == forward ? m_nextEnabled : m_previousEnabled) = true;
        return;
    }
    // With no match, only the button for the direction just searched is turned off; the other
    // keeps its state.
    m_host.restoreLetter();
    m_position = -1;
    (m_direction == FindDirection::Forward ? m_nextEnabled : m_previousEnabled) = false;
    platform::information("Text Not Found!");
}

// Once beginSearch succeeds, endSearch is called on every path, before any message is shown. The
// counts are kept only when the pass ran to its end; a stopped or failed pass shows zero marked
// and no current record.
void FindModel::nonStopSearch() {
    if (m_host.readOnlyMode()) {
        // Marks live in the shared table, where this station may not write.
        platform::information("Non-Stop Search is not available in Read Only Mode!\rUse Find "
                              "and Find Next to go through the matching records.");
        return;
    }
    if (!m_host.beginSearch())
        return;
    StatusPass::Outcome outcome;
    QString failure;
    {
        const RunningSearch running(m_running, m_stop);
        m_direction = FindDirection::Forward;
        // The pass does not go letter by letter, so no letter is shown.
        m_letter = 0;
        try {
            prepare(m_host.recordSet());
            const auto matches = [this](const dbase::Cursor& record) {
                return firstMatch(record, kFirstColumn, FindDirection::Forward).has_value();
            };
            // The done count becomes the 0-based position shown; returning false ends the pass
            // after a stop request.
            const auto progress = [this](int done, int total) {
                m_position = done - 1;
                if (m_progress)
                    m_progress(m_position, total);
                return !m_stop;
            };
            outcome = StatusPass(m_host.recordStore()).run(matches, progress);
        } catch (const dbase::DbError& error) {
            failure = error.what();
        }
    }
    const bool completed = failure.isEmpty() && !outcome.stopped;
    m_marked = completed ? outcome.marked : 0;
    m_skipped = completed ? outcome.skipped : 0;
    if (!completed)
        m_position = -1;
    m_host.endSearch(m_marked > 0);
    if (!failure.isEmpty()) {
        platform::error("The search failed!\r" + failure);
        return;
    }
    if (outcome.stopped)
        return;
    // The skipped count is added only when some records were skipped.
    QString message = m_marked > 0 ? QString::number(m_marked) +
                                         " Record(s) Found!\rTo return later to "
                                         "All-Record-Display set Filter to All Records."
                                   : QString("No Records Found!");
    if (m_skipped > 0)
        message +=
            "\r" + QString::number(m_skipped) + " Record(s) Skipped - In Use By Someone Else.";
    platform::information(message);
}
