/*
 * Walks the browse cursor for an export, either once over the whole browse set or letter range by
 * letter range while letter tabs are active. It calls `write` for each record and steps the
 * progress window after each write that answers true.
 */
#include "ExportRecords.h"

#include "ExchangeProgress.h"
#include "RecordStore.h"
#include "dbase/Cursor.h"

namespace exchange {
namespace {

bool walkRange(dbase::Cursor& browse, ExchangeProgress& progress,
               const std::function<bool(dbase::Cursor&)>& write) {
    for (browse.first(); !browse.atEnd(); browse.next()) {
        if (!write(browse))
            return false;
        progress.step();
    }
    return true;
}

} // namespace

bool forEachExportRecord(store::RecordStore& store, ExchangeProgress& progress,
                         const QString& caption, const std::function<bool(dbase::Cursor&)>& write) {
    dbase::Cursor& browse = store.browse();
    progress.start(caption, store::RecordStore::RecordCount(browse), ExchangeProgress::Mode::Bar);
    // Declared before any return, so the window closes however the walk ends.
    const ProgressShown shown(progress);
    if (!store.LetterTabsActive())
        return walkRange(browse, progress, write);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // When a letter's range cannot be applied, the cursor is walked as it stands, and the
        // remaining letters are skipped.
        if (!store.ApplyLetterRange(browse, letter))
            return walkRange(browse, progress, write);
        progress.setTotal(store::RecordStore::RecordCount(browse));
        progress.setCaption(caption + " (" + QChar(letter) + ")");
        if (!walkRange(browse, progress, write))
            return false;
    }
    return true;
}

} // namespace exchange
