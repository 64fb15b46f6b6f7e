/*
 * Checks that a sort order can change while a second process holds the same data only if the
 * order's index tag already exists. The test fills the store with three records and builds a tag
 * for the name order. It then starts the SORT_STATION program on the same program and data
 * directories and waits until it reports "open". While the station runs, the known order applies
 * silently, but a new order fails with an error message. The failed order leaves the store's
 * order, active tag and record order as they were. Once the station exits, the new order gets its
 * own tag.
 */
#include "ScriptedMessages.h"
#include "SortStoreSupport.h"
#include "TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

using store::SortColumns;

namespace {

using sortcolumns::kItemName;

// Visits every record from the first, in the cursor's current order.
std::vector<std::string> namesInOrder(dbase::Cursor& cursor) {
    std::vector<std::string> names;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        names.push_back(cursor.text(kItemName));
    return names;
}

} // namespace

TEST(ExclusiveUse, WhileAnotherStationHasTheDatabaseOnlyExistingTagsServe) {
    TempDir root;
    const StoreDirectories dirs(root.path());
    ScriptedMessages messages;
    auto store = dirs.openStore();
    {
        auto card = store->createRecordCursor();
        store->attachHooks(*card);
        card->open(dbase::OpenMode::Shared);
        for (const char* name : {"pliers", "Anvil", "mallet"}) {
            card->append();
            card->setText(kItemName, name);
            card->post();
        }
    }
    // Applies the name order once before the station starts, so its tag already exists when the
    // order is applied again under contention.
    ASSERT_TRUE(applyOrder(*store, {kItemName, 0, 0, 0}));
    ASSERT_TRUE(applyOrder(*store, {}));
    const auto messagesBefore = messages.shown().size();

    QProcess station;
    station.start(SORT_STATION, {QString::fromStdString(dirs.program.string()),
                                 QString::fromStdString(dirs.data.string())});
    ASSERT_TRUE(station.waitForStarted());
    // The station prints "open" once it has the database. Its error output is shown if nothing
    // arrives within 60 s.
    ASSERT_TRUE(station.waitForReadyRead(60000)) << station.readAllStandardError().toStdString();
    ASSERT_EQ(station.readAllStandardOutput().trimmed(), "open");

    // An order whose tag exists is shared.
    ASSERT_TRUE(applyOrder(*store, {kItemName, 0, 0, 0}));
    EXPECT_EQ(store->browse().activeTag(), "IDX2");
    EXPECT_EQ(messages.shown().size(), messagesBefore);

    // A new one needs the table alone: the old order stays.
    EXPECT_FALSE(applyOrder(*store, {kItemName, 1, 0, 0}));
    ASSERT_EQ(messages.shown().size(), messagesBefore + 1);
    EXPECT_EQ(messages.shown().last().kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.texts().last(),
              "Unable to create Index!\rDatabase may be used by someone else - this function "
              "requires Exclusive Database Use.");
    EXPECT_EQ(store->sortOrder().order, (SortColumns{kItemName, 0, 0, 0}));
    EXPECT_EQ(store->browse().activeTag(), "IDX2");
    EXPECT_EQ(namesInOrder(store->browse()),
              (std::vector<std::string>{"Anvil", "mallet", "pliers"}));
    EXPECT_EQ(store->browse().tags().size(), 3u);

    // The station is expected to exit with code 0 once its standard input closes.
    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(60000));
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 0);

    // Alone again, the new order gets its tag.
    ASSERT_TRUE(applyOrder(*store, {kItemName, 1, 0, 0}));
    // Without the station, the new order gets a new tag, IDX3, and the names come in reverse
    // order.
    EXPECT_EQ(store->browse().activeTag(), "IDX3");
    EXPECT_EQ(namesInOrder(store->browse()),
              (std::vector<std::string>{"pliers", "mallet", "Anvil"}));
}
