// The record card under damage and failure: records with fields the table cannot read, stores
// that fail, values that cannot be stored. Nothing may be overwritten silently, nothing may
// stop the program.
#include "DamagedTable.h"
#include "FormatedButton.h"
#include "HeaderBar.h"
#include "LetterTabs.h"
#include "Options.h"
#include "PictureEditor.h"
#include "RecordCard.h"
#include "RecordStore.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "StandardEditors.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_Lookup.h"
#include "dbase/Cursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Table columns of the fields these tests read and write.
constexpr int kName = 2, kProducer = 3, kDate = 8, kWarranty = 9, kQuantity = 11, kCost = 12,
              kTotalCost = 13, kStatus = 16, kNotes = 22, kPicture = 23;

// One record as addItems writes it; the total cost is not a member but is derived on writing as
// quantity times cost, so kBellows stores 3 × 7 = 21.
struct Item {
    long number;
    std::string name, producer, date, warranty;
    double quantity, cost;
    std::string status, notes;
};

// Appended in this order into an emptied table, these become records 1, 2 and 3, the numbers the
// tests pass to recordBytes and fieldBytes.
const Item kAnvil{1, "Anvil", "Acme", "20240101", "1 year", 2, 5, "New", "anvil notes"};
const Item kBellows{2, "Bellows", "Smith", "20230202", "2 years", 3, 7, "Used", "bellows notes"};
const Item kChisel{3, "Chisel", "Acme", "20220303", "none", 1, 4, "New", "chisel notes"};

// Messages are compared for exact equality, so this wording and its "\r" breaks must match the
// card's text character for character.
QString corruptMemo(const QString& title) {
    return "Corrupt Memo Field!!! You should delete record: " + title +
           "\rYou may have to use Advanced/Maintenance/Repair Data File function.";
}

// The caption is the field's label on the card ("Purchase Date" for kDate), not the column's name
// in the table.
QString damagedField(const QString& title, const QString& caption) {
    return "Damaged Field!!! The record: " + title + "\rholds a value that cannot be read in \"" +
           caption +
           "\".\rThe field is shown empty; what the record holds there is kept unless you type a "
           "new value.\rYou may have to use Advanced/Maintenance/Repair Data File function.";
}

class CardFailure : public WindowFixture {
protected:
    // Every test starts from the tables a first start creates, with nothing in them that an
    // earlier test left.
    CardFailure() { createTables(); }

    // The tables as the program makes them at its first start, then emptied of messages.
    void createTables() {
        // Clearing the directory makes TForm3 create the tables anew instead of opening what a
        // previous case wrote; the looping tests call createTables again for each case.
        for (const auto& entry : fs::directory_iterator(dataDirectory()))
            fs::remove_all(entry.path());
        TForm3 first;
        first.show();
        // Whatever the first start reported is counted here, so newMessages skips it.
        m_messagesBefore = static_cast<int>(m_messages.shown().size());
    }

    void addItems(const std::vector<Item>& items) {
        // Writes straight into data.dbf through the cursor rather than through the card, so the
        // tests know each stored byte before the window reads it.
        dbase::Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        for (const Item& item : items) {
            cursor.append();
            cursor.setNumber(0, static_cast<double>(item.number));
            cursor.setText(kName, item.name);
            cursor.setText(kProducer, item.producer);
            cursor.setDate(kDate, item.date);
            cursor.setText(kWarranty, item.warranty);
            cursor.setNumber(kQuantity, item.quantity);
            cursor.setNumber(kCost, item.cost);
            cursor.setNumber(kTotalCost, item.quantity * item.cost);
            cursor.setNumber(kTotalCost + 1, 0); // value and total value, as the card stores them
            cursor.setNumber(kTotalCost + 2, 0);
            cursor.setText(kStatus, item.status);
            cursor.setText(kNotes, item.notes);
            cursor.post();
        }
        // The bytes must reach the file before recordBytes reads it directly, which happens
        // without a cursor.
        cursor.flush();
    }

    std::unique_ptr<TForm3> openWindow() {
        auto window = std::make_unique<TForm3>();
        window->show();
        // Lets the work queued by showing the window run before the test looks at the card.
        QApplication::processEvents();
        return window;
    }

    std::string recordBytes(int record) {
        // Record numbers count from 1, so recordBytes(1) is kAnvil's record in every test here.
        return damage::recordBytes(dataDirectory() / "data.dbf", record);
    }
    // Cuts one field out of the raw record using the column's offset and width from the table
    // definition, so a comparison includes the padding: a total of 4 reads back as "
    // 4.00", 15 bytes.
    std::string fieldBytes(int record, int column) {
        dbase::Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        const dbase::ColumnDef def = cursor.columns().at(static_cast<std::size_t>(column));
        return recordBytes(record).substr(static_cast<std::size_t>(def.offset),
                                          static_cast<std::size_t>(def.width));
    }
    // Only the messages shown since the last count made by the constructor or forgetMessages.
    QStringList newMessages() const { return m_messages.texts().mid(m_messagesBefore); }
    // Called after a case has checked its messages, so the next case sees only its own.
    void forgetMessages() { m_messagesBefore = static_cast<int>(m_messages.shown().size()); }

    static QWidget* editor(TForm3& window, int column) {
        // Field index is column minus 2: kName (column 2) is field 0 and kNotes (22) is field 20.
        return window.fields().field(column - 2).editor;
    }
    // Reads by editor kind: a lookup gives its current text, a memo its plain text, and any other
    // editor is read as a line edit.
    static QString text(TForm3& window, int column) {
        QWidget* widget = editor(window, column);
        if (auto* lookup = qobject_cast<TLookup*>(widget))
            return lookup->currentText();
        if (auto* memo = qobject_cast<TMemo*>(widget))
            return memo->toPlainText();
        return static_cast<QLineEdit*>(widget)->text();
    }
    // Writes by the same three editor kinds as text() reads them.
    static void setText(TForm3& window, int column, const QString& value) {
        QWidget* widget = editor(window, column);
        if (auto* lookup = qobject_cast<TLookup*>(widget))
            lookup->setEditText(value);
        else if (auto* memo = qobject_cast<TMemo*>(widget))
            memo->setPlainText(value);
        else
            static_cast<QLineEdit*>(widget)->setText(value);
    }

    // Records every message the program shows and supplies scripted answers set by answerNext.
    ScriptedMessages m_messages;
    int m_messagesBefore = 0;
};

} // namespace

// Each case damages one field of record 2 (Bellows) and checks that the card shows only Bellows'
// own values, stores only what the user changed, and leaves records 1 and 3 untouched.
TEST_F(CardFailure, ADamagedFieldNeitherShowsNorStoresAnotherRecordsValues) {
    struct Case {
        const char* what;
        int column;
        std::string bytes;
        QString message;
    };
    // The date holds a non-digit and the ten-character number holds a '#', so neither can be read;
    // memo and picture get damage::kLostBlock.
    const Case cases[] = {
        {"date", kDate, "2023X202", damagedField("Bellows", "Purchase Date")},
        {"number", kQuantity, "       3#5", damagedField("Bellows", "Quantity")},
        {"memo", kNotes, damage::kLostBlock, corruptMemo("Bellows")},
        {"picture", kPicture, damage::kLostBlock, corruptMemo("Bellows")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh tables for each case, so damage from the previous case is not carried over.
        createTables();
        addItems({kAnvil, kBellows, kChisel});
        damage::overwriteField(dataDirectory(), "data.dbf", 2, c.column, c.bytes);
        // Taken before the window opens, so anything the window writes later shows up as a
        // difference.
        const std::string anvil = recordBytes(1);
        const std::string bellows = recordBytes(2);
        const std::string chisel = recordBytes(3);
        const std::string bellowsTotal = fieldBytes(2, kTotalCost);
        auto window = openWindow();
        RecordCard& card = *window->card();

        // The card opens on record 1; Next brings the damaged Bellows, which must be reported
        // exactly once.
        card.Next();
        EXPECT_EQ(newMessages(), QStringList{c.message});
        // damagedFields lists field indexes, which is why the column is reduced by 2.
        EXPECT_EQ(card.damagedFields(), QList<int>{c.column - 2});
        // The damaged field's caption is marked by a style sheet, which is cleared again once a
        // sound record is shown.
        EXPECT_FALSE(window->fields().field(c.column - 2).label->styleSheet().isEmpty());
        // Every editor shows this record's value, or nothing where the value is damaged.
        EXPECT_EQ(text(*window, kName), "Bellows");
        EXPECT_EQ(text(*window, kWarranty), "2 years");
        EXPECT_EQ(text(*window, kStatus), "Used");
        EXPECT_EQ(text(*window, kNotes), c.column == kNotes ? "" : "bellows notes");
        // A damaged date leaves the date editor showing only its empty mask.
        EXPECT_EQ(text(*window, kDate), c.column == kDate ? "__/__/____" : "02/02/2023");

        // Only looked at: the record stays as it was, damaged bytes and all.
        card.Next();
        EXPECT_EQ(recordBytes(2), bellows);
        EXPECT_EQ(text(*window, kName), "Chisel");
        EXPECT_TRUE(card.damagedFields().isEmpty());
        EXPECT_TRUE(window->fields().field(c.column - 2).label->styleSheet().isEmpty());

        // Changed: what the user changed is stored, the damaged value is kept as it lies.
        card.Previous();
        setText(*window, kWarranty, "3 years");
        card.Previous();
        EXPECT_EQ(text(*window, kName), "Anvil");
        EXPECT_EQ(fieldBytes(2, kWarranty).substr(0, 7), "3 years");
        EXPECT_EQ(fieldBytes(2, c.column), c.bytes);
        // The total over a damaged quantity is no value of this record either.
        EXPECT_EQ(fieldBytes(2, kTotalCost), bellowsTotal);
        // The window is destroyed first so that anything written on closing is also compared.
        window.reset();
        EXPECT_EQ(recordBytes(1), anvil);
        EXPECT_EQ(recordBytes(3), chisel);
        forgetMessages();
    }
}

// Three records, each with a different damaged field, must not keep the window from opening, and
// readable values must still show in the card and the list.
TEST_F(CardFailure, DamagedRecordsOnTheFirstPageLetTheWindowStartAndShowWhatCanBeRead) {
    {
        // A date column in the list, as the user chose it in an earlier run.
        auto window = openWindow();
        // The window closes at the end of this block, so the next window starts with the date
        // column already in the list.
        window->header()->InsertField(kDate - 2);
    }
    addItems({kAnvil, kBellows, kChisel});
    // Record 1's column 0, the record number, is made unreadable.
    damage::overwriteField(dataDirectory(), "data.dbf", 1, 0, "       1#1");
    damage::overwriteField(dataDirectory(), "data.dbf", 2, kDate, "2023X202");
    damage::overwriteField(dataDirectory(), "data.dbf", 3, kNotes, damage::kLostBlock);

    auto window = openWindow();
    ASSERT_NE(window->card(), nullptr);
    EXPECT_EQ(text(*window, kName), "Anvil");
    EXPECT_EQ(window->selectedRow(), 0); // the card's record, though its number is unreadable
    const QList<TFormatedButton*>& rows = window->recordRows();
    EXPECT_EQ(rows.at(0)->texts().value(0), "Anvil");
    // The marker carries a leading space and is matched exactly.
    EXPECT_TRUE(rows.at(1)->texts().contains(" <Damaged>"))
        << rows.at(1)->texts().join("|").toStdString();
    EXPECT_EQ(rows.at(2)->texts().value(0), "Chisel");
    // Record 3's damaged memo was not reported while the window started; the report comes only
    // when Quick View reads it below.
    EXPECT_TRUE(newMessages().isEmpty());

    // Quick View: a damaged date shows as such; a damaged memo is reported and left empty.
    EXPECT_EQ(window->rowFieldValues(1).value(kDate - 2), "<Damaged>");
    const QStringList chisel = window->rowFieldValues(2);
    EXPECT_EQ(chisel.value(0), "Chisel");
    EXPECT_EQ(chisel.value(kNotes - 2), "");
    // Unlike corruptMemo, this wording puts the "\r" before the title.
    ASSERT_EQ(newMessages(),
              QStringList{"Corrupt Memo Field!!! You should delete record: \rChisel"});
    EXPECT_EQ(m_messages.shown().last().helpTopic, 2);
    forgetMessages();

    // View Copy Buffer, after the buffer's memo was damaged on disk.
    window->B_RCopyClick();
    ASSERT_TRUE(window->copyBufferHasRecord());
    damage::overwriteField(dataDirectory(), "copy.dbf", 1, kNotes, damage::kLostBlock);
    const QStringList buffer = window->copyBufferFieldValues();
    EXPECT_EQ(buffer.value(0), "Anvil");
    EXPECT_EQ(buffer.value(kNotes - 2), "");
    EXPECT_EQ(newMessages(),
              QStringList{"Corrupt Memo Field!!! You should delete record: \rAnvil"});
}

TEST_F(CardFailure, ATemplateWithADamagedMemoStartsARecordInAnEmptyTable) {
    {
        dbase::Cursor copy(dataDirectory(), "copy.dbf");
        copy.open();
        copy.append();
        copy.setText(kName, "Tools");
        copy.setText(kNotes, "tool notes");
        copy.post();
    }
    damage::overwriteField(dataDirectory(), "copy.dbf", 2, kNotes, damage::kLostBlock);
    // The line "Tools" in records.tml names the template that setNewRecordTemplate selects below.
    ASSERT_TRUE(writeWholeFile(directories().settingsDirectory + "/records.tml", "Tools\r\n"));

    auto window = openWindow();
    // The table is empty, so the card starts on a new record.
    ASSERT_TRUE(window->card()->isNewRecord());
    window->recordOperations()->setNewRecordTemplate("Tools");
    // Starting a record from the template reports the damaged memo but still takes the template's
    // name.
    window->B_NewClick();
    EXPECT_EQ(newMessages(), QStringList{corruptMemo("Tools")});
    EXPECT_EQ(text(*window, kName), "Tools");
    EXPECT_EQ(text(*window, kNotes), "");
}

TEST_F(CardFailure, AnAmountTooLargeForItsColumnIsNamedAndTheCardStays) {
    struct Case {
        const char* quantity;
        const char* cost;
        QString message;
    };
    // First case: 1,000,000 × 10,000,000 gives a total of 10,000,000,000,000.00, above the Total
    // Cost maximum of 999,999,999,999.99. Second case: the quantity itself, 12,345,678,901, is
    // above 9,999,999,999.
    const Case cases[] = {
        {"1000000", "10000000",
         "The amount 10,000,000,000,000.00 does not fit the field \"Total Cost\"!\rIt holds "
         "amounts from -99,999,999,999.99 to 999,999,999,999.99."},
        {"12345678901", "1",
         "The amount 12,345,678,901 does not fit the field \"Quantity\"!\rIt holds amounts from "
         "-999,999,999 to 9,999,999,999."},
    };
    addItems({kAnvil, kBellows});
    const std::string anvil = recordBytes(1);
    auto window = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        setText(*window, kQuantity, c.quantity);
        setText(*window, kCost, c.cost);
        // Leaving is refused: the card stays on record 1 and record 1's stored bytes are
        // unchanged.
        window->card()->Next();
        EXPECT_EQ(newMessages(), QStringList{c.message});
        EXPECT_EQ(window->card()->cardPosition(), 1);
        // The editor shows digit grouping, so commas are removed before comparing.
        EXPECT_EQ(text(*window, kQuantity).remove(','), c.quantity);
        EXPECT_EQ(recordBytes(1), anvil);
        forgetMessages();
    }
    // Cost still holds "1" from the last case, so the total becomes 4 × 1 and is stored as "
    // 4.00".
    setText(*window, kQuantity, "4");
    window->card()->Next();
    EXPECT_TRUE(newMessages().isEmpty());
    EXPECT_EQ(text(*window, kName), "Bellows");
    EXPECT_EQ(fieldBytes(1, kTotalCost), "           4.00");
}

namespace {

// Files may not grow past their present size for as long as it lives, as on a full disk.
class FullDisk {
public:
    // Lowers the process's file-size limit to the given file's present size, so any write in this
    // process that would take a file past that size fails. Ignoring SIGXFSZ makes such a write
    // fail instead of ending the process; the destructor restores both the limit and the handler,
    // so the limit holds only within the scope.
    explicit FullDisk(const fs::path& file) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = m_before;
        full.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

TEST_F(CardFailure, AStoreThatKeepsFailingAsksAndUndoShowsTheStoredRecord) {
    addItems({kAnvil, kBellows});
    const std::string anvil = recordBytes(1);
    auto window = openWindow();
    RecordCard& card = *window->card();
    // A 5000-character memo has to grow data.dbt, which FullDisk forbids, so storing the record
    // fails.
    const QString longNotes(5000, 'n');
    const QString question = "Could not Update the record!\rDo you want to continue anyway?\r(If "
                             "you answer Yes changes to the current record will be discarded.)";

    // No: the card stays on the record with the changes; Undo reads the record again.
    setText(*window, kName, "Changed");
    setText(*window, kNotes, longNotes);
    {
        const FullDisk full(dataDirectory() / "data.dbt");
        // The answer is scripted before Next because Next asks the question while storing.
        m_messages.answerNext(platform::MessageAnswer::No);
        card.Next();
    }
    EXPECT_EQ(newMessages(), QStringList{question});
    EXPECT_EQ(card.cardPosition(), 1);
    EXPECT_EQ(text(*window, kName), "Changed");
    EXPECT_EQ(recordBytes(1), anvil);
    // Undo reads the stored record again, bringing back the values from before the failed store.
    window->B_RUndoClick();
    EXPECT_EQ(text(*window, kName), "Anvil");
    EXPECT_EQ(text(*window, kNotes), "anvil notes");
    EXPECT_EQ(card.statusText(), "Read/Write Access");
    forgetMessages();

    // Yes: the changes are discarded and the card moves on.
    setText(*window, kNotes, longNotes);
    {
        const FullDisk full(dataDirectory() / "data.dbt");
        m_messages.answerNext(platform::MessageAnswer::Yes);
        card.Next();
    }
    EXPECT_EQ(newMessages(), QStringList{question});
    EXPECT_EQ(text(*window, kName), "Bellows");
    card.Previous();
    EXPECT_EQ(text(*window, kNotes), "anvil notes");
    EXPECT_EQ(recordBytes(1), anvil);
}

TEST_F(CardFailure, ADateThatIsNoDateIsRefusedAndTheCardStaysOnIt) {
    addItems({kAnvil, kBellows});
    const std::string anvil = recordBytes(1);
    auto window = openWindow();
    window->activateWindow();
    // Key clicks reach the date editor only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* date = static_cast<TDateEdit*>(editor(*window, kDate));
    date->setFocus();
    // Home goes to the start of the mask; eight digits fill dd/mm/yyyy and give day 82, which is
    // no date.
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, "82082026");
    ASSERT_EQ(date->text(), "82/08/2026");

    // Alt+PgDn leaves the record without leaving the field.
    QTest::keyClick(date, Qt::Key_PageDown, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(newMessages(), QStringList{"Invalid Date!"});
    EXPECT_EQ(text(*window, kName), "Anvil");
    EXPECT_EQ(date->text(), "82/08/2026");
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(recordBytes(1), anvil);

    // Typing "08" over the day gives 08/08/2026, stored as yyyymmdd "20260808".
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, "08");
    window->card()->Next();
    EXPECT_EQ(text(*window, kName), "Bellows");
    EXPECT_EQ(fieldBytes(1, kDate), "20260808");
    // Messages were not forgotten, so this is still the one earlier message: storing a valid date
    // adds none.
    EXPECT_EQ(newMessages(), QStringList{"Invalid Date!"});
}

TEST_F(CardFailure, OnlyAValueTheUserTypedJoinsItsLookupList) {
    // Reads column 0 of each record of list1.dbf in table order.
    const auto listValues = [this] {
        dbase::Cursor list(dataDirectory(), "list1.dbf");
        list.open();
        QStringList values;
        for (list.first(); list.hasRecord(); list.next())
            values << QString::fromStdString(list.text(0));
        return values;
    };
    {
        // The list starts with "Acme" only.
        dbase::Cursor list(dataDirectory(), "list1.dbf");
        list.open();
        list.append();
        list.setText(0, "Acme");
        list.post();
    }
    // "Smith" was deleted from the list by the user; Bellows still holds it.
    addItems({kAnvil, kBellows, kChisel});
    {
        auto window = openWindow();
        // Visits Bellows and Chisel and comes back without editing, so Bellows' "Smith" must not
        // be added to the list.
        window->card()->Next();
        window->card()->Next();
        window->card()->Previous();
        window->close();
    }
    EXPECT_EQ(listValues(), QStringList{"Acme"});

    auto window = openWindow();
    // A producer the user typed is added to the list when the card is stored.
    setText(*window, kProducer, "Newco");
    window->card()->Next();
    EXPECT_EQ(listValues(), (QStringList{"Acme", "Newco"}));
    EXPECT_EQ(fieldBytes(1, kProducer).substr(0, 5), "Newco");
}

TEST_F(CardFailure, SynchronizeFollowsTheRecordToTheLetterItWasStoredUnder) {
    addItems({kAnvil, kBellows, kChisel});
    auto window = openWindow();
    // Sorting by item name puts the letter tabs in force, so storing can move the record to
    // another letter.
    window->ChooseSortOrder({kName, 0, 0, 0}); // by item name, letter tabs in force
    ASSERT_TRUE(window->letterTabs()->inForce());
    ASSERT_EQ(text(*window, kName), "Anvil");
    // Renaming Anvil to Zebra means Synchronize stores the record and turns to tab Z, where Zebra
    // is the first row.
    setText(*window, kName, "Zebra");
    window->B_RSynchroClick();
    EXPECT_FALSE(window->card()->isNewRecord());
    EXPECT_EQ(text(*window, kName), "Zebra");
    EXPECT_EQ(window->letterTabs()->currentLetter(), 'Z');
    EXPECT_EQ(window->selectedRow(), 0);
    EXPECT_EQ(window->recordRows().at(0)->texts().value(0), "Zebra");
    EXPECT_EQ(fieldBytes(1, kName).substr(0, 5), "Zebra");
}

TEST_F(CardFailure, ReadOnlyModeOffersNoNewRecord) {
    const auto newButton = [](TForm3& window) {
        return window.findChild<QAbstractButton*>("B_New");
    };
    {
        auto window = openWindow();
        ASSERT_NE(newButton(*window), nullptr);
        EXPECT_TRUE(newButton(*window)->isEnabled());
    }
    // Read-only mode: a user of access mode 2 in the shared data directory.
    struct ReadOnlyUser {
        // Sets the shared login state to access mode 2; the destructor restores the default state,
        // so later tests are not left read-only.
        ReadOnlyUser() { loginState().accessMode = 2; }
        ~ReadOnlyUser() { loginState() = LoginState(); }
    } readOnlyUser;
    auto window = openWindow();
    ASSERT_TRUE(window->readOnlyMode());
    EXPECT_FALSE(newButton(*window)->isEnabled());
}

TEST_F(CardFailure, TheEndOfTheSessionStoresTheCardOrAsksTheSessionToStay) {
    addItems({kAnvil, kBellows});
    auto window = openWindow();
    setText(*window, kWarranty, "5 years");
    // Ending the session stores the card's change and lets the session end.
    EXPECT_TRUE(window->QueryEndSession());
    EXPECT_EQ(fieldBytes(1, kWarranty).substr(0, 7), "5 years");

    // A card that cannot be stored keeps the session from ending, and the card as it was.
    setText(*window, kQuantity, "12345678901");
    // A quantity too large for its column cannot be stored, so ending is refused with one message
    // and the typed value stays in the editor.
    EXPECT_FALSE(window->QueryEndSession());
    EXPECT_EQ(newMessages().size(), 1);
    EXPECT_EQ(text(*window, kQuantity).remove(','), "12345678901");
}

TEST_F(CardFailure, ADamagedMemoOrPictureTheUserReplacesIsReportedAndTheRestIsStored) {
    for (const int column : {kNotes, kPicture}) {
        SCOPED_TRACE(column);
        createTables();
        addItems({kAnvil, kBellows});
        // Record 2 (Bellows) loses its memo or picture block before the window opens.
        damage::overwriteField(dataDirectory(), "data.dbf", 2, column, damage::kLostBlock);
        auto window = openWindow();
        window->card()->Next();
        forgetMessages();

        if (column == kNotes) {
            setText(*window, kNotes, "new notes");
        } else {
            // The picture reaches the editor through the clipboard, from which pastePicture takes
            // it.
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(image);
            static_cast<media::PictureEditor*>(editor(*window, kPicture))->pastePicture();
        }
        setText(*window, kWarranty, "3 years");
        window->card()->Previous();
        // Replacing the damaged value does not hide the damage: it is reported when the card is
        // left, the warranty is stored, and the damaged bytes stay as they lie.
        EXPECT_EQ(newMessages(), QStringList{corruptMemo("Bellows")});
        EXPECT_EQ(text(*window, kName), "Anvil");
        EXPECT_EQ(fieldBytes(2, kWarranty).substr(0, 7), "3 years");
        EXPECT_EQ(fieldBytes(2, column), damage::kLostBlock);
        forgetMessages();
    }
}
