#pragma once

#include "dbase/Column.h"

#include <string>
#include <vector>

// The column layouts of the tables that ship with the program. The template tables are
// generated from these at build time; every new database is a copy of them.
namespace store {

// Column 0 the record number, column 1 the filter mark, then the 22 fields of the record card.
std::vector<dbase::ColumnDef> recordTableColumns();
// One row per database of a directory: file name, name, description, record number counter.
std::vector<dbase::ColumnDef> masterTableColumns();
// A lookup list: one value per row.
std::vector<dbase::ColumnDef> listTableColumns();

struct TemplateTag {
    std::string name;
    std::string expression;
};

// "IDX0" serves the record-number order and "IDX1" the same order with a filter in force,
// so the zero sort order never has to create a tag.
std::vector<TemplateTag> recordTableTags();
std::vector<TemplateTag> masterTableTags();
// "IDX" folds letter case, so Acme and ACME count as one value of a list.
std::vector<TemplateTag> listTableTags();

constexpr int kFirstUserColumn = 2;
constexpr int kMasterFileName = 0;
constexpr int kMasterName = 1;
constexpr int kMasterDescription = 2;
constexpr int kMasterCounter = 3;

} // namespace store
