/*
 * Provides the list tables behind lookup fields. ensureListTable copies the "list.dbf" template
 * from the program directory when a list is missing. containsIgnoringCase compares values without
 * regard to letter case. LookupList opens a new cursor for each call, either to read all values or
 * to append one, and converts between Unicode and the table's cp1252 text. Both calls report a
 * database error only as an empty result or false.
 */
#include "LookupList.h"

#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/TableOps.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"

#include <algorithm>

namespace lookup {
namespace fs = std::filesystem;

namespace {

const char* const kTemplateName = "list.dbf";
constexpr int kValueColumn = 0;

} // namespace

bool ensureListTable(const ListPlace& place, const std::string& fileName) {
    if (dbase::tableExists(place.databaseDirectory, fileName))
        return true;
    try {
        dbase::copyTable(place.programDirectory, kTemplateName, place.databaseDirectory, fileName);
        return true;
    } catch (const dbase::DbError&) {
        // The message names the full target path, so the user can see which directory could not be
        // written.
        const fs::path target = place.databaseDirectory / fileName;
        platform::error("Error! Could not create a list file: \n" +
                        QString::fromStdString(target.string()));
        return false;
    }
}

bool containsIgnoringCase(const QStringList& items, const QString& text) {
    return std::any_of(items.begin(), items.end(), [&text](const QString& item) {
        return item.compare(text, Qt::CaseInsensitive) == 0;
    });
}

LookupList::LookupList(fs::path databaseDirectory, std::string fileName)
    : m_databaseDirectory(std::move(databaseDirectory)), m_fileName(std::move(fileName)) {}

QStringList LookupList::loadItems() const {
    QStringList items;
    try {
        dbase::Cursor list(m_databaseDirectory, m_fileName);
        list.open();
        // No tag is set before open. The values come in the cursor's default order, not in "IDX"
        // order.
        for (list.first(); !list.atEnd(); list.next())
            items.append(platform::cp1252::toUnicode(list.text(kValueColumn)));
    } catch (const dbase::DbError&) {
        // An error partway through discards the values already read, so a damaged list shows no
        // items at all.
        return {};
    }
    return items;
}

bool LookupList::append(const QString& value) const {
    try {
        // The cursor is local, so the table is open only for the duration of this one append.
        dbase::Cursor list(m_databaseDirectory, m_fileName);
        list.open();
        list.append();
        list.setText(kValueColumn, platform::cp1252::fromUnicode(value));
        list.post();
        return true;
    } catch (const dbase::DbError&) {
        return false;
    }
}

} // namespace lookup
