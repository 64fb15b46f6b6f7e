// "Load Database" from the main window: databases made, switched between and deleted, with
// the caption, the records, read-only mode and the next start following the open database.
#include "DeleteConfirmDialog.h"
#include "FormatedButton.h"
#include "OptionsFiles.h"
#include "ScriptedMessages.h"
#include "SortBar.h"
#include "TemplateLayout.h"
#include "Unit3.h"
#include "WhenShown.h"
#include "WindowFilters.h"
#include "WindowFixture.h"
#include "_DbEdDlg.h"
#include "_LoadDlg.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Returns the row of the first list entry whose text equals `caption` exactly, or -1 when none
// does. The deletion checks rely on that -1.
int rowOf(TLoadDbDlg& load, const QString& caption) {
    const auto found = load.databaseList()->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? -1 : load.databaseList()->row(found.first());
}

// Every test starts with data.dbf copied into the data directory and a main window open. m_window
// is declared after m_messages, so the window is destroyed while the scripted messages still
// exist.
class DatabaseSwitchTest : public WindowFixture {
protected:
    DatabaseSwitchTest() {
        dbase::copyTable(m_root / "program", "data.dbf", dataDirectory(), "data.dbf");
        openWindow();
    }
    // loginState() is shared, so the read-only test's user is cleared here and does not reach the
    // next test.
    ~DatabaseSwitchTest() override { loginState() = LoginState(); }

    // A fixed size, and events processed before returning, so the first records are shown before
    // any check.
    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(760, 480);
        m_window->show();
        QApplication::processEvents();
    }

    // Ends the run as the program does and starts again from what it kept.
    void restart() {
        // The window goes first, so whatever it keeps on closing is in the settings that are
        // loaded next. The loaded last database directory then decides what the new window opens.
        m_window.reset();
        GeneralOptions options;
        LoadGeneralOptions(directories().settingsDirectory, options);
        generalOptions() = options;
        directories().databaseDirectory = options.databaseDirectory;
        openWindow();
    }

    // Runs "Load Database" with `user` working in it.
    void loadDatabase(std::function<void(TLoadDbDlg&)> user) {
        // The handler is registered before the click because B_LoadClick() returns only after the
        // dialog closes.
        whenShown<TLoadDbDlg>(std::move(user));
        m_window->B_LoadClick();
        QApplication::processEvents();
    }

    // Databases made this way get data_1.dbf, data_2.dbf and so on in order: Tools, Books and
    // Music below become data_1, data_2 and data_3.
    static void create(TLoadDbDlg& load, const QString& name) {
        whenShown<TEditDbDlg>([name](TEditDbDlg& edit) {
            QTest::keyClicks(edit.nameEdit(), name);
            edit.okButton()->click();
        });
        load.newButton()->click();
    }

    static void choose(TLoadDbDlg& load, const QString& caption) {
        const int row = rowOf(load, caption);
        // An ASSERT in a void helper returns from this helper only, so the failure is recorded but
        // the dialog stays open for the caller to close.
        ASSERT_GE(row, 0) << caption.toStdString();
        load.databaseList()->setCurrentRow(row);
        load.loadButton()->click();
    }

    // Writes straight to the table, numbering from 101 in column 0 with the name in the first user
    // column. {"Hammer", "Saw"} gets 101 and 102, and each call starts again at 101.
    static void addItems(const fs::path& directory, const std::string& table,
                         std::initializer_list<const char*> names) {
        dbase::Cursor records(directory, table);
        records.open();
        long number = 100;
        for (const char* name : names) {
            records.append();
            records.setNumber(0, static_cast<double>(++number));
            records.setText(store::kFirstUserColumn, name);
            records.post();
        }
    }

    // Returns the status text in column 1 of the first record with that name, or "missing", which
    // no status equals.
    static std::string statusOf(const fs::path& directory, const std::string& table,
                                const char* name) {
        dbase::Cursor records(directory, table);
        records.open();
        for (records.first(); !records.atEnd(); records.next())
            if (records.text(store::kFirstUserColumn) == name)
                return records.text(1);
        return "missing";
    }

    // Reads the first card field's editor as a QLineEdit, which is where the card shows the
    // record's name.
    QString cardName() const {
        return static_cast<QLineEdit*>(m_window->fields().field(0).editor)->text();
    }
    QString caption(const char* name) const {
        return QString("Norvantis Larkspan - Database: ") + name;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
};

} // namespace

TEST_F(DatabaseSwitchTest, DatabasesAreMadeSwitchedDeletedAndTheLastOneOpensAtTheNextStart) {
    EXPECT_EQ(m_window->windowTitle(), caption("data.dbf"));
    loadDatabase([this](TLoadDbDlg& load) {
        for (const char* name : {"Tools", "Books", "Music"})
            create(load, name);
        // Records go into data_1 and data_2 while the dialog is still open, after both tables
        // exist and before either is loaded.
        addItems(dataDirectory(), "data_1.dbf", {"Hammer", "Saw"});
        addItems(dataDirectory(), "data_2.dbf", {"Atlas"});
        choose(load, "Tools");
    });
    EXPECT_EQ(m_window->windowTitle(), caption("Tools"));
    EXPECT_EQ(generalOptions().lastDatabaseFileName, "data_1.dbf");
    EXPECT_EQ(m_window->recordRows().at(0)->texts().value(0), "Hammer");
    EXPECT_EQ(cardName(), "Hammer");

    loadDatabase([](TLoadDbDlg& load) { choose(load, "Books"); });
    EXPECT_EQ(m_window->windowTitle(), caption("Books"));
    EXPECT_EQ(cardName(), "Atlas");
    // Books holds only Atlas, so an empty second row shows that none of Tools's records are left
    // on screen.
    EXPECT_TRUE(m_window->recordRows().at(1)->texts().value(0).isEmpty());

    // A database that is not open can go.
    loadDatabase([](TLoadDbDlg& load) {
        // Books is open, so Music may be deleted. The confirmation wants YES typed.
        load.databaseList()->setCurrentRow(rowOf(load, "Music"));
        whenShown<TDeleteDlg1>([](TDeleteDlg1& confirm) {
            QTest::keyClicks(confirm.entry(), "YES");
            confirm.accept();
        });
        load.deleteButton()->click();
        // Cancel loads nothing, so the caption staying on Books shows that deleting did not switch
        // databases.
        load.cancelButton()->click();
    });
    EXPECT_EQ(m_messages.texts().last(), "Table Deleted.");
    EXPECT_FALSE(dbase::tableExists(dataDirectory(), "data_3.dbf"));
    EXPECT_EQ(m_window->windowTitle(), caption("Books"));

    restart();
    EXPECT_EQ(m_window->windowTitle(), caption("Books"));
    EXPECT_EQ(cardName(), "Atlas");
    loadDatabase([](TLoadDbDlg& load) {
        // What is left is data.dbf, Tools and Books.
        EXPECT_EQ(load.databaseList()->count(), 3);
        EXPECT_EQ(rowOf(load, "Music"), -1);
        choose(load, "Tools");
    });
    EXPECT_EQ(m_window->windowTitle(), caption("Tools"));
    EXPECT_EQ(m_window->recordRows().at(1)->texts().value(0), "Saw");
    // The whole message list, restart included, holds only the one deletion notice.
    EXPECT_EQ(m_messages.texts(), QStringList{"Table Deleted."});
}

TEST_F(DatabaseSwitchTest, LoadingTheOpenDatabaseLeavesTheCardWhereItIs) {
    // The window is closed while the table is written directly, then reopened so the three records
    // are listed.
    m_window.reset();
    addItems(dataDirectory(), "data.dbf", {"Anvil", "Bolt", "Chisel"});
    openWindow();
    m_window->clickRow(2);
    ASSERT_EQ(cardName(), "Chisel");
    const int position = m_window->card()->cardPosition();
    loadDatabase([](TLoadDbDlg& load) {
        // Row 0 is the open database, so renaming it changes the caption at once.
        load.databaseList()->setCurrentRow(0);
        EXPECT_TRUE(load.editButton()->isEnabled());
        whenShown<TEditDbDlg>([](TEditDbDlg& edit) {
            edit.nameEdit()->setText("Workshop");
            edit.okButton()->click();
        });
        load.editButton()->click();
        load.loadButton()->click();
    });
    EXPECT_EQ(m_window->card()->cardPosition(), position);
    EXPECT_EQ(cardName(), "Chisel");
    // The new name shows at once.
    EXPECT_EQ(m_window->windowTitle(), caption("Workshop"));
}

TEST_F(DatabaseSwitchTest, AReadOnlyUserGetsReadOnlyModeOnlyOnPublicDatabases) {
    m_window.reset();
    addItems(dataDirectory(), "data.dbf", {"Shared ladder"});
    // The private directory is created before the window opens, since both the settings and the
    // database directory point there.
    const QString home = QString::fromStdString((m_root / "data0002").string());
    fs::create_directories(m_root / "data0002");
    LoginState& login = loginState();
    login.supervisor = false;
    login.userId = "bob";
    login.accessMode = 2;
    login.privateDirectory = home;
    directories().settingsDirectory = home;
    directories().databaseDirectory = home;
    openWindow();
    // Access mode 2 does not make the private database read-only.
    EXPECT_FALSE(m_window->readOnlyMode());

    loadDatabase([](TLoadDbDlg& load) {
        EXPECT_TRUE(load.privateButton()->isChecked());
        load.publicButton()->click();
        // New is off for public databases for this user.
        EXPECT_FALSE(load.newButton()->isEnabled());
        choose(load, "data.dbf");
    });
    EXPECT_EQ(m_window->windowTitle(), caption("data.dbf") + " [Read Only Mode]");
    EXPECT_TRUE(m_window->card()->readOnly());
    EXPECT_EQ(cardName(), "Shared ladder");

    loadDatabase([](TLoadDbDlg& load) {
        load.privateButton()->click();
        choose(load, "data.dbf");
    });
    EXPECT_EQ(m_window->windowTitle(), caption("data.dbf"));
    EXPECT_FALSE(m_window->card()->readOnly());
    // Going back to the private database leaves the database directory where the log-in put it.
    EXPECT_EQ(directories().databaseDirectory, home);
}

TEST_F(DatabaseSwitchTest, AnotherDatabaseOpensWithoutAFilterAndItsRecordsGetTheirStatusOnSave) {
    loadDatabase([](TLoadDbDlg& load) {
        create(load, "Tools");
        load.cancelButton()->click();
    });
    addItems(dataDirectory(), "data_1.dbf", {"Hammer", "Saw"});
    addItems(dataDirectory(), "data.dbf", {"Anvil"});
    // The applied flag and filter state 1 are set directly, so the sort bar shows a filter before
    // the switch.
    m_window->filters()->list().setFiltersApplied(true);
    m_window->ChooseFilterState(1);
    ASSERT_EQ(m_window->sortBar()->filterState(), 1);

    loadDatabase([](TLoadDbDlg& load) { choose(load, "Tools"); });
    EXPECT_EQ(m_window->sortBar()->filterState(), 0);
    EXPECT_EQ(m_window->recordRows().at(1)->texts().value(0), "Saw") << "every record shows";

    // An applied filter without conditions marks every record it stores.
    m_window->filters()->list().setFiltersApplied(true);
    m_window->clickRow(0);
    static_cast<QLineEdit*>(m_window->fields().field(0).editor)->setText("Claw hammer");
    // Clicking another row stores the edited first record. With filters applied and no conditions,
    // it gets status 2.
    m_window->clickRow(1);
    EXPECT_EQ(statusOf(dataDirectory(), "data_1.dbf", "Claw hammer"), "2");

    // Coming back to the first database, it too starts without a filter.
    loadDatabase([](TLoadDbDlg& load) { choose(load, "data.dbf"); });
    EXPECT_EQ(m_window->sortBar()->filterState(), 0);
    EXPECT_EQ(cardName(), "Anvil");
}
