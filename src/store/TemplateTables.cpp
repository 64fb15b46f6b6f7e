/*
 * Creates each template table, then adds its tags while the table is open for exclusive use. After
 * closing it, moves the index file to the shipped name.
 */
#include "TemplateTables.h"

#include "TemplateLayout.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"
#include "dbase/TablePaths.h"

namespace store {
namespace {

void makeTable(const std::filesystem::path& directory, const std::string& fileName,
               const std::vector<dbase::ColumnDef>& columns, const std::vector<TemplateTag>& tags,
               const std::string& indexFileName) {
    dbase::createTable(directory, fileName, columns, true);
    dbase::Cursor cursor(directory, fileName);
    cursor.open(dbase::OpenMode::Exclusive);
    for (const auto& tag : tags)
        cursor.addTag(tag.name, tag.expression, false);
    // The cursor is closed before the index file is renamed, so the file is no longer held open.
    cursor.close();
    const auto index = dbase::TablePaths::find(directory, fileName).mdx;
    const auto shipped = directory / indexFileName;
    // The index file is renamed only when its path differs from the shipped name.
    if (index != shipped)
        dbase::renameFile(index, shipped);
}

} // namespace

void writeTemplateTables(const std::filesystem::path& directory) {
    makeTable(directory, "data.dbf", recordTableColumns(), recordTableTags(), "DATA.MDX");
    makeTable(directory, "master.dbf", masterTableColumns(), masterTableTags(), "MASTER.MDX");
    makeTable(directory, "list.dbf", listTableColumns(), listTableTags(), "LIST.MDX");
}

} // namespace store
