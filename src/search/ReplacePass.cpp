#include "ReplacePass.h"

#include "RecordStore.h"
#include "ReplaceValue.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"

#include <QtGlobal>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kStatusColumn = 1;
// The index of the statuses in record-number order: the raised ones are a range of it.
constexpr const char* kStatusTag = "IDX1";
// A station holds a record while it shows it on its card; it may let go of it soon.
constexpr int kRestoreAttempts = 5;
constexpr auto kRestorePause = std::chrono::milliseconds(100);

using dbase::Cursor;
using dbase::DbError;
using dbase::ErrorKind;

std::unique_ptr<Cursor> openCursor(const store::RecordStore& store, const std::string& tag) {
    std::unique_ptr<Cursor> cursor = store.createRecordCursor();
    cursor->setActiveTag(tag);
    cursor->open(dbase::OpenMode::Shared);
    return cursor;
}

bool hasTag(const Cursor& cursor, const std::string& name) {
    for (const dbase::TagInfo& tag : cursor.tags())
        if (QString::fromStdString(tag.name).compare(QString::fromStdString(name),
                                                     Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void writeStatus(Cursor& record, int status) {
    record.setText(kStatusColumn, std::string(1, static_cast<char>('0' + status)));
}

// Edits the record the writer stands on, or answers why it cannot: another station holds it
// (InUse), or it was deleted since it was read (InvalidRequest). Other failures propagate.
std::optional<ErrorKind> tryEdit(Cursor& writer) {
    try {
        writer.edit();
        return std::nullopt;
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse || error.kind() == ErrorKind::InvalidRequest)
            return error.kind();
        throw;
    }
}

// Takes the raise off every raised status the table holds, walking a scanner one record ahead
// of the writer as the pass does. Answers how many records were held by another station.
int lowerRaisedStatuses(const store::RecordStore& store, const std::function<void()>& keepAlive) {
    std::unique_ptr<Cursor> scanner = store.createRecordCursor();
    scanner->open(dbase::OpenMode::Shared);
    if (hasTag(*scanner, kStatusTag)) {
        scanner->setActiveTag(kStatusTag);
        scanner->setRange({std::string(1, '0' + RaisedStatuses::kRaise)}, {"9"});
    }
    std::unique_ptr<Cursor> writer = openCursor(store, {});
    int held = 0;
    for (scanner->first(); scanner->hasRecord();) {
        if (!RaisedStatuses::isRaised(*scanner)) {
            scanner->next();
            continue;
        }
        writer->goToRecordOf(*scanner);
        scanner->next();
        if (const auto refused = tryEdit(*writer)) {
            held += *refused == ErrorKind::InUse ? 1 : 0;
            continue;
        }
        try {
            const int status = RaisedStatuses::statusOf(*writer);
            if (status >= RaisedStatuses::kRaise)
                writeStatus(*writer, status - RaisedStatuses::kRaise);
            writer->post();
        } catch (...) {
            writer->cancel();
            throw;
        }
        if (keepAlive)
            keepAlive();
    }
    writer->flush();
    return held;
}

} // namespace

RaisedStatuses::RaisedStatuses(const store::RecordStore& store) : m_store(store) {
    lowerRaisedStatuses(m_store, {});
}

RaisedStatuses::~RaisedStatuses() {
    if (m_restored)
        return;
    try {
        restore();
    } catch (...) {
        // The failure that left the pass is the one reported; the next pass tries again.
    }
}

int RaisedStatuses::statusOf(const Cursor& record) {
    const std::string status = record.text(kStatusColumn);
    return status.size() == 1 && status[0] >= '0' && status[0] <= '9' ? status[0] - '0' : 0;
}

void RaisedStatuses::raise(Cursor& record) {
    writeStatus(record, statusOf(record) + kRaise);
}

int RaisedStatuses::restore(const std::function<void()>& keepAlive) {
    // Done only once it has run through: otherwise the destructor tries again.
    int held = lowerRaisedStatuses(m_store, keepAlive);
    for (int attempt = 1; held > 0 && attempt < kRestoreAttempts; ++attempt) {
        std::this_thread::sleep_for(kRestorePause);
        held = lowerRaisedStatuses(m_store, keepAlive);
    }
    m_restored = true;
    return held;
}

bool replaceableStatus(int status, store::FilterState filter) {
    if (status >= RaisedStatuses::kRaise)
        return false; // written in this pass
    switch (filter) {
    case store::FilterState::Normal:
        return status >= 2;
    case store::FilterState::Reversed:
        return status < 2;
    case store::FilterState::Off:
        break;
    }
    return true;
}

ReplacePass::ReplacePass(const store::RecordStore& store, std::string tag,
                         store::FilterState filter)
    : m_store(store), m_tag(std::move(tag)), m_filter(filter) {}

namespace {

// Replaces the field of the record at the writer; counts what became of it.
void replaceOne(Cursor& writer, Replacement& replacement, store::FilterState filter,
                ReplaceOutcome& outcome) {
    if (!replaceableStatus(RaisedStatuses::statusOf(writer), filter))
        return;
    if (const auto refused = tryEdit(writer)) {
        if (*refused == ErrorKind::InUse) {
            ++outcome.held;
            ++outcome.failed;
        }
        return;
    }
    try {
        // Read again under the lock: another station may have changed it.
        if (!replaceableStatus(RaisedStatuses::statusOf(writer), filter)) {
            writer.cancel();
            return;
        }
        const Replacement::Result result = replacement.apply(writer);
        if (result != Replacement::Result::Changed) {
            writer.cancel();
            outcome.failed += result == Replacement::Result::DoesNotFit ? 1 : 0;
            return;
        }
        RaisedStatuses::raise(writer);
        writer.post();
    } catch (const DbError& error) {
        writer.cancel();
        if (error.kind() != ErrorKind::InvalidRequest && error.kind() != ErrorKind::InUse)
            throw;
        ++outcome.failed;
        return;
    } catch (...) {
        writer.cancel();
        throw;
    }
    ++outcome.written;
    replacement.written();
}

} // namespace

void ReplacePass::run(Replacement& replacement, const Cursor* startAt, const Progress& progress,
                      ReplaceOutcome& outcome) const {
    RaisedStatuses raised(m_store);
    std::unique_ptr<Cursor> reader = openCursor(m_store, m_tag);
    std::unique_ptr<Cursor> writer = openCursor(m_store, {});
    const int total = static_cast<int>(reader->recordCount());
    outcome.opened = true;
    bool started = true;
    if (startAt) {
        try {
            reader->goToRecordOf(*startAt);
        } catch (const DbError& error) {
            if (error.kind() != ErrorKind::InvalidRequest)
                throw;
            started = false; // the record is gone, or there was none
        }
    }
    while (started && reader->hasRecord()) {
        // What the reader shows decides whether the writer needs to go there at all.
        bool candidate = replaceableStatus(RaisedStatuses::statusOf(*reader), m_filter) &&
                         replacement.mayChange(*reader);
        if (candidate) {
            try {
                writer->goToRecordOf(*reader);
            } catch (const DbError& error) {
                if (error.kind() != ErrorKind::InvalidRequest)
                    throw;
                candidate = false; // deleted by another station since the reader saw it
            }
        }
        reader->next();
        ++outcome.visited;
        if (candidate)
            replaceOne(*writer, replacement, m_filter, outcome);
        if (!progress(outcome.visited, total)) {
            outcome.stopped = true;
            break;
        }
    }
    writer->flush();
    outcome.stillRaised = raised.restore([&] { progress(outcome.visited, -1); });
}
