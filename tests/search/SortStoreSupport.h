#pragma once

#include "RecordStore.h"
#include "TemplateTables.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// Columns of the record table.
namespace sortcolumns {
constexpr int kMark = 1;
constexpr int kItemName = 2;
constexpr int kProducer = 3;
constexpr int kPurchaseDate = 8;
constexpr int kQuantity = 11;
constexpr int kCost = 12;
} // namespace sortcolumns

// Switches the store's browse cursor to `columns` as the window does after a change.
inline bool applyOrder(store::RecordStore& store, store::SortColumns columns,
                       bool filtered = false) {
    store.sortOrder().SaveSortOrder();
    store.sortOrder().order = columns;
    store.sortOrder().filteredMode = filtered;
    return store.ApplySortOrder();
}

// A program directory with the template tables beside a database directory.
struct StoreDirectories {
    explicit StoreDirectories(const std::filesystem::path& root)
        : program(root / "program"), data(root / "DATA") {
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(data);
        store::writeTemplateTables(program);
    }

    // A store on the database, opened as the program opens it.
    std::unique_ptr<store::RecordStore> openStore() const {
        auto store = std::make_unique<store::RecordStore>(program);
        store->CreateCursors(data, "data.dbf");
        EXPECT_TRUE(store->OpenDatabase());
        return store;
    }

    std::filesystem::path program;
    std::filesystem::path data;
};
