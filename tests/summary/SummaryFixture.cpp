/*
 * Builds the summary tests' inventory table in a temporary directory and keeps data.dbf open
 * through m_data. add appends one record per Item. collect and database flush m_data first, so
 * collectSummary and the dialog model, which read the file by path, see every added record.
 * collect always sums the Value column and groups by the given field; rowsOf renders groups for
 * comparison with expected lists.
 */
#include "SummaryFixture.h"

#include "SummaryFields.h"
#include "TemplateTables.h"

SummaryFixture::SummaryFixture() {
    store::writeTemplateTables(m_dir.path());
    m_data = std::make_unique<dbase::Cursor>(m_dir.path(), "data.dbf");
    m_data->open(dbase::OpenMode::Shared);
    // The shared settings are reset here and again in the destructor, because tests change the
    // numeric field and the points per page and the settings outlive each test.
    summary::summarySettings() = {Value, 10};
}

SummaryFixture::~SummaryFixture() {
    summary::summarySettings() = {Value, 10};
}

QStringList SummaryFixture::captions() {
    // As the card labels them.
    return {"Item Name:",     "Producer:",      "Category:", "Location:",      "Model Number:",
            "Serial Number:", "Purchase Date:", "Warranty:", "Small Picture:", "Quantity:",
            "Cost:",          "Total Cost:",    "Value:",    "Total Value:",   "Status:",
            "Condition:",     "Custom 1:",      "Custom 2:", "Attachment:",    "Phone Service:",
            "Notes:",         "Picture:"};
}

void SummaryFixture::add(const Item& item) {
    dbase::Cursor& cursor = *m_data;
    const auto column = [](Field field) { return summary::columnOfField(field); };
    cursor.append();
    // Record numbers count up from 1 in column 0. Column 1 holds the status that the filter states
    // select on.
    cursor.setNumber(0, ++m_number);
    cursor.setText(1, item.status);
    cursor.setText(column(ItemName), "Item " + std::to_string(m_number));
    cursor.setText(column(Category), item.category);
    // Optional fields are left unset when absent, so a record can lack a value, quantity or cost.
    if (item.value)
        cursor.setNumber(column(Value), *item.value);
    if (item.quantity)
        cursor.setNumber(column(Quantity), *item.quantity);
    if (item.cost)
        cursor.setNumber(column(Cost), *item.cost);
    if (!item.purchased.empty())
        cursor.setDate(column(PurchaseDate), item.purchased);
    cursor.post();
}

summary::SummaryGroups SummaryFixture::collect(Field group, store::FilterState filter,
                                               int quantityField) {
    // A closed cursor is not flushed, which lets a test close m_data and damage the file before
    // collecting.
    if (m_data->isOpen())
        m_data->flush();
    summary::SummaryColumns columns;
    columns.group = summary::columnOfField(group);
    columns.value = summary::columnOfField(Value);
    // A negative quantityField means no quantity column at all, so each record counts once.
    columns.quantity = quantityField < 0 ? -1 : summary::columnOfField(quantityField);
    return summary::collectSummary(m_dir.path(), "data.dbf", filter, columns);
}

summary::SummaryDatabase SummaryFixture::database(int quantityField) const {
    m_data->flush();
    return {m_dir.path(), "data.dbf",        store::FilterState::Off,
            captions(),   m_data->columns(), quantityField};
}

QStringList rowsOf(const summary::SummaryGroups& groups) {
    QStringList rows;
    for (int row = 0; row < groups.size(); ++row) {
        const auto& group = groups.at(row);
        rows << QStringList{group.text, summary::countText(group.count),
                            summary::sumText(group.sum),
                            summary::shareText(groups.shareTenths(row))}
                    .join('|');
    }
    return rows;
}
