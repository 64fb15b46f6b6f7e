#pragma once

#include <QString>
#include <functional>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

namespace exchange {

class ExchangeProgress;

// Walks the records an export writes, in browse order: the browse set as the filter state
// makes it, letter after letter from "A" to "Z" while letter tabs are in force (each letter
// with its own total, its letter after `caption`). `write` answers false to stop the walk.
// Answers whether the walk went to its end. The progress window closes at the end; the browse
// cursor is left on the last range walked.
bool forEachExportRecord(store::RecordStore& store, ExchangeProgress& progress,
                         const QString& caption, const std::function<bool(dbase::Cursor&)>& write);

} // namespace exchange
