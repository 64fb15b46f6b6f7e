/*
 * Runs the status pass. run walks a shared cursor of its own and tests each record as it was read.
 * It calls writeStatus only when the stored status differs from the result, and writeStatus locks
 * the record, tests it again and posts the new status. The Outcome adds up visited, marked and
 * held records, and the progress callback can stop the walk after any record.
 */
#include "StatusPass.h"

#include "RecordStore.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"

#include <memory>
#include <string>

namespace {

constexpr int kStatusColumn = 1;

char statusOf(const dbase::Cursor& record) {
    const std::string status = record.text(kStatusColumn);
    // An empty status reads as a space, which is neither kMarked nor kUnmarked, so such a record
    // is always written.
    return status.empty() ? ' ' : status.front();
}

enum class Write { Done, Held, Gone };

// Writes the status the record should have under its lock, testing it again as it is now: another
// station may have changed it since it was read.
Write writeStatus(dbase::Cursor& record, const StatusPass::Test& test, bool& meets) {
    try {
        record.edit();
    } catch (const dbase::DbError& error) {
        if (error.kind() == dbase::ErrorKind::InUse)
            return Write::Held;
        if (error.kind() == dbase::ErrorKind::InvalidRequest)
            return Write::Gone; // deleted by another station since it was read
        throw;
    }
    try {
        // meets is passed by reference, so run counts the result tested under the lock rather than
        // the one read before it.
        meets = test(record);
        record.setText(kStatusColumn,
                       std::string(1, meets ? StatusPass::kMarked : StatusPass::kUnmarked));
        record.post();
    } catch (...) {
        record.cancel();
        throw;
    }
    return Write::Done;
}

} // namespace

StatusPass::Outcome StatusPass::run(const Test& test, const Progress& progress) const {
    const std::unique_ptr<dbase::Cursor> table = m_store.createRecordCursor();
    table->open(dbase::OpenMode::Shared);
    const int total = static_cast<int>(table->recordCount());
    Outcome outcome;
    for (table->first(); table->hasRecord(); table->next()) {
        bool meets = test(*table);
        Write written = Write::Done;
        if (statusOf(*table) != (meets ? kMarked : kUnmarked))
            written = writeStatus(*table, test, meets);
        outcome.skipped += written == Write::Held ? 1 : 0;
        // A record that is held or gone is never counted as marked, even when the first test
        // passed.
        outcome.marked += written == Write::Done && meets ? 1 : 0;
        ++outcome.visited;
        if (!progress(outcome.visited, total)) {
            outcome.stopped = true;
            break;
        }
    }
    // The flush also runs when progress stops the pass, so the statuses already written are
    // stored.
    table->flush();
    return outcome;
}
