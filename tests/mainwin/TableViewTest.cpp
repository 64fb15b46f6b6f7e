// The table view over a real database: the grid's model, the field editor and the window.
#include "RecordStore.h"
#include "RecordTableModel.h"
#include "ScriptedMessages.h"
#include "TemplateLayout.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "_Dbedit.h"
#include "_Fielded.h"
#include "_imgdb.h"
#include "dbase/Cursor.h"
#include "platform/Locale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using dbase::Cursor;

namespace {

// Record-table columns of the product layout.
constexpr int kName = 2;
// These are table columns of data.dbf. Columns 0 and 1 hold the record number and status that
// addRecords writes; modelColumn maps table columns to model columns.
constexpr int kDate = 8;
constexpr int kSmallPicture = 10;
constexpr int kQuantity = 11;
constexpr int kCost = 12;
constexpr int kTotalCost = 13;
constexpr int kNotes = 22;
// The 22 user columns run from kName (2) to 23, so kNotes + 1 is the last one, the second picture.
constexpr int kUserColumns = 22;

// The fields as the product's card describes them: a date, a picture, two amounts and their
// total, a memo and a second picture among text fields.
QList<TableField> productFields(TDateEdit::Format dateFormat = TDateEdit::MonthDayYear) {
    QList<TableField> fields;
    // Every user column gets a TableField, plain text unless the switch marks it as a date,
    // picture, amount, total or memo.
    for (int column = kName; column < kName + kUserColumns; ++column) {
        TableField field;
        switch (column) {
        case kDate:
            field.kind = FieldKind::Date;
            field.dateFormat = dateFormat;
            break;
        case kSmallPicture:
        case kNotes + 1:
            field.kind = FieldKind::Picture;
            break;
        case kQuantity:
        case kCost:
        case kCost + 2:
            field.kind = FieldKind::Amount;
            break;
        case kTotalCost:
        case kTotalCost + 2:
            field.kind = FieldKind::CalculatedAmount;
            // Each total multiplies the quantity by the amount just before the total: column 13
            // uses 11 and 12, and column 15 uses 11 and 14. The third operand slot holds -1, and
            // the formula names only @1 and @2. For example, quantity 4 and cost 1250.25 give
            // 5001.00.
            field.formula = "@1*@2";
            field.operandColumns = {kQuantity, column - 1, -1};
            break;
        case kNotes:
            field.kind = FieldKind::MultiLineText;
            break;
        default:
            break;
        }
        fields << field;
    }
    return fields;
}

int modelColumn(int tableColumn) {
    // Model columns start at store::kFirstUserColumn, the same value that openModel passes to the
    // model.
    return tableColumn - store::kFirstUserColumn;
}

class TableViewFixture : public WindowFixture {
protected:
    TableViewFixture() {
        // Fixed locale settings make separators and date order in the expected strings, such as
        // 1,250.50 and mm/dd/yyyy, the same on every machine. The destructor restores the system
        // locale.
        platform::setLocale(platform::LocaleSettings());
        // The field editor's remembered size and wrap choice live in this shared state. Resetting
        // it keeps one test's choices out of the next.
        fieldEditorState() = FieldEditorState();
        openStore(); // makes the tables
        // Messages shown while the tables are made are counted here and left out of messages().
        m_messagesAtStart = static_cast<int>(m_messages.shown().size());
    }
    ~TableViewFixture() override {
        // The model is built on a reference to the store, so it is destroyed first.
        m_model.reset();
        m_store.reset();
        platform::resetLocaleToSystem();
    }

    void openStore() {
        // The model is dropped before the store is replaced, for the same reason as in the
        // destructor.
        m_model.reset();
        m_store = std::make_unique<store::RecordStore>(m_root / "program");
        m_store->CreateCursors(dataDirectory(), "data.dbf");
        ASSERT_TRUE(m_store->OpenDatabase());
    }

    RecordTableModel& openModel(TDateEdit::Format dateFormat = TDateEdit::MonthDayYear) {
        m_model = std::make_unique<RecordTableModel>(*m_store, productFields(dateFormat),
                                                     store::kFirstUserColumn);
        return *m_model;
    }

    // Records with these names (and statuses, when given), numbered from 1 in this order.
    void addRecords(const QStringList& names, const std::string& statuses = {}) {
        // A separate Cursor writes straight into data.dbf, outside the store. Numbers continue
        // from m_lastNumber, so a second call carries on after the first. A status character is
        // written only while the statuses string lasts; later records get none.
        Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        for (int i = 0; i < names.size(); ++i) {
            cursor.append();
            cursor.setNumber(0, ++m_lastNumber);
            if (static_cast<std::size_t>(i) < statuses.size())
                cursor.setText(1, std::string(1, statuses[static_cast<std::size_t>(i)]));
            cursor.setText(kName, names[i].toStdString());
            cursor.post();
        }
        cursor.flush();
        // The flush puts the records on disk. SetCounter makes the store's counter equal to the
        // last number, so the next row the model posts takes m_lastNumber + 1.
        m_store->SetCounter("data.dbf", m_lastNumber);
    }

    // Each user column of each record as the table holds it, in record-number order.
    std::vector<std::vector<std::string>> tableContents() {
        Cursor cursor(dataDirectory(), "data.dbf");
        // Records are read in IDX0 order as raw bytes, so a before/after comparison catches any
        // change to any column.
        cursor.setActiveTag("IDX0");
        cursor.open();
        std::vector<std::vector<std::string>> records;
        for (cursor.first(); cursor.hasRecord(); cursor.next()) {
            std::vector<std::string> values;
            for (int column = 0; column < cursor.columnCount(); ++column)
                values.push_back(cursor.bytes(column));
            records.push_back(values);
        }
        return records;
    }

    std::string storedText(int recordNumber, int column) {
        Cursor cursor(dataDirectory(), "data.dbf");
        cursor.setActiveTag("IDX0");
        cursor.open();
        // The number field is read as a floating value and rounded before comparing. A missing
        // record returns "<no record>", which shows in the failure output instead of an empty
        // text.
        for (cursor.first(); cursor.hasRecord(); cursor.next())
            if (std::lround(cursor.number(0)) == recordNumber)
                return cursor.text(column);
        return "<no record>";
    }

    long counter() {
        Cursor master(dataDirectory(), "master.dbf");
        master.open();
        // The master table's counter is the last record number handed out.
        return std::lround(master.number(store::kMasterCounter));
    }

    QStringList names(const RecordTableModel& model) const {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.index(row, 0).data().toString();
        return shown;
    }

    void sortByName(bool descending, bool letterTabs) {
        // The option is inverted: 0 turns letter tabs on and 1 turns them off. The sort key is the
        // name column with the descending flag, and CountLetters refreshes the counts that
        // letterCount reads.
        m_store->setLetterTabsOption(letterTabs ? 0 : 1);
        m_store->sortOrder().order = {kName, static_cast<std::uint8_t>(descending ? 1 : 0), 0, 0};
        ASSERT_TRUE(m_store->ApplySortOrder());
        m_store->CountLetters();
    }

    // What was shown since the tables were made.
    QStringList messages() const { return m_messages.texts().mid(m_messagesAtStart); }

    ScriptedMessages m_messages;
    int m_messagesAtStart = 0;
    std::unique_ptr<store::RecordStore> m_store;
    std::unique_ptr<RecordTableModel> m_model;
    long m_lastNumber = 0;
};

} // namespace

TEST_F(TableViewFixture, ShowsEveryUserColumnUnderItsTableNameAndNoSystemColumn) {
    addRecords({"Anvil"});
    {
        Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        cursor.edit();
        cursor.setDate(kDate, "20240305");
        cursor.setNumber(kQuantity, 3);
        cursor.setNumber(kCost, 1250.5);
        cursor.setNumber(kTotalCost, 3751.5);
        cursor.setText(kNotes, "Bought at the fair\r\nsecond line");
        cursor.setBytes(kSmallPicture, "BM....");
        cursor.post();
    }
    RecordTableModel& model = openModel(TDateEdit::DayMonthYear);
    ASSERT_EQ(model.columnCount(), kUserColumns);
    EXPECT_EQ(model.tableColumn(0), store::kFirstUserColumn);
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles.first(), "ITEMNAME");
    EXPECT_EQ(titles.last(), "PICTURE");
    EXPECT_FALSE(titles.contains("RECNO"));
    EXPECT_FALSE(titles.contains("MARK"));

    const struct {
        int column;
        QString text;
    } cells[] = {
        {kName, "Anvil"},
        {kDate, "05/03/2024"},
        {kQuantity, "3"},
        {kCost, "1,250.50"},
        {kTotalCost, "3,751.50"},
        {kNotes, "Bought at the fair"},
        {kSmallPicture, "(Picture)"},
        {kNotes + 1, ""},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(model.index(0, modelColumn(cell.column)).data().toString(), cell.text)
            << "column " << cell.column;
    EXPECT_TRUE(model.flags(model.index(0, modelColumn(kName))) & Qt::ItemIsEditable);
    for (const int readOnlyColumn : {kTotalCost, kNotes, kSmallPicture})
        EXPECT_FALSE(model.flags(model.index(0, modelColumn(readOnlyColumn))) & Qt::ItemIsEditable)
            << "column " << readOnlyColumn;
}

TEST_F(TableViewFixture, ReadsOnlyAWindowOfRowsAroundTheRowsAskedFor) {
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many << QString("Item %1").arg(i, 4, 10, QChar('0'));
    addRecords(many);
    RecordTableModel& model = openModel();
    EXPECT_EQ(model.rowCount(), 3000);
    EXPECT_EQ(model.recordsRead(), 0u) << "opening reads no record";

    EXPECT_EQ(model.index(2999, 0).data().toString(), "Item 2999");
    EXPECT_LE(model.recordsRead(), static_cast<std::uint64_t>(RecordTableModel::kCachedRows));
    // Rows in any order, across the window's edges, each the record at its position.
    for (const int row : {0, 1, 255, 256, 1500, 1499, 2743, 63, 2998, 64})
        EXPECT_EQ(model.index(row, 0).data().toString(),
                  QString("Item %1").arg(row, 4, 10, QChar('0')))
            << "row " << row;
    EXPECT_LE(model.cachedRows(), RecordTableModel::kCachedRows);
    EXPECT_LT(model.recordsRead(), 3000u);
}

TEST_F(TableViewFixture, ShowsTheBrowseSetInItsSortOrderLetterAndFilter) {
    // The statuses "202002" give Apple, Bolt and Brush status 2 and the others 0; the marked
    // filter picks exactly those three. banana falls under B and sorts before Bolt, so both letter
    // grouping and sorting ignore case. With letter tabs off, the 'B' range keeps every letter.
    addRecords({"Apple", "banana", "Bolt", "cherry", "Axe", "Brush"}, "202002");
    const struct {
        const char* name;
        bool descending;
        bool letterTabs;
        store::FilterState filter;
        QStringList expected;
    } cases[] = {
        {"letter B", false, true, store::FilterState::Off, {"banana", "Bolt", "Brush"}},
        {"descending, all letters",
         true,
         false,
         store::FilterState::Off,
         {"cherry", "Brush", "Bolt", "banana", "Axe", "Apple"}},
        {"marked records", false, false, store::FilterState::Normal, {"Apple", "Bolt", "Brush"}},
        {"unmarked records of B", false, true, store::FilterState::Reversed, {"banana"}},
    };
    for (const auto& each : cases) {
        // The model is dropped before the store's filter and sort change, and it is reopened on
        // the new browse set.
        m_model.reset();
        m_store->setFilterState(each.filter);
        // filteredMode is kept in step with the filter state.
        m_store->sortOrder().filteredMode = each.filter != store::FilterState::Off;
        sortByName(each.descending, each.letterTabs);
        m_store->ApplyLetterRange(m_store->browse(), 'B');
        EXPECT_EQ(names(openModel()), each.expected) << each.name;
    }
}

TEST_F(TableViewFixture, StoresEditsAsTheCardDoesAndFollowsTheRecord) {
    addRecords({"Anvil", "Bolt", "Chisel"});
    sortByName(false, true);
    m_store->ApplyLetterRange(m_store->browse(), 'A');
    // Only Anvil falls under A, so model row 0 is record 1.
    ASSERT_EQ(m_store->letterCount('A'), 1u);
    RecordTableModel& model = openModel(TDateEdit::DayMonthYear);
    ASSERT_EQ(model.rowCount(), 1);

    // The grid takes text the way the card does. The date 31/12/2023 in day/month/year form is
    // stored as 20231231, the cost is accepted with its thousands separator, and a bare \n in the
    // memo is stored as \r\n. Storing the quantity and cost also rewrites the total: 4 × 1250.25 =
    // 5001.00, which the grid shows as 5,001.00.
    EXPECT_TRUE(model.setData(model.index(0, modelColumn(kDate)), "31/12/2023"));
    EXPECT_TRUE(model.setData(model.index(0, modelColumn(kQuantity)), "4"));
    EXPECT_TRUE(model.setData(model.index(0, modelColumn(kCost)), "1,250.25"));
    EXPECT_TRUE(model.storeText(0, modelColumn(kNotes), "one\ntwo"));
    EXPECT_EQ(storedText(1, kDate), "20231231");
    EXPECT_EQ(storedText(1, kTotalCost), "5001.00") << "the total follows its amounts";
    EXPECT_EQ(storedText(1, kNotes), "one\r\ntwo");
    EXPECT_EQ(model.index(0, modelColumn(kTotalCost)).data().toString(), "5,001.00");
    // An empty date is accepted.
    EXPECT_TRUE(model.setData(model.index(0, modelColumn(kDate)), ""));
    EXPECT_EQ(storedText(1, kDate), "") << "an empty date clears the field";

    // A new name moves the record to another letter: it leaves this letter's set.
    int storedAt = -1;
    QObject::connect(&model, &RecordTableModel::recordStored, [&](int row) { storedAt = row; });
    // Drill belongs under D, so the A set empties and the letter counts move from A to D.
    // recordStored reports the row the record was at, 0, and no message is shown.
    EXPECT_TRUE(model.setData(model.index(0, 0), "Drill"));
    EXPECT_EQ(storedText(1, kName), "Drill");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(m_store->letterCount('A'), 0u);
    EXPECT_EQ(m_store->letterCount('D'), 1u);
    EXPECT_EQ(storedAt, 0);
    EXPECT_EQ(messages(), QStringList());

    // The lock went with the store.
    Cursor station(dataDirectory(), "data.dbf");
    station.open();
    // Another cursor can put the record into edit only because the model released its lock after
    // each store.
    EXPECT_NO_THROW(station.edit());
}

TEST_F(TableViewFixture, RefusesAValueThatDoesNotFitAndWritesNothing) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    const auto before = tableContents();
    const struct {
        int column;
        QString text;
        QString message;
    } cases[] = {
        {kDate, "02/30/2024",
         "Invalid Date!\r\"02/30/2024\" is not a date. Type the date as "
         "mm/dd/yyyy or leave the field empty."},
        {kDate, "next week",
         "Invalid Date!\r\"next week\" is not a date. Type the date as "
         "mm/dd/yyyy or leave the field empty."},
        {kQuantity, "12a",
         "\"12a\" is not a number.\rThe field \"QUANTITY\" takes digits, a "
         "minus sign and the decimal separator \".\"."},
        {kCost, "1.2.3",
         "\"1.2.3\" is not a number.\rThe field \"COST\" takes digits, a minus "
         "sign and the decimal separator \".\"."},
        {kQuantity, "12345678901", "The amount 12345678901 does not fit the field \"QUANTITY\"."},
        {kName, QString(81, 'x'),
         "The text is too long for the field \"ITEMNAME\": it holds at "
         "most 80 characters, the text has 81."},
        {kTotalCost, "5", ""}, // a total is never typed into
    };
    // Each refused value shows at most one message, exactly the text given, where \r separates
    // lines. Examples: 02/30/2024 is not a date; 12345678901 has too many digits for QUANTITY; 81
    // characters exceed the 80 that ITEMNAME holds. A typed total is refused without a message.
    for (const auto& each : cases) {
        const int shownBefore = static_cast<int>(messages().size());
        EXPECT_FALSE(model.setData(model.index(0, modelColumn(each.column)), each.text))
            << each.text.toStdString();
        const QStringList shown = messages().mid(shownBefore);
        EXPECT_EQ(shown, each.message.isEmpty() ? QStringList() : QStringList{each.message});
    }
    // After all refusals the table is unchanged byte for byte.
    EXPECT_EQ(tableContents(), before);
    Cursor station(dataDirectory(), "data.dbf");
    station.open();
    EXPECT_NO_THROW(station.edit()) << "a refused value leaves the record unlocked";
}

TEST_F(TableViewFixture, ARecordAnotherStationHoldsCannotBeChanged) {
    addRecords({"Anvil", "Bolt"});
    Cursor station(dataDirectory(), "data.dbf");
    station.setActiveTag("IDX0");
    station.open();
    // The cursor holds record 1, Anvil, in edit, as another station would.
    station.edit(); // Anvil
    RecordTableModel& model = openModel();
    // Access is reported per row: the held row is RecordInUse, while row 1 stays ReadWrite.
    EXPECT_EQ(model.rowAccess(0), RecordTableModel::RowAccess::RecordInUse);
    EXPECT_EQ(RecordTableModel::accessText(model.rowAccess(0)), "Read Only Access - Record In Use");
    EXPECT_EQ(model.rowAccess(1), RecordTableModel::RowAccess::ReadWrite);

    // A refused edit shows the access text as its first line; a refused delete has its own
    // message.
    EXPECT_FALSE(model.setData(model.index(0, 0), "Axe"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("Read Only Access - Record In Use\r"));
    EXPECT_FALSE(model.deleteRecord(0));
    EXPECT_EQ(messages().last(), "Record in use - not Deleted!");
    EXPECT_EQ(storedText(1, kName), "Anvil");

    station.cancel();
    // Once the station lets go, the same model reports ReadWrite and accepts the edit without
    // being reopened.
    EXPECT_EQ(model.rowAccess(0), RecordTableModel::RowAccess::ReadWrite);
    EXPECT_TRUE(model.setData(model.index(0, 0), "Axe"));
    EXPECT_EQ(storedText(1, kName), "Axe");
}

TEST_F(TableViewFixture, ReadOnlyModeChangesNothing) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    model.setReadOnly(true);
    const auto before = tableContents();
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // In read-only mode each way into editing returns false, including setData, storeText,
    // beginEdit, insertNewRow and deleteRecord. The table keeps its bytes and the row count stays
    // 1.
    EXPECT_FALSE(model.setData(model.index(0, 0), "Axe"));
    EXPECT_FALSE(model.storeText(0, 0, "Axe"));
    EXPECT_FALSE(model.beginEdit(0));
    EXPECT_FALSE(model.insertNewRow());
    EXPECT_FALSE(model.deleteRecord(0));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(RecordTableModel::accessText(model.rowAccess(0)), "Read Only Access");
    EXPECT_EQ(tableContents(), before);
}

TEST_F(TableViewFixture, ANewRowTakesANumberOnlyWhenItIsPosted) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    const long counterBefore = counter();

    // The new row goes after the existing rows, at index 1, and lives in the model only. Its name
    // shows in the grid, but the counter and table stay as they were until it is posted.
    ASSERT_TRUE(model.insertNewRow());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.newRow(), 1);
    EXPECT_EQ(RecordTableModel::accessText(model.rowAccess(1)), "New Record");
    EXPECT_TRUE(model.setData(model.index(1, 0), "Bolt"));
    EXPECT_EQ(model.index(1, 0).data().toString(), "Bolt");
    model.cancelNewRow();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(counter(), counterBefore) << "a cancelled row uses no number";
    EXPECT_EQ(tableContents().size(), 1u);

    ASSERT_TRUE(model.insertNewRow());
    // Posting an untouched row reports success, removes the row and takes no number.
    EXPECT_TRUE(model.postNewRow()) << "a row left empty is dropped";
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(counter(), counterBefore);

    ASSERT_TRUE(model.insertNewRow());
    EXPECT_TRUE(model.setData(model.index(1, modelColumn(kQuantity)), "2"));
    EXPECT_TRUE(model.setData(model.index(1, modelColumn(kCost)), "3.5"));
    // A refused date does not block the row. The other values stay, and posting stores them under
    // counterBefore + 1, the total 2 × 3.5 = 7.00 included.
    EXPECT_FALSE(model.setData(model.index(1, modelColumn(kDate)), "13/13/2020"));
    EXPECT_TRUE(model.setData(model.index(1, 0), "Bolt"));
    EXPECT_TRUE(model.postNewRow());
    // newRow is -1 when no row is pending.
    EXPECT_EQ(model.newRow(), -1);
    EXPECT_EQ(names(model), (QStringList{"Anvil", "Bolt"}));
    EXPECT_EQ(counter(), counterBefore + 1);
    EXPECT_EQ(storedText(counterBefore + 1, kName), "Bolt");
    EXPECT_EQ(storedText(counterBefore + 1, kTotalCost), "7.00");
}

TEST_F(TableViewFixture, DeletesTheRowsRecord) {
    addRecords({"Anvil", "Bolt", "Chisel"});
    RecordTableModel& model = openModel();
    // Deleting row 1 removes Bolt's record from data.dbf, not just from the grid.
    EXPECT_TRUE(model.deleteRecord(1));
    EXPECT_EQ(names(model), (QStringList{"Anvil", "Chisel"}));
    EXPECT_EQ(tableContents().size(), 2u);
}

TEST_F(TableViewFixture, FieldEditorStoresOnOkAndKeepsARefusedValueForMending) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    {
        // A date column opens with a one-line editor that has the focus, and no memo editor.
        TFieldDlg editor(model, 0, modelColumn(kDate));
        EXPECT_EQ(editor.windowTitle(), "Edit Field - PURCHDATE");
        ASSERT_NE(editor.lineEditor(), nullptr);
        EXPECT_EQ(editor.memoEditor(), nullptr);
        editor.show();
        EXPECT_EQ(editor.focusWidget(), editor.lineEditor());
        editor.lineEditor()->setText("13/45/2020");
        // A refused date keeps the dialog open with the typed text and one message, and nothing is
        // stored.
        editor.okButton()->click();
        EXPECT_TRUE(editor.isVisible()) << "a refused date keeps the editor open";
        EXPECT_EQ(editor.lineEditor()->text(), "13/45/2020");
        EXPECT_EQ(messages().size(), 1);
        EXPECT_EQ(storedText(1, kDate), "");
        // In month/day/year form 01/02/2020 is 2 January, stored as 20200102, and OK accepts the
        // dialog.
        editor.lineEditor()->setText("01/02/2020");
        editor.okButton()->click();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    EXPECT_EQ(storedText(1, kDate), "20200102");
    {
        TFieldDlg editor(model, 0, 0);
        editor.lineEditor()->setText("Changed");
        // Cancel discards the typed name.
        editor.cancelButton()->click();
    }
    EXPECT_EQ(storedText(1, kName), "Anvil");
    Cursor station(dataDirectory(), "data.dbf");
    station.open();
    EXPECT_NO_THROW(station.edit()) << "closing the editor gives up the lock";
}

TEST_F(TableViewFixture, FieldEditorRemembersItsSizeAndTheMemosWrapForTheRun) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    const auto wide = QString("word ").repeated(60);
    // Sixty repeats of "word " make a memo far wider than the editor, so the wrap setting matters.
    model.storeText(0, modelColumn(kNotes), wide);
    {
        TFieldDlg editor(model, 0, modelColumn(kNotes));
        ASSERT_NE(editor.memoEditor(), nullptr);
        EXPECT_EQ(editor.memoEditor()->toPlainText(), wide);
        ASSERT_NE(editor.autoWrapBox(), nullptr);
        // Wrap is on by default with no horizontal scroll bar. Turning it off gives NoWrap and a
        // scroll bar that is always shown.
        EXPECT_TRUE(editor.autoWrapBox()->isChecked());
        EXPECT_EQ(editor.memoEditor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        editor.autoWrapBox()->setChecked(false);
        editor.resize(610, 330);
        editor.show();
        // The size and wrap choice are remembered even when the dialog is rejected. The next
        // editor, memo or one-line, opens at 610×330 with wrap off, held in fieldEditorState until
        // the fixture resets it.
        editor.reject();
    }
    TFieldDlg next(model, 0, modelColumn(kNotes));
    EXPECT_FALSE(next.autoWrapBox()->isChecked());
    EXPECT_EQ(next.memoEditor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(next.memoEditor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(next.size(), QSize(610, 330));
    TFieldDlg line(model, 0, 0);
    EXPECT_EQ(line.size(), QSize(610, 330)) << "one size for every field";
}

TEST_F(TableViewFixture, FieldEditorWritesAPictureOnlyWhenItChanged) {
    addRecords({"Anvil"});
    RecordTableModel& model = openModel();
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString file = QString::fromStdString((m_root / "green.png").string());
    ASSERT_TRUE(image.save(file));
    {
        TFieldDlg editor(model, 0, modelColumn(kSmallPicture));
        ASSERT_NE(editor.pictureEditor(), nullptr);
        EXPECT_TRUE(editor.pictureEditor()->isEmpty());
        // Loading a picture and then cancelling writes nothing.
        ASSERT_TRUE(editor.pictureEditor()->loadPictureFile(file));
        editor.cancelButton()->click();
    }
    EXPECT_EQ(storedText(1, kSmallPicture), "");
    {
        TFieldDlg editor(model, 0, modelColumn(kSmallPicture));
        ASSERT_TRUE(editor.pictureEditor()->loadPictureFile(file));
        editor.okButton()->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    // After OK, the stored bytes decode to the 24×16 image, and a new editor loads that picture
    // back.
    const std::string stored = storedText(1, kSmallPicture);
    const QImage back = QImage::fromData(QByteArray(stored.data(), stored.size()));
    EXPECT_EQ(back.size(), QSize(24, 16));
    TFieldDlg again(model, 0, modelColumn(kSmallPicture));
    EXPECT_EQ(again.pictureEditor()->picture().size(), QSize(24, 16));
}

TEST_F(TableViewFixture, FieldEditorOnlyShowsWhatCannotBeChanged) {
    addRecords({"Anvil", "Bolt"});
    Cursor station(dataDirectory(), "data.dbf");
    station.setActiveTag("IDX0");
    station.open();
    station.edit(); // Anvil
    RecordTableModel& model = openModel();
    {
        // A held record opens read-only: the editor is read only, OK is disabled and the Status
        // label shows the access text. A total is not editable even on the free record 1, and none
        // of this shows a message.
        TFieldDlg held(model, 0, 0);
        EXPECT_FALSE(held.editable());
        EXPECT_TRUE(held.lineEditor()->isReadOnly());
        EXPECT_FALSE(held.okButton()->isEnabled());
        EXPECT_EQ(held.findChild<QLabel*>("Status")->text(), "Read Only Access - Record In Use");
        TFieldDlg total(model, 1, modelColumn(kTotalCost));
        EXPECT_FALSE(total.editable());
    }
    model.setReadOnly(true);
    TFieldDlg readOnly(model, 1, 0);
    EXPECT_TRUE(readOnly.lineEditor()->isReadOnly());
    EXPECT_EQ(readOnly.findChild<QLabel*>("Status")->text(), "Read Only Access");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(TableViewFixture, TheViewInReadOnlyModeKeepsOnlyTheMovesOnASilverGrid) {
    addRecords({"Anvil", "Bolt"});
    // The third argument opens the view read-only. Only the four moves and Refresh remain, the
    // grid is silver with editing off, and the first row is current.
    TDbEditDlg view(*m_store, productFields(), true);
    EXPECT_EQ(view.windowTitle(), "Table Viewer - Read Only Mode");
    QStringList shown;
    for (int button = 0; button < TDbEditDlg::kNavigatorButtons; ++button)
        if (!view.navigatorButton(static_cast<TDbEditDlg::NavigatorButton>(button))->isHidden())
            shown << view.navigatorButton(static_cast<TDbEditDlg::NavigatorButton>(button))
                         ->objectName();
    EXPECT_EQ(shown, (QStringList{"First", "Prior", "Next", "Last", "Refresh"}));
    EXPECT_EQ(view.grid()->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(view.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.grid()->currentIndex().row(), 0);
}

TEST_F(TableViewFixture, TheViewRetypesARefusedValueAndStoresThePendingRowOnClosing) {
    addRecords({"Anvil", "Bolt"});
    TDbEditDlg view(*m_store, productFields(), false);
    EXPECT_EQ(view.windowTitle(), "Table Viewer");
    // Each column's width is capped at half the available screen width.
    const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        EXPECT_LE(view.grid()->columnWidth(column), halfScreen);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    // Tab would go on to the next cell; a refused value keeps the cell for mending.
    const QModelIndex quantity = view.model()->index(1, modelColumn(kQuantity));
    view.grid()->setCurrentIndex(quantity);
    view.grid()->edit(quantity);
    auto* editor = qobject_cast<QLineEdit*>(view.grid()->indexWidget(quantity));
    ASSERT_NE(editor, nullptr);
    editor->setText("12a");
    // Tab commits the editor. The refused 12a gives one message, and the grid opens a new editor
    // on the same cell with that text and the focus, so 12 can be committed to record 2.
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(messages().size(), 1);
    editor = qobject_cast<QLineEdit*>(view.grid()->indexWidget(quantity));
    ASSERT_NE(editor, nullptr) << "the refused value is typed again for mending";
    EXPECT_EQ(editor->text(), "12a");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    editor->setText("12");
    EXPECT_TRUE(view.grid()->commitEditor());
    EXPECT_EQ(storedText(2, kQuantity), "12");

    // A row being added is stored when the view closes.
    const long number = counter() + 1;
    // Insert adds row 2 after the two records and opens an editor on the current cell.
    view.navigate(TDbEditDlg::Insert);
    ASSERT_EQ(view.model()->newRow(), 2);
    editor = qobject_cast<QLineEdit*>(view.grid()->indexWidget(view.grid()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("Chisel");
    // Closing with a pending row posts it and accepts the dialog. The store's browse cursor stays
    // open afterwards.
    view.closeButton()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(storedText(number, kName), "Chisel");
    EXPECT_EQ(tableContents().size(), 3u);
    EXPECT_TRUE(m_store->browse().isOpen());
}

TEST_F(TableViewFixture, ADoubleClickOpensTheFieldEditorAndAPictureHasTheScreenToItself) {
    addRecords({"Anvil"});
    TDbEditDlg view(*m_store, productFields(), false);
    view.show();
    QString caption;
    bool viewShown = true;
    // The runner is called in place of running the editor, so the test sees the editor while it is
    // up. For a memo the view stays visible, and the accepted text is stored and shown in the
    // grid.
    view.setFieldEditorRunner([&](TFieldDlg& editor) {
        caption = editor.windowTitle();
        viewShown = view.isVisible();
        if (editor.memoEditor()) {
            editor.memoEditor()->setPlainText("Kept in the shed");
            editor.accept();
        }
    });
    view.DBGrid1DblClick(view.model()->index(0, modelColumn(kNotes)));
    EXPECT_EQ(caption, "Edit Field - NOTES");
    EXPECT_TRUE(viewShown);
    EXPECT_EQ(storedText(1, kNotes), "Kept in the shed");
    EXPECT_EQ(view.model()->index(0, modelColumn(kNotes)).data().toString(), "Kept in the shed");

    // For a picture the view hides while the editor runs and is visible again afterwards.
    view.DBGrid1DblClick(view.model()->index(0, modelColumn(kSmallPicture)));
    EXPECT_EQ(caption, "Edit Field - SMALLPIC");
    EXPECT_FALSE(viewShown);
    EXPECT_TRUE(view.isVisible());
}

namespace {

// Fixture for tests that go through the main window, with no store of its own. Its addRecords
// numbers from 1 on every call and leaves the counter alone.
class TableWindowTest : public WindowFixture {
protected:
    void addRecords(const QStringList& names) {
        Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        long number = 0;
        for (const QString& name : names) {
            cursor.append();
            cursor.setNumber(0, ++number);
            cursor.setText(kName, name.toStdString());
            cursor.post();
        }
        cursor.flush();
    }
    ScriptedMessages m_messages;
};

} // namespace

TEST_F(TableWindowTest, TheWindowHidesForTheViewAndShowsTheEditedRecordOfItsLetterAfterwards) {
    { TForm3 first; } // makes the tables
    // Messages from making the tables with the first window are left out of the final check.
    const int messagesAtStart = static_cast<int>(m_messages.shown().size());
    addRecords({"Anvil", "Bolt", "Brush", "Chisel"});
    TForm3 window;
    window.show();
    // Sorting by name and choosing letter B makes the view open on Bolt and Brush only.
    window.ChooseSortOrder({kName, 0, 0, 0});
    window.A_BtnClick('B');
    ASSERT_EQ(window.currentLetter(), 'B');

    bool hidden = false;
    QStringList shown;
    // B_TableClick runs the view modally, so the checks are queued with a zero timer and run
    // inside that loop against the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* view = qobject_cast<TDbEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        hidden = !window.isVisible();
        // The card's editors describe the columns: a total knows its amounts.
        const TableField total = view->model()->field(modelColumn(kTotalCost));
        EXPECT_EQ(total.kind, FieldKind::CalculatedAmount);
        EXPECT_EQ(total.operandColumns[0], kQuantity);
        EXPECT_EQ(total.operandColumns[1], kCost);
        EXPECT_EQ(view->model()->field(modelColumn(kDate)).kind, FieldKind::Date);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown << view->model()->index(row, 0).data().toString();
        // Bench still starts with B, so after the view closes the window stays on letter B with
        // the renamed record on the card.
        EXPECT_TRUE(view->model()->setData(view->model()->index(0, 0), "Bench"));
        view->accept();
    });
    window.B_TableClick();

    // The main window hides while the view runs and comes back afterwards on letter B. The card
    // shows Bench with write access, and no message was shown.
    EXPECT_TRUE(hidden);
    EXPECT_EQ(shown, (QStringList{"Bolt", "Brush"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentLetter(), 'B');
    ASSERT_NE(window.card()->cardCursor(), nullptr);
    EXPECT_EQ(static_cast<QLineEdit*>(window.fields().field(0).editor)->text(), "Bench");
    EXPECT_EQ(window.card()->statusText(), "Read/Write Access");
    EXPECT_EQ(m_messages.texts().mid(messagesAtStart), QStringList());
}

TEST_F(TableViewFixture, EnterStoresTheCellAndTheGridKeepsItsPlaceAndFocus) {
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QString("Item %1").arg(i, 4, 10, QChar('0'));
    addRecords(many);
    TDbEditDlg view(*m_store, productFields(), false);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Names are numbered in order from 1, so row 250, Item 0250, is record 251.
    const QModelIndex at = view.model()->index(250, 0);
    view.grid()->setCurrentIndex(at);
    view.grid()->setFocus();
    // Typing a letter on the grid opens the cell's editor with that letter. "ed" completes Zed,
    // and Return stores it.
    QTest::keyClick(view.grid(), 'Z');
    auto* editor = qobject_cast<QLineEdit*>(view.grid()->indexWidget(at));
    ASSERT_NE(editor, nullptr) << "typing opens the cell's editor";
    QTest::keyClicks(editor, "ed");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(storedText(251, kName), "Zed");
    // Once events have run, editing has ended, the current row is still 250, the grid has the
    // focus, and the status label counts from 1.
    EXPECT_FALSE(view.grid()->isEditing());
    EXPECT_EQ(view.grid()->currentIndex().row(), 250);
    EXPECT_TRUE(view.grid()->hasFocus()) << "the keys still reach the grid";
    EXPECT_EQ(view.statusLabel()->text(), "Record 251 of 300  -  Read/Write Access");
}
