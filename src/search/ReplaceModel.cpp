/*
 * Holds the Replace window's inputs and drives one Replace. Replace refuses in read-only mode,
 * then builds a Replacement from the chosen field and inputs and asks for confirmation. It then
 * lets the host set up the walk, runs a ReplacePass and reports. The setters for the field, the
 * mode and the second text each rerun applyRules, so the inputs stay consistent. During the pass,
 * m_progress is called per record and requestStop ends the walk through m_stop. m_outcome keeps
 * the counts of the last pass for report and outcome().
 */
#include "ReplaceModel.h"

#include "RecordStore.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QObject>
#include <exception>
#include <memory>

namespace {

QString tr(const char* text) {
    return QObject::tr(text);
}

// Opens a separate shared cursor only to count the records, which sizes numbering. A table error
// leaves here as DbError and is caught in Replace.
std::uint64_t tableRecords(const store::RecordStore& store) {
    const std::unique_ptr<dbase::Cursor> table = store.createRecordCursor();
    table->open(dbase::OpenMode::Shared);
    return table->recordCount();
}

} // namespace

ReplaceModel::ReplaceModel(ReplaceHost& host, std::vector<ReplaceField> fields)
    : m_host(host), m_fields(std::move(fields)) {}

QStringList ReplaceModel::fieldItems() const {
    QStringList items;
    for (const ReplaceField& each : m_fields)
        items << each.name;
    return items;
}

const ReplaceField* ReplaceModel::field() const {
    // Null when there are no fields or the index is out of range.
    return m_field >= 0 && m_field < static_cast<int>(m_fields.size())
               ? &m_fields[static_cast<std::size_t>(m_field)]
               : nullptr;
}

void ReplaceModel::chooseField(int item) {
    // An out-of-range item keeps the previous field, but the rules still run again.
    if (item >= 0 && item < static_cast<int>(m_fields.size()))
        m_field = item;
    applyRules();
}

void ReplaceModel::setMode(ReplaceMode mode) {
    m_mode = mode;
    applyRules();
}

void ReplaceModel::setSecondText(const QString& text) {
    m_second = text;
    applyRules();
}

// No field, a memo or a date forces Entire. In a numbering mode the second text must read as an
// integer, or it is cleared: "12a" is cleared and "-3" kept.
void ReplaceModel::applyRules() {
    const ReplaceField* chosen = field();
    const bool singleLine =
        chosen && chosen->kind != ReplaceKind::MultiLine && chosen->kind != ReplaceKind::Date;
    if (!singleLine)
        m_mode = ReplaceMode::Entire;
    if (numbering()) {
        bool integer = false;
        m_second.toInt(&integer);
        if (!integer)
            m_second.clear();
    }
}

ReplaceInput ReplaceModel::valueInput() const {
    const ReplaceField* chosen = field();
    // Numbering writes generated numbers, so no value is typed.
    if (numbering() || !chosen)
        return ReplaceInput::None;
    switch (chosen->kind) {
    case ReplaceKind::MultiLine:
        return ReplaceInput::MultiLine;
    case ReplaceKind::Date:
        return ReplaceInput::Date;
    default:
        return ReplaceInput::Line;
    }
}

QString ReplaceModel::secondCaption() const {
    return m_mode == ReplaceMode::Substring ? tr("Substring To Replace:") : tr("Start From:");
}

// One-based number of the record being worked on.
QString ReplaceModel::currentRecordText() const {
    return m_running ? QString::number(m_outcome.visited + 1) : QString();
}

std::optional<Replacement> ReplaceModel::prepare() const {
    const ReplaceField* chosen = field();
    if (!chosen)
        return std::nullopt;
    ReplaceRequest request;
    request.mode = m_mode;
    request.value = m_value;
    request.substring = m_mode == ReplaceMode::Substring ? m_second : QString();
    // toInt gives 0 for an empty text.
    request.startNumber = numbering() ? m_second.toInt() : 0;
    auto prepared = Replacement::prepare(*chosen, request, tableRecords(m_host.recordStore()),
                                         platform::currentClock().today());
    // The variant holds a refusal message instead of a Replacement; it is shown and nothing runs.
    if (const QString* refusal = std::get_if<QString>(&prepared)) {
        platform::error(*refusal);
        return std::nullopt;
    }
    return std::get<Replacement>(std::move(prepared));
}

void ReplaceModel::Replace() {
    // A second click while a pass runs is ignored: the progress callback lets the window's events
    // run.
    if (m_running || !replaceEnabled())
        return;
    if (m_host.readOnlyMode()) {
        platform::information(tr("Replace is not available in Read Only Mode!"));
        return;
    }
    std::optional<Replacement> replacement;
    // prepare opens the table to count records, so an open failure surfaces here.
    try {
        replacement = prepare();
    } catch (const dbase::DbError&) {
        platform::error(tr("Could not open the database for Replace!"));
        return;
    }
    if (!replacement)
        return;
    if (!platform::confirm(
            tr("This function is very Dangerous!\rMake sure you selected the desired set of "
               "records using a Filter. Click on Help for more information. Are you sure you "
               "want to use Replace function?"),
            platform::MessageKind::Warning, kHelpTopic))
        return;
    // The host may decline to start (nullopt), and then no pass runs.
    const std::optional<ReplaceStart> start = m_host.beginReplace(m_fromFirst);
    if (!start)
        return;
    // The window leaves its running look and is re-enabled by the host before the summary messages
    // appear.
    const QString failure = runPass(*replacement, *start);
    if (m_passEnded)
        m_passEnded();
    m_host.endReplace();
    report(failure);
}

QString ReplaceModel::runPass(Replacement& replacement, const ReplaceStart& start) {
    // Reset first, so a pass that fails before opening leaves opened false and report shows the
    // open error.
    m_outcome = ReplaceOutcome();
    m_running = true;
    m_stop = false;
    QString failure;
    try {
        ReplacePass(m_host.recordStore(), start.tag, start.filter)
            .run(
                replacement, start.startAt,
                [this](int visited, int total) {
                    if (m_progress)
                        m_progress(visited, total);
                    return !m_stop;
                },
                m_outcome);
    } catch (const dbase::DbError& error) {
        // DbError text is taken as std::string, other exceptions as local 8-bit text.
        failure = QString::fromStdString(error.what());
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // Reached on every path, since both exception kinds are caught above.
    m_running = false;
    return failure;
}

void ReplaceModel::report(const QString& failure) const {
    const ReplaceOutcome& done = m_outcome;
    if (!done.opened) {
        platform::error(tr("Could not open the database for Replace!"));
        return;
    }
    // A stop by the user with no failure shows no summary.
    if (done.stopped && failure.isEmpty())
        return;
    if (done.written == 0 && done.failed == 0 && failure.isEmpty()) {
        platform::information(tr("No records were replaced!"));
        return;
    }
    QString summary = tr("%1 records were Replaced.\r%2 records failed the Replace.")
                          .arg(done.written)
                          .arg(done.failed);
    // Held records are also counted in failed.
    if (done.held > 0)
        summary += tr("\r%1 Record(s) Skipped - In Use By Someone Else.").arg(done.held);
    if (done.stillRaised > 0)
        summary += tr("\r%1 Record(s) In Use By Someone Else keep a Replace mark until the next "
                      "Replace.")
                       .arg(done.stillRaised);
    platform::information(summary);
    // The log entry is written only for a pass that ended without a failure and wrote records.
    if (!failure.isEmpty())
        platform::error(tr("The Replace was interrupted!\r") + failure);
    else if (done.written > 0)
        m_host.logReplace(tr("%1 Records Replaced.").arg(done.written));
}
