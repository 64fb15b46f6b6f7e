/*
 * Backs the "Edit Lists" dialog with one list table held open at a time in m_list. show replaces
 * any open list, creating the table from the template if needed. rows reads every row in "IDX"
 * order. newItem, editItem and deleteItem prompt the user and then write through the same cursor.
 * Rows are found again by physical record number by walking the whole cursor, so positions stay
 * correct after other stations change the table. Each write failure cancels the pending change and
 * shows an error message.
 */
#include "ListTableEditor.h"

#include "TextPrompt.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"

namespace lookup {

namespace {

const char* const kIndexTag = "IDX";
constexpr int kValueColumn = 0;

} // namespace

ListTableEditor::ListTableEditor(ListPlace place) : m_place(std::move(place)) {}

ListTableEditor::~ListTableEditor() = default;

bool ListTableEditor::show(const std::string& fileName) {
    // The previous list is closed first, so a show that fails leaves no list open.
    close();
    if (!ensureListTable(m_place, fileName))
        return false;
    auto list = std::make_unique<dbase::Cursor>(m_place.databaseDirectory, fileName);
    list->setActiveTag(kIndexTag);
    try {
        list->open();
    } catch (const dbase::DbError&) {
        platform::error("Cannot open the file: " + QString::fromStdString(fileName));
        return false;
    }
    // The cursor is stored only after it has opened, so isOpen never reports a list that failed to
    // open.
    m_list = std::move(list);
    return true;
}

void ListTableEditor::close() {
    m_list.reset();
}

bool ListTableEditor::isOpen() const {
    return m_list != nullptr;
}

std::vector<ListRow> ListTableEditor::rows() {
    std::vector<ListRow> rows;
    if (!m_list)
        return rows;
    try {
        // A DbError partway through ends the walk but keeps the rows already gathered.
        for (m_list->first(); !m_list->atEnd(); m_list->next())
            rows.push_back(
                {m_list->recordNumber(), platform::cp1252::toUnicode(m_list->text(kValueColumn))});
    } catch (const dbase::DbError&) {
        // A damaged table shows the rows before the damage; editing them still reports errors.
    }
    return rows;
}

std::optional<std::uint32_t> ListTableEditor::newItem() {
    if (!m_list)
        return std::nullopt;
    const std::optional<QString> text =
        textPrompt().ask("Add New Item", "New List Item:", QString());
    if (!text)
        return std::nullopt;
    try {
        m_list->append();
        m_list->setText(kValueColumn, platform::cp1252::fromUnicode(*text));
        m_list->post();
        // recordNumber is read after post, while the cursor still stands on the new row.
        return m_list->recordNumber();
    } catch (const dbase::DbError&) {
        // cancel drops the half-made append, so the cursor is not left in insert mode for later
        // calls.
        m_list->cancel();
        platform::error("Could not Add the Item!");
        return std::nullopt;
    }
}

bool ListTableEditor::editItem(std::uint32_t record) {
    if (!m_list)
        return false;
    // The current value fills the prompt. A row that is no longer found is reported before the
    // user types anything.
    const std::optional<QString> value = valueOf(record);
    if (!value) {
        platform::error("Could not Modify the Item!");
        return false;
    }
    const std::optional<QString> text = textPrompt().ask("Edit Item", "Modify List Item:", *value);
    if (!text)
        return false;
    // The row is looked up again after the prompt, because the walk may no longer stand on it.
    if (seek(record)) {
        try {
            m_list->edit();
            m_list->setText(kValueColumn, platform::cp1252::fromUnicode(*text));
            m_list->post();
            return true;
        } catch (const dbase::DbError&) {
            m_list->cancel();
        }
    }
    platform::error("Could not Modify the Item!");
    return false;
}

bool ListTableEditor::deleteItem(std::uint32_t record) {
    if (!m_list)
        return false;
    // Declining the confirmation returns false with no message.
    if (!platform::confirm("Are you sure you want to Delete this Item?",
                           platform::MessageKind::Warning))
        return false;
    if (seek(record)) {
        try {
            m_list->remove();
            return true;
        } catch (const dbase::DbError&) {
            m_list->cancel();
        }
    }
    platform::error("Could not Delete the Item!");
    return false;
}

std::optional<QString> ListTableEditor::valueOf(std::uint32_t record) {
    if (!seek(record))
        return std::nullopt;
    return platform::cp1252::toUnicode(m_list->text(kValueColumn));
}

// Lists are short, so a walk finds the row at once. A row that another station deleted, or
// one past damage in the table, is not found.
bool ListTableEditor::seek(std::uint32_t record) {
    try {
        for (m_list->first(); !m_list->atEnd(); m_list->next())
            if (m_list->recordNumber() == record)
                return true;
    } catch (const dbase::DbError&) {
        return false;
    }
    return false;
}

} // namespace lookup
