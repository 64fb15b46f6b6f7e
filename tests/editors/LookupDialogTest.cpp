/*
 * Tests the Edit Lists dialog and editLookupLists. The dialog's radio group picks one of the lists
 * named in ListDialogSetup; each entry gives a label, a list file and a column of the data table.
 * The picked list is shown sorted ignoring case. New, Edit and Delete change the shown list, but
 * deletions reach the file only on Close. Update rebuilds the lists from the record values. The
 * fixture writes two list files and a data table with two records, spelled in different letter
 * cases from the list entries.
 */
#include "LookupFixture.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TemplateLayout.h"
#include "_Lookup.h"
#include "_listdlg.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Both columns are counted from store::kFirstUserColumn.
constexpr int kProducer = store::kFirstUserColumn + 1;
constexpr int kCategory = store::kFirstUserColumn + 2;

class EditListsDialog : public ::testing::Test {
protected:
    // The data table is copied from the program directory into the database directory and then
    // gets two appended records. "ACME" and "GARDEN" match existing list entries only if case is
    // ignored.
    EditListsDialog() {
        m_dirs.makeList("list1.dbf", {"Zenith", "Acme"});
        m_dirs.makeList("list2.dbf", {"Tools", "garden"});
        dbase::copyTable(m_dirs.program(), "data.dbf", m_dirs.database(), "data.dbf");
        dbase::Cursor records(m_dirs.database(), "data.dbf");
        records.open();
        for (const auto& [producer, category] :
             {std::pair{"ACME", "Kitchen"}, std::pair{"Bolt", "GARDEN"}}) {
            records.append();
            records.setText(kProducer, producer);
            records.setText(kCategory, category);
            records.post();
        }
    }

    // Holds the two list descriptions, then the database directory, the data table name and the
    // program directory.
    ListDialogSetup setup() const {
        return {{{"Producer:", "list1.dbf", kProducer}, {"Category:", "list2.dbf", kCategory}},
                m_dirs.databaseText(),
                "data.dbf",
                m_dirs.programText()};
    }

    // Reads the rows in the order the dialog shows them.
    static QStringList shown(const TListDlg& dialog) {
        QStringList values;
        for (int row = 0; row < dialog.elements()->count(); ++row)
            values << dialog.elements()->item(row)->text();
        return values;
    }

    // Requires exactly one exact match, so an ambiguous or missing value fails the test instead of
    // choosing a row.
    static void select(TListDlg& dialog, const QString& value) {
        const QList<QListWidgetItem*> found = dialog.elements()->findItems(value, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.elements()->setCurrentItem(found.front());
    }

    ListDirectories m_dirs;
    ScriptedMessages m_messages;
    ScriptedPrompt m_prompt;
};

// The second constructor argument is the index of the list to check first. "garden" comes before
// "Tools" because sorting ignores case.
TEST_F(EditListsDialog, ShowsTheChosenListAndSwitchesBetweenLists) {
    TListDlg dialog(setup(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Edit Lists");
    EXPECT_EQ(dialog.lists()->checkedId(), 1);
    EXPECT_EQ(dialog.lists()->button(0)->text(), "Producer:");
    EXPECT_EQ(shown(dialog), (QStringList{"garden", "Tools"}));

    dialog.lists()->button(0)->click();
    EXPECT_EQ(dialog.lists()->checkedId(), 0);
    EXPECT_EQ(shown(dialog), (QStringList{"Acme", "Zenith"}));
}

// Edit prompts with the selected value as the starting text. After Delete the file still holds
// three rows, and drops to two only when Close accepts the dialog. The confirmation question is
// recorded by ScriptedMessages.
TEST_F(EditListsDialog, EditsAddsAndDeletesThroughItsButtons) {
    TListDlg dialog(setup(), 0);
    m_prompt.answerNext("Bolt");
    dialog.newButton()->click();
    EXPECT_EQ(shown(dialog), (QStringList{"Acme", "Bolt", "Zenith"}));
    EXPECT_EQ(dialog.elements()->currentItem()->text(), "Bolt");

    select(dialog, "Zenith");
    m_prompt.answerNext("Apex");
    dialog.editButton()->click();
    EXPECT_EQ(m_prompt.asked().back().initial, "Zenith");
    EXPECT_EQ(shown(dialog), (QStringList{"Acme", "Apex", "Bolt"}));

    select(dialog, "Acme");
    dialog.deleteButton()->click();
    EXPECT_EQ(shown(dialog), (QStringList{"Apex", "Bolt"}));
    EXPECT_EQ(m_dirs.rowsInFile("list1.dbf"), 3u);

    dialog.closeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dirs.rowsInFile("list1.dbf"), 2u);
    EXPECT_EQ(m_dirs.listValues("list1.dbf"), (QStringList{"Apex", "Bolt"}));
    EXPECT_EQ(m_messages.texts(), QStringList{"Are you sure you want to Delete this Item?"});
}

// Update checks the first list again. It adds "Bolt" to the producers and "Kitchen" to the
// categories, after the existing entries. "ACME" and "GARDEN" are not added, because they differ
// from entries only in case.
TEST_F(EditListsDialog, UpdateListsRebuildsFromTheRecordsAndShowsTheFirstList) {
    TListDlg dialog(setup(), 1);
    dialog.updateButton()->click();
    EXPECT_EQ(dialog.lists()->checkedId(), 0);
    EXPECT_EQ(shown(dialog), (QStringList{"Acme", "Bolt", "Zenith"}));
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), (QStringList{"Tools", "garden", "Kitchen"}));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// editLookupLists runs the dialog modally. The zero-delay timer acts inside that loop, adding
// "Bolt" and closing. Afterwards the lookup passed in has reloaded and shows the new value.
TEST_F(EditListsDialog, LookupsReloadWhenTheDialogCloses) {
    TLookup producer;
    producer.setDirectories(m_dirs.databaseText(), m_dirs.programText());
    producer.setSource("list1.dbf");
    m_prompt.answerNext("Bolt");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->newButton()->click();
        dialog->closeButton()->click();
    });
    editLookupLists(setup(), 0, {&producer}, nullptr);
    EXPECT_EQ(producer.items(), (QStringList{"Acme", "Bolt", "Zenith"}));
}

} // namespace
