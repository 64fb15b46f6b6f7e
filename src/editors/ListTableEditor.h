#pragma once

#include "LookupList.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}

namespace lookup {

// One row of a list as the dialog shows it.
struct ListRow {
    std::uint32_t record = 0; // physical record number
    QString value;
};

// The list table that the "Edit Lists" dialog shows: open shared in "IDX" order while it is
// shown, with the dialog's New, Edit and Delete commands. Rows are addressed by record
// number, since another station may add rows while the dialog is open.
class ListTableEditor {
public:
    explicit ListTableEditor(ListPlace place);
    ~ListTableEditor();

    // Closes the list shown and opens `fileName`, making it from the template when it is
    // missing; "Cannot open the file: " and the name when it cannot be opened.
    bool show(const std::string& fileName);
    void close();
    bool isOpen() const;

    // The values in "IDX" order; those read before a failing read when the table is damaged.
    std::vector<ListRow> rows();

    // Asks for a new value and appends it; answers its record.
    std::optional<std::uint32_t> newItem();
    // Asks for the row's new text, pre-filled with its value, and writes it.
    bool editItem(std::uint32_t record);
    // Asks for confirmation and deletes the row; it leaves the file when the list is packed.
    bool deleteItem(std::uint32_t record);

private:
    std::optional<QString> valueOf(std::uint32_t record);
    bool seek(std::uint32_t record);

    ListPlace m_place;
    std::unique_ptr<dbase::Cursor> m_list;
};

} // namespace lookup
