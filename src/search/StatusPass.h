#pragma once

#include <functional>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// One pass over every record of the record table, in stored order, that writes each record's
// status: "2" when it meets the test, "0" when it does not. The non-stop search and the filters
// mark records this way, and the window then shows the marked or the unmarked ones.
//
// The pass walks a cursor of its own without the window's hooks, so nothing evaluates the
// records again as they are written. A record whose status is already right is not written. A
// record that another station holds is skipped and counted, never waited for.
class StatusPass {
public:
    static constexpr char kMarked = '2';
    static constexpr char kUnmarked = '0';

    using Test = std::function<bool(const dbase::Cursor& record)>;
    // After every record: the records done and the table's record count. False stops the pass.
    using Progress = std::function<bool(int done, int total)>;

    struct Outcome {
        int visited = 0;
        int marked = 0;  // met the test (whether or not they had to be written)
        int skipped = 0; // held by another station when their status had to change
        bool stopped = false;
    };

    explicit StatusPass(const store::RecordStore& store) : m_store(store) {}

    // Table-engine failures other than a held record end the pass with a dbase::DbError; the
    // records written before it keep their statuses.
    Outcome run(const Test& test, const Progress& progress) const;

private:
    const store::RecordStore& m_store;
};
