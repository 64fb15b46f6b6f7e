/*
 * Keeps the template names in a list file shared with other stations, and each template's values
 * in a copy-table record reached through RecordStore. Name i and template record i stay paired.
 * Add appends at the end, and Delete removes the record, the name, and then packs the copy table
 * so later records move up with later names. Each change reloads the list first. Date columns
 * holding the marker day are read and written through the copy cursor.
 */
#include "RecordTemplates.h"

#include "RecordStore.h"
#include "SettingsFile.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"

namespace store {

RecordTemplates::RecordTemplates(RecordStore& store, QString listPath)
    : m_store(store), m_listPath(std::move(listPath)) {}

void RecordTemplates::Load() {
    m_names = readTextLines(m_listPath).value_or(QStringList());
}

bool RecordTemplates::Save() const {
    return writeTextLines(m_listPath, m_names);
}

int RecordTemplates::Find(const QString& name) const {
    return static_cast<int>(m_names.indexOf(name));
}

bool RecordTemplates::isAllowedName(const QString& name) {
    return !name.isEmpty() && name != Blank;
}

int RecordTemplates::Add(const QString& name) {
    if (!isAllowedName(name))
        return -1;
    // Appending to the file's current list returns its new last index: a file holding three names
    // gives 3.
    Load();
    if (Find(name) >= 0)
        return -1;
    m_names << name;
    if (!Save()) {
        // Taken back so the memory list matches the unchanged file.
        m_names.removeLast();
        return -1;
    }
    return count() - 1;
}

bool RecordTemplates::Delete(int index) {
    if (index < 0 || index >= count())
        return false;
    const QString name = m_names.at(index);
    Load();
    // Found again by name in the fresh file. For example, suppose this station read A, B, C and
    // deletes index 2; if another station removed A meanwhile, C is now found at 1.
    index = Find(name);
    if (index < 0)
        return true;
    // The record goes first: a template whose record another station is writing at this moment
    // stays whole, so that the templates after it keep their records.
    if (GoTo(index)) {
        dbase::Cursor& record = m_store.copy();
        try {
            record.edit();
            record.remove();
            record.flush();
        } catch (const dbase::DbError&) {
            // A failure inside edit() leaves nothing to cancel.
            if (record.isEditing())
                record.cancel();
            platform::error("Record in use - not Deleted!");
            return false;
        }
    }
    m_names.removeAt(index);
    Save();
    // Packing physically drops the deleted record, so each later template's record moves up one
    // place beside its name.
    m_store.PackTable(m_store.copy(), false);
    return true;
}

bool RecordTemplates::GoTo(int index) {
    try {
        return m_store.GoToTemplate(index);
    } catch (const dbase::DbError&) {
        return false;
    }
}

dbase::Cursor& RecordTemplates::RecordForWriting(int index) {
    return m_store.GoToTemplateForWriting(index);
}

void RecordTemplates::MarkToday(int index, const QList<int>& dateColumns) {
    if (dateColumns.isEmpty())
        return;
    dbase::Cursor& record = RecordForWriting(index);
    // A failure in edit() itself propagates without a cancel.
    record.edit();
    try {
        for (int column : dateColumns)
            record.setDate(column, TodayMarker);
        record.post();
        record.flush();
    } catch (...) {
        // Drops any columns already set, then passes the error on.
        record.cancel();
        throw;
    }
}

QList<int> RecordTemplates::TodayColumns(int index, const QList<int>& dateColumns) {
    QList<int> marked;
    if (!GoTo(index))
        return marked;
    const dbase::Cursor& record = m_store.copy();
    for (int column : dateColumns) {
        try {
            // An empty date compares as an empty string, which never equals the marker.
            if (record.date(column).value_or(std::string()) == TodayMarker)
                marked << column;
        } catch (const dbase::DbError&) {
            // A column the copy table lacks holds no marker.
        }
    }
    return marked;
}

} // namespace store
