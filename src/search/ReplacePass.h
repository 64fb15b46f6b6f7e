#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
enum class FilterState : std::uint8_t;
} // namespace store
class Replacement;

// The status column during a Replace: every record the pass writes gets 5 added to its status
// (0..3 become 5..8), so that the walk, meeting it again further on in the sort order, knows it
// was written. The guard takes the 5 off again when it is done with, however the pass ended:
// completed, stopped, or left by a table-engine error or any other exception.
class RaisedStatuses {
public:
    static constexpr int kRaise = 5;

    // Statuses still raised by an earlier pass that could not finish (the program was killed,
    // or a record was held when it ended) are taken back first: they would be skipped as
    // written.
    explicit RaisedStatuses(const store::RecordStore& store);
    ~RaisedStatuses();
    RaisedStatuses(const RaisedStatuses&) = delete;
    RaisedStatuses& operator=(const RaisedStatuses&) = delete;

    // The status digit of the record; a blank or foreign status counts as 0.
    static int statusOf(const dbase::Cursor& record);
    static bool isRaised(const dbase::Cursor& record) { return statusOf(record) >= kRaise; }
    // Raises the status of the record being edited.
    static void raise(dbase::Cursor& record);

    // Takes the 5 off every raised status; a record another station holds is tried again a
    // few times. Answers how many stay raised. `keepAlive` runs after every record, so that
    // the window stays responsive. The destructor does this, without it, when nobody did.
    int restore(const std::function<void()>& keepAlive = {});

private:
    const store::RecordStore& m_store;
    bool m_restored = false;
};

// Which records of the walk the pass may write: the filter the window shows is honoured record
// by record through the status.
bool replaceableStatus(int status, store::FilterState filter);

struct ReplaceOutcome {
    int visited = 0;
    int written = 0;
    int failed = 0; // could not be written, the held ones included
    int held = 0;   // held by another station
    int stillRaised = 0;
    bool opened = false; // the pass could open the table and begin
    bool stopped = false;
};

// One Replace over the record table, in the order of the index `tag` (physical order when
// empty), from a given record or the first one to the end. A reader walks one record ahead of
// the writer, so a record that the new value moves within the order neither breaks the walk
// nor is written twice.
class ReplacePass {
public:
    // After every record: the records visited and the table's record count. False stops.
    // While the statuses are given back at the end, the total is -1 and the answer is ignored.
    using Progress = std::function<bool(int visited, int total)>;

    ReplacePass(const store::RecordStore& store, std::string tag, store::FilterState filter);

    // Starts at the record `startAt` (a cursor on the same table) stands on, or at the first
    // record when it is null. Counts into `outcome` as it goes. Table-engine failures other
    // than a held or refused record end the pass with their dbase::DbError, as does anything
    // `progress` throws; the statuses are restored either way.
    void run(Replacement& replacement, const dbase::Cursor* startAt, const Progress& progress,
             ReplaceOutcome& outcome) const;

private:
    const store::RecordStore& m_store;
    std::string m_tag;
    store::FilterState m_filter;
};
