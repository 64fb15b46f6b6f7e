// "Load Database" and "Edit Database Information" driven as a user would, over real tables.
#include "DeleteConfirmDialog.h"
#include "QStringPrinter.h"
#include "StoreFixture.h"
#include "WhenShown.h"
#include "_DbEdDlg.h"
#include "_LoadDlg.h"
#include "dbase/TableOps.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace store;
namespace fs = std::filesystem;

namespace {

// Runs `user` on the next modal dialog of type D once it is shown.
QStringList texts(const QListWidget* list) {
    // Collects each row's text in list order, so a test can compare the whole list with one
    // QStringList and see every row on failure.
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Each test starts with two public databases in data(): data.dbf, which the store opens, and
// data_1.dbf, which gets a master.dbf row naming it "Shop". The private directory home() exists
// but holds nothing.
class LoadDatabaseDialogTest : public StoreFixture {
protected:
    LoadDatabaseDialogTest() {
        // An existing database opens without the first start's message.
        dbase::copyTable(program(), "data.dbf", data(), "data.dbf");
        m_store = openStore();
        fs::create_directories(home());
        // The master row gives data_1.dbf a name and a description. The public list shows that
        // name ("Shop") where the row exists, and the bare file name for data.dbf (see the first
        // test).
        dbase::copyTable(program(), "data.dbf", data(), "data_1.dbf");
        dbase::Cursor master(data(), "master.dbf");
        master.open();
        master.append();
        master.setText(kMasterFileName, "data_1.dbf");
        master.setText(kMasterName, "Shop");
        master.setText(kMasterDescription, "What the shop sells");
        master.post();
    }

    fs::path home() const { return m_root / "data0001"; }

    // Builds a new manager over the shared store, with data() as the public place and home() as
    // the private one. It is held in m_manager so it lives as long as the fixture, and each call
    // replaces the previous one.
    DatabaseManager& manager(DatabaseRights rights) {
        m_manager =
            std::make_unique<DatabaseManager>(*m_store, DatabasePlaces{data(), home()}, rights);
        return *m_manager;
    }

    // The security check always passes and counts its calls, so a test can tell whether an action
    // asked for the password. The dialog is shown non-modally, so tests can read its widgets and
    // click them directly.
    std::unique_ptr<TLoadDbDlg> dialog(DatabaseRights rights) {
        auto shown = std::make_unique<TLoadDbDlg>(manager(rights), [this] {
            ++m_securityChecks;
            return true;
        });
        shown->show();
        return shown;
    }

    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<DatabaseManager> m_manager;
    int m_securityChecks = 0;
};

} // namespace

// Rights {true, true}: the private list is disabled and every button works on the public list. The
// path shown for a row is its file name upper-cased under data().
TEST_F(LoadDatabaseDialogTest, TheSupervisorWorksOnThePublicList) {
    const auto load = dialog({true, true});
    EXPECT_EQ(load->windowTitle(), "Load Database");
    EXPECT_TRUE(load->publicButton()->isChecked());
    EXPECT_FALSE(load->privateButton()->isEnabled());
    EXPECT_EQ(texts(load->databaseList()), (QStringList{"data.dbf", "Shop"}));
    EXPECT_EQ(load->databaseList()->currentRow(), 0);
    EXPECT_EQ(load->realFileName()->text(), QString::fromStdString((data() / "DATA.DBF").string()));
    load->databaseList()->setCurrentRow(1);
    EXPECT_EQ(load->realFileName()->text(),
              QString::fromStdString((data() / "DATA_1.DBF").string()));
    for (QPushButton* button :
         {load->loadButton(), load->newButton(), load->editButton(), load->deleteButton()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();

    // Load accepts the dialog with the row selected at that moment (row 1), so chosen() names
    // data_1.dbf in the public directory.
    load->loadButton()->click();
    EXPECT_EQ(load->result(), QDialog::Accepted);
    ASSERT_TRUE(load->chosen());
    EXPECT_EQ(load->chosen()->fileName, "data_1.dbf");
    EXPECT_EQ(load->chosen()->directory, data());
}

// Rights {false, true}: on the public list the user may load but not create, edit or delete.
TEST_F(LoadDatabaseDialogTest, AUserCreatesAPrivateDatabaseAndMayOnlyLoadPublicOnes) {
    const auto load = dialog({false, true});
    EXPECT_TRUE(load->publicButton()->isChecked());
    EXPECT_TRUE(load->privateButton()->isEnabled());
    EXPECT_TRUE(load->loadButton()->isEnabled());
    EXPECT_FALSE(load->newButton()->isEnabled());
    EXPECT_FALSE(load->editButton()->isEnabled());
    EXPECT_FALSE(load->deleteButton()->isEnabled());

    // home() is empty, so the private list has no rows and nothing to load, but New becomes
    // available.
    load->privateButton()->click();
    EXPECT_TRUE(load->privateButton()->isChecked());
    EXPECT_EQ(load->databaseList()->count(), 0);
    EXPECT_TRUE(load->realFileName()->text().isEmpty());
    EXPECT_FALSE(load->loadButton()->isEnabled());
    EXPECT_TRUE(load->newButton()->isEnabled());

    // The handler is registered before the click because the edit dialog is modal and the click
    // returns only after it closes. A name of only spaces keeps OK disabled.
    whenShown<TEditDbDlg>([](TEditDbDlg& edit) {
        EXPECT_EQ(edit.windowTitle(), "Create New Database");
        EXPECT_FALSE(edit.okButton()->isEnabled());
        QTest::keyClicks(edit.nameEdit(), "   ");
        EXPECT_FALSE(edit.okButton()->isEnabled());
        edit.nameEdit()->clear();
        QTest::keyClicks(edit.nameEdit(), "Stamps");
        QTest::keyClicks(edit.descriptionEdit(), "Mine, all of them");
        EXPECT_TRUE(edit.okButton()->isEnabled());
        edit.okButton()->click();
    });
    load->newButton()->click();
    // The new database is selected at once. Its table is data_1.dbf in home(), the same file name
    // as a public one but in the private directory.
    EXPECT_EQ(texts(load->databaseList()), QStringList{"Stamps"});
    EXPECT_EQ(load->databaseList()->currentRow(), 0);
    EXPECT_EQ(load->realFileName()->text(),
              QString::fromStdString((home() / "DATA_1.DBF").string()));
    EXPECT_TRUE(load->editButton()->isEnabled());
    EXPECT_TRUE(load->deleteButton()->isEnabled());
    EXPECT_TRUE(dbase::tableExists(home(), "data_1.dbf"));

    // Back on the public list nothing of it shows.
    load->publicButton()->click();
    EXPECT_EQ(texts(load->databaseList()), (QStringList{"data.dbf", "Shop"}));
}

// Cancel must leave the list untouched. Then OK must rename the row in place and keep it selected.
TEST_F(LoadDatabaseDialogTest, EditingShowsTheRowAndCancelChangesNothing) {
    const auto load = dialog({true, true});
    load->databaseList()->setCurrentRow(1);
    whenShown<TEditDbDlg>([](TEditDbDlg& edit) {
        EXPECT_EQ(edit.windowTitle(), "Edit Database Information");
        EXPECT_EQ(edit.nameEdit()->text(), "Shop");
        EXPECT_EQ(edit.descriptionEdit()->text(), "What the shop sells");
        EXPECT_EQ(edit.fileNameEdit()->text(), "data_1.dbf");
        EXPECT_TRUE(edit.fileNameEdit()->isReadOnly());
        EXPECT_EQ(edit.descriptionEdit()->maxLength(), 250);
        edit.nameEdit()->setText("Corner shop");
        edit.reject();
    });
    // A double click edits.
    QListWidget* list = load->databaseList();
    // Emitting the signal reaches the same slot a real double click does, without any mouse
    // coordinates.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(texts(list), (QStringList{"data.dbf", "Shop"}));

    whenShown<TEditDbDlg>([](TEditDbDlg& edit) {
        edit.nameEdit()->setText("Corner shop");
        edit.okButton()->click();
    });
    load->editButton()->click();
    EXPECT_EQ(texts(list), (QStringList{"data.dbf", "Corner shop"}));
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(LoadDatabaseDialogTest, DeletingNeedsTheTypedWordAndThePassword) {
    struct Case {
        const char* typed;
        bool deleted;
    };
    // "ye" is not the confirming word, so nothing is deleted and no password is asked. "yes" leads
    // to one security check and then the delete. Each pass opens a new dialog over the same
    // fixture, so data_1.dbf still exists for the second pass.
    for (const Case c : {Case{"ye", false}, Case{"yes", true}}) {
        const auto load = dialog({true, true});
        load->databaseList()->setCurrentRow(1);
        // The counter grows across passes, so each pass measures only its own checks.
        const int checksBefore = m_securityChecks;
        whenShown<TDeleteDlg1>([c](TDeleteDlg1& confirm) {
            EXPECT_EQ(confirm.windowTitle(), "Confirm");
            QTest::keyClicks(confirm.entry(), c.typed);
            QTest::keyClick(confirm.entry(), Qt::Key_Return);
        });
        load->deleteButton()->click();
        EXPECT_EQ(dbase::tableExists(data(), "data_1.dbf"), !c.deleted) << c.typed;
        EXPECT_EQ(m_securityChecks - checksBefore, c.deleted ? 1 : 0) << c.typed;
        EXPECT_EQ(texts(load->databaseList()),
                  c.deleted ? QStringList{"data.dbf"} : (QStringList{"data.dbf", "Shop"}));
    }
    // Only the pass that deleted the table shows a message.
    EXPECT_EQ(m_messages.texts(), QStringList{"Table Deleted."});
}

// Rejecting the dialog leaves no chosen database even though a row was selected.
TEST_F(LoadDatabaseDialogTest, CancelChoosesNothing) {
    const auto load = dialog({true, true});
    load->databaseList()->setCurrentRow(1);
    load->cancelButton()->click();
    EXPECT_EQ(load->result(), QDialog::Rejected);
    EXPECT_FALSE(load->chosen());
}
