/*
 * Tests the lookup lists behind the record table's lookup fields, where each list is a one-column
 * table in the database directory made from a template. They check that ensureListTable creates
 * missing lists, that LookupList appends and loads values, and that rebuildLists gathers distinct
 * values from the records. They also check that packLists drops deleted rows and needs exclusive
 * use of each list, and that ListTableEditor shows, adds, edits and deletes values. Messages are
 * caught by ScriptedMessages and prompts by ScriptedPrompt, so every dialog text and answer can be
 * checked. Tests hold a table open through a second cursor to play another user.
 */
#include "LookupList.h"

#include "ListMaintenance.h"
#include "ListTableEditor.h"
#include "LookupFixture.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

using lookup::ListTableEditor;
using lookup::LookupList;
using platform::MessageAnswer;

// The \r is the line break inside the message box, and the text must match what packLists shows
// exactly.
const QString kFunctionFailed = "Function Failed!\rDatabase may be used by someone else - this "
                                "function requires Exclusive Database Use.";

// Record-table columns of the first two lookup fields: producer and category.
constexpr int kProducer = store::kFirstUserColumn + 1;
constexpr int kCategory = store::kFirstUserColumn + 2;

class LookupLists : public ::testing::Test {
protected:
    // A record table holding one record per pair of producer and category.
    void makeRecords(const std::vector<std::pair<QString, QString>>& records) const {
        // Records use the data template's columns, so kProducer and kCategory point at that
        // template's lookup columns.
        dbase::copyTable(m_dirs.program(), "data.dbf", m_dirs.database(), "data.dbf");
        dbase::Cursor table(m_dirs.database(), "data.dbf");
        table.open();
        for (const auto& [producer, category] : records) {
            table.append();
            table.setText(kProducer, platform::cp1252::fromUnicode(producer));
            table.setText(kCategory, platform::cp1252::fromUnicode(category));
            table.post();
        }
    }

    std::vector<lookup::LookupField> producerAndCategory() const {
        // Each entry gives a prompt label, a list file and the record column it draws from:
        // producers go to list1 and categories to list2.
        return {{"Producer:", "list1.dbf", kProducer}, {"Category:", "list2.dbf", kCategory}};
    }

    ListDirectories m_dirs;
    ScriptedMessages m_messages;
};

TEST_F(LookupLists, MissingListIsMadeFromTheTemplateAndAnExistingOneIsKept) {
    // The list does not exist yet, so it is made from the template, and the template's single
    // index tag "IDX" comes with it.
    ASSERT_TRUE(lookup::ensureListTable(m_dirs.place(), "list1.dbf"));
    EXPECT_TRUE(dbase::tableExists(m_dirs.database(), "list1.dbf"));
    EXPECT_TRUE(m_dirs.listValues("list1.dbf").isEmpty());
    dbase::Cursor made(m_dirs.database(), "list1.dbf");
    made.open();
    ASSERT_EQ(made.tags().size(), 1u);
    EXPECT_EQ(made.tags()[0].name, "IDX");
    // The cursor is closed so that it does not still hold the table during the later checks.
    made.close();

    m_dirs.makeList("list2.dbf", {"Acme"});
    EXPECT_TRUE(lookup::ensureListTable(m_dirs.place(), "list2.dbf"));
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), QStringList{"Acme"});
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(LookupLists, ListThatCannotBeOpenedIsNeverOverwritten) {
    m_dirs.makeList("list1.dbf", {"Acme"});
    // Twenty bytes is shorter than a table header, so the file cannot be opened as a table.
    const std::string damaged = m_dirs.bytesOf("list1.dbf").substr(0, 20);
    m_dirs.writeFile("list1.dbf", damaged);
    m_dirs.makeList("list2.dbf", {"Acme"});
    dbase::Cursor holder(m_dirs.database(), "list2.dbf");
    // The exclusive hold blocks every other open of the second list for the rest of the loop.
    holder.open(dbase::OpenMode::Exclusive);

    for (const std::string name : {"list1.dbf", "list2.dbf"}) {
        SCOPED_TRACE(name);
        // Both files exist, so ensureListTable reports success without replacing them, even though
        // neither can be opened.
        EXPECT_TRUE(lookup::ensureListTable(m_dirs.place(), name));
        const LookupList list(m_dirs.database(), name);
        EXPECT_TRUE(list.loadItems().isEmpty());
        EXPECT_FALSE(list.append("Zenith"));
    }
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(m_dirs.bytesOf("list1.dbf"), damaged);
    holder.close();
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), QStringList{"Acme"});
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(LookupLists, MissingTemplateIsReportedWithTheTargetPath) {
    dbase::deleteTable(m_dirs.program(), "list.dbf");
    EXPECT_FALSE(lookup::ensureListTable(m_dirs.place(), "list1.dbf"));
    // The message names the full target path in the database directory, not the missing template.
    EXPECT_EQ(m_messages.texts(),
              QStringList{"Error! Could not create a list file: \n" +
                          QString::fromStdString((m_dirs.database() / "list1.dbf").string())});
    EXPECT_FALSE(dbase::tableExists(m_dirs.database(), "list1.dbf"));
}

TEST_F(LookupLists, AppendedValuesLoadInPhysicalOrderWithTheirAccents) {
    m_dirs.makeList("list1.dbf", {"Zenith"});
    const LookupList list(m_dirs.database(), "list1.dbf");
    // The accented value survives the round trip through Windows-1252, and appends go after the
    // existing row without sorting.
    EXPECT_TRUE(list.append("Café Noir"));
    EXPECT_TRUE(list.append("acme"));
    EXPECT_EQ(list.loadItems(), (QStringList{"Zenith", "Café Noir", "acme"}));
}

TEST_F(LookupLists, MembershipIgnoresLetterCase) {
    const QStringList items{"Apple", "Éclair"};
    EXPECT_TRUE(lookup::containsIgnoringCase(items, "apple"));
    EXPECT_TRUE(lookup::containsIgnoringCase(items, "ÉCLAIR"));
    EXPECT_TRUE(lookup::containsIgnoringCase(items, "éclair"));
    EXPECT_FALSE(lookup::containsIgnoringCase(items, "Apples"));
    // Only whole values match: both a longer text and a prefix are rejected.
    EXPECT_FALSE(lookup::containsIgnoringCase(items, "App"));
}

TEST_F(LookupLists, RebuildAddsEachNewValueOnceIgnoringCaseAndSkipsEmptyOnes) {
    // The producers reduce to three values: the first spelling of each case-insensitive value in
    // record order, with empty ones skipped. The categories add only "Tools", because every
    // spelling of garden matches the lowercase row already listed.
    makeRecords({{"Acme", "Tools"},
                 {"ACME", ""},
                 {"", "tools"},
                 {"Zenith", "Garden"},
                 {"acme", "Garden"},
                 {"Émile", "GARDEN"},
                 {"ÉMILE", ""}});
    // Only the category list exists beforehand, so the producer list must be created by the
    // rebuild.
    m_dirs.makeList("list2.dbf", {"garden"});

    // Any reported problem fails the test, because nothing here should go wrong.
    lookup::rebuildLists(m_dirs.place(), "data.dbf", producerAndCategory(),
                         [](const QString& text) { FAIL() << text.toStdString(); });

    EXPECT_EQ(m_dirs.listValues("list1.dbf"), (QStringList{"Acme", "Zenith", "Émile"}));
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), (QStringList{"garden", "Tools"}));
}

TEST_F(LookupLists, RebuildReportsAListItCannotOpenAndGoesOn) {
    makeRecords({{"Acme", "Tools"}});
    m_dirs.makeList("list1.dbf", {});
    dbase::Cursor holder(m_dirs.database(), "list1.dbf");
    // The exclusive hold keeps the rebuild from opening the producer list.
    holder.open(dbase::OpenMode::Exclusive);

    QStringList reported;
    lookup::rebuildLists(m_dirs.place(), "data.dbf", producerAndCategory(),
                         [&reported](const QString& text) { reported << text; });

    // The report gives only the file name. The category list is still built, so a failed list does
    // not stop the others.
    EXPECT_EQ(reported, QStringList{"Could not open file: list1.dbf"});
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), QStringList{"Tools"});
    holder.close();
    EXPECT_TRUE(m_dirs.listValues("list1.dbf").isEmpty());
}

TEST_F(LookupLists, RebuildWithoutReadableRecordsReportsTheRecordTable) {
    // With the record table unreadable, a single report names it.
    m_dirs.writeFile("data.dbf", "not a table");
    QStringList reported;
    lookup::rebuildLists(m_dirs.place(), "data.dbf", producerAndCategory(),
                         [&reported](const QString& text) { reported << text; });
    EXPECT_EQ(reported, QStringList{"Could not open file: data.dbf"});
}

TEST_F(LookupLists, PackRemovesDeletedRowsUnlessTheListIsHeldElsewhere) {
    m_dirs.makeList("list1.dbf", {"Acme", "Beta", "Zenith"});
    m_dirs.makeList("list2.dbf", {"Tools", "Garden"});
    for (const std::string name : {"list1.dbf", "list2.dbf"}) {
        dbase::Cursor list(m_dirs.database(), name);
        list.open();
        // After open the cursor stands on the first row, which the expectations show is the one
        // deleted from each list.
        list.remove();
    }
    dbase::Cursor holder(m_dirs.database(), "list2.dbf");
    // Even a shared open by another cursor keeps this list from being packed, which produces the
    // Exclusive Use message.
    holder.open();

    lookup::packLists(m_dirs.database(), producerAndCategory());

    // The first list had three rows with one deleted, so packing leaves 2 in the header count.
    EXPECT_EQ(m_dirs.rowsInFile("list1.dbf"), 2u);
    EXPECT_EQ(m_dirs.listValues("list1.dbf"), (QStringList{"Beta", "Zenith"}));
    // The held list still counts both its rows, the deleted one included, because it was not
    // packed.
    EXPECT_EQ(m_dirs.rowsInFile("list2.dbf"), 2u);
    EXPECT_EQ(m_messages.texts(), QStringList{kFunctionFailed});
}

// The list the "Edit Lists" dialog shows, with its New, Edit and Delete commands.
class ListEditing : public LookupLists {
protected:
    // The list is written out of order, so showing it in index order proves the editor sorts it.
    ListEditing() {
        m_dirs.makeList("list1.dbf", {"cherry", "Apple", "banana"});
        EXPECT_TRUE(m_editor.show("list1.dbf"));
    }

    QStringList shownValues() {
        QStringList values;
        for (const lookup::ListRow& row : m_editor.rows())
            values << row.value;
        return values;
    }

    std::uint32_t recordOf(const QString& value) {
        for (const lookup::ListRow& row : m_editor.rows())
            if (row.value == value)
                return row.record;
        // 0 stands for "not shown", for values the editor does not list.
        return 0;
    }

    ScriptedPrompt m_prompt;
    ListTableEditor m_editor{m_dirs.place()};
};

TEST_F(ListEditing, ShowsTheValuesInIndexOrder) {
    // The physical order is cherry, Apple, banana, so this order comes from the index.
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "banana", "cherry"}));
}

TEST_F(ListEditing, NewAcceptsAnyTextEvenOneAlreadyListed) {
    m_prompt.answerNext("apple");
    m_prompt.answerNext(std::nullopt);

    const std::optional<std::uint32_t> added = m_editor.newItem();
    // The second answer cancels, so no record is added and no record number comes back.
    EXPECT_FALSE(m_editor.newItem().has_value());

    ASSERT_TRUE(added.has_value());
    // The new item's number is the record the editor now shows for "apple", next to "Apple", with
    // no duplicate check.
    EXPECT_EQ(*added, recordOf("apple"));
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "apple", "banana", "cherry"}));
    ASSERT_EQ(m_prompt.asked().size(), 2u);
    EXPECT_EQ(m_prompt.asked()[0].title, "Add New Item");
    EXPECT_EQ(m_prompt.asked()[0].prompt, "New List Item:");
    EXPECT_EQ(m_prompt.asked()[0].initial, "");
}

TEST_F(ListEditing, EditOffersTheValueAndWritesTheAnswer) {
    m_prompt.answerNext("Blueberry");
    EXPECT_TRUE(m_editor.editItem(recordOf("banana")));

    ASSERT_EQ(m_prompt.asked().size(), 1u);
    EXPECT_EQ(m_prompt.asked()[0].title, "Edit Item");
    EXPECT_EQ(m_prompt.asked()[0].prompt, "Modify List Item:");
    EXPECT_EQ(m_prompt.asked()[0].initial, "banana");
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "Blueberry", "cherry"}));

    // No answer is queued, so the prompt cancels and the row keeps its value.
    EXPECT_FALSE(m_editor.editItem(recordOf("cherry")));
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "Blueberry", "cherry"}));
}

TEST_F(ListEditing, DeleteAsksFirstAndTheRowLeavesTheFileOnlyWhenPacked) {
    m_messages.answerNext(MessageAnswer::No);
    // The first confirmation is answered No, so nothing is deleted. The second call, with no
    // queued answer, goes ahead.
    EXPECT_FALSE(m_editor.deleteItem(recordOf("banana")));
    EXPECT_TRUE(m_editor.deleteItem(recordOf("banana")));

    ASSERT_EQ(m_messages.shown().size(), 2);
    EXPECT_EQ(m_messages.shown()[0].text, "Are you sure you want to Delete this Item?");
    EXPECT_EQ(m_messages.shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(m_messages.shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "cherry"}));
    // The deleted row is hidden from the editor but still counted in the file until the list is
    // packed.
    EXPECT_EQ(m_dirs.rowsInFile("list1.dbf"), 3u);

    // The editor must let go of the list first, because packing needs exclusive use.
    m_editor.close();
    lookup::packLists(m_dirs.database(), producerAndCategory());
    EXPECT_EQ(m_dirs.rowsInFile("list1.dbf"), 2u);
}

TEST_F(ListEditing, RowInUseElsewhereIsNeitherModifiedNorDeleted) {
    dbase::Cursor other(m_dirs.database(), "list1.dbf");
    other.open();
    // The second cursor moves to the banana row and starts editing it, which keeps the editor from
    // changing or deleting that row.
    while (other.text(0) != "banana")
        other.next();
    other.edit();
    const std::uint32_t banana = recordOf("banana");

    m_prompt.answerNext("Blueberry");
    EXPECT_FALSE(m_editor.editItem(banana));
    EXPECT_FALSE(m_editor.deleteItem(banana));

    // Editing fails with its own message, while deleting still asks first and only then reports
    // failure.
    EXPECT_EQ(m_messages.texts(), (QStringList{"Could not Modify the Item!",
                                               "Are you sure you want to Delete this Item?",
                                               "Could not Delete the Item!"}));
    // Cancelling the other edit leaves the row as it was, since neither change went through.
    other.cancel();
    EXPECT_EQ(shownValues(), (QStringList{"Apple", "banana", "cherry"}));
}

TEST_F(ListEditing, ListThatCannotBeOpenedIsReported) {
    m_dirs.writeFile("list2.dbf", "not a table");
    // Showing a list that cannot be opened closes the one shown before and leaves no rows.
    EXPECT_FALSE(m_editor.show("list2.dbf"));
    EXPECT_FALSE(m_editor.isOpen());
    EXPECT_TRUE(m_editor.rows().empty());
    EXPECT_EQ(m_messages.texts(), QStringList{"Cannot open the file: list2.dbf"});
}

} // namespace
