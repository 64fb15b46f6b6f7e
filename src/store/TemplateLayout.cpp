/*
 * Builds the column definitions and index tags of the shipped tables. Small helpers fill in a
 * ColumnDef's name, kind, width and decimals and leave its other members at their defaults.
 */
#include "TemplateLayout.h"

namespace store {
namespace {

using dbase::ColumnDef;
using dbase::ColumnKind;

ColumnDef column(const char* name, ColumnKind kind, int width, int decimals = 0) {
    ColumnDef def;
    def.name = name;
    def.kind = kind;
    def.width = width;
    def.decimals = decimals;
    return def;
}

ColumnDef text(const char* name, int width) {
    return column(name, ColumnKind::Character, width);
}

// Money columns are Numeric, 15 wide with 2 decimals.
ColumnDef amount(const char* name) {
    return column(name, ColumnKind::Numeric, 15, 2);
}

// Memo and binary columns take 10 characters in the record.
ColumnDef memoBlock(const char* name, ColumnKind kind) {
    return column(name, kind, 10);
}

} // namespace

std::vector<ColumnDef> recordTableColumns() {
    // The order matters. RECNO is column 0, which CopyAllRecords numbers, and MARK is column 1,
    // which TIndex puts in front of its filtered key. kFirstUserColumn 2 is the first field after
    // them.
    return {
        column("RECNO", ColumnKind::Numeric, 10),
        text("MARK", 1),
        text("ITEMNAME", 80),
        text("PRODUCER", 60),
        text("CATEGORY", 60),
        text("LOCATION", 60),
        text("MODELNO", 40),
        text("SERIALNO", 40),
        column("PURCHDATE", ColumnKind::Date, 8),
        text("WARRANTY", 60),
        memoBlock("SMALLPIC", ColumnKind::Binary),
        column("QUANTITY", ColumnKind::Numeric, 10),
        amount("COST"),
        amount("TOTALCOST"),
        amount("VALUE"),
        amount("TOTALVALUE"),
        text("STATUS", 40),
        text("CONDITION", 40),
        text("CUSTOM1", 60),
        text("CUSTOM2", 60),
        text("ATTACHMENT", 254),
        text("PHONE", 40),
        memoBlock("NOTES", ColumnKind::Memo),
        memoBlock("PICTURE", ColumnKind::Binary),
    };
}

std::vector<ColumnDef> masterTableColumns() {
    return {
        text("FILENAME", 12),
        text("DBNAME", 60),
        text("DESCRIPT", 250),
        column("COUNTER", ColumnKind::Numeric, 10),
    };
}

std::vector<ColumnDef> listTableColumns() {
    return {text("ITEM", 80)};
}

std::vector<TemplateTag> recordTableTags() {
    // IDX1 puts MARK before the number, which is the same form TIndex builds from column 1 as its
    // filtered expression.
    return {{"IDX0", "STR(RECNO, 20, 4)"}, {"IDX1", "MARK+STR(RECNO, 20, 4)"}};
}

std::vector<TemplateTag> masterTableTags() {
    return {{"IDX0", "FILENAME"}};
}

std::vector<TemplateTag> listTableTags() {
    return {{"IDX", "UPPER(ITEM)"}};
}

} // namespace store
