/*
 * Gives store tests a temporary root with the template tables in program and an empty DATA
 * directory. openStore builds a RecordStore over them and keeps OpenDatabase's result in m_opened.
 * openCard and addRecord work on the store it returns, and numbersIn reads column 0 of any table
 * to check which record numbers were stored.
 */
#pragma once

#include "RecordStore.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "dbase/Cursor.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

// A program directory with the template tables and an empty database directory.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        std::filesystem::create_directories(m_root / "program");
        std::filesystem::create_directories(m_root / "DATA");
        store::writeTemplateTables(program());
    }

    std::filesystem::path program() const { return m_root / "program"; }
    std::filesystem::path data() const { return m_root / "DATA"; }

    std::unique_ptr<store::RecordStore> openStore() {
        auto store = std::make_unique<store::RecordStore>(program());
        store->CreateCursors(data(), "data.dbf");
        // The result is kept rather than asserted, so each test can check the outcome of
        // OpenDatabase itself.
        m_opened = store->OpenDatabase();
        return store;
    }

    // Adds a record the way the card does: append, fill, post.
    static void addRecord(store::RecordStore& store, dbase::Cursor& card, const std::string& name) {
        card.append();
        card.setText(store::kFirstUserColumn, name);
        card.post();
        (void)store;
    }

    std::unique_ptr<dbase::Cursor> openCard(store::RecordStore& store) {
        auto card = store.createRecordCursor();
        store.attachHooks(*card);
        card->open(dbase::OpenMode::Shared);
        return card;
    }

    std::set<long> numbersIn(const std::filesystem::path& directory, const std::string& table) {
        dbase::Cursor cursor(directory, table);
        cursor.open(dbase::OpenMode::Shared);
        std::set<long> numbers;
        // A set drops duplicate numbers and holds them in ascending order; a table without records
        // gives an empty set.
        for (cursor.first(); !cursor.atEnd(); cursor.next())
            numbers.insert(static_cast<long>(cursor.number(0)));
        return numbers;
    }

    TempDir m_root;
    ScriptedMessages m_messages;
    bool m_opened = false;
};
