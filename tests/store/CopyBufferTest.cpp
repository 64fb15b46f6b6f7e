/*
 * Tests copying a record into the store's buffer and pasting it back, deleting a record that
 * another station holds, and RecordTemplates. Template names live in a text file, and their
 * records live in the store's copy table. Each test opens a store through StoreFixture, plus a
 * card cursor on it for adding records. The constructor counts the messages shown while opening,
 * so newMessages and lastKind judge only what a test itself causes.
 */
#include "RecordTemplates.h"
#include "SettingsFile.h"
#include "StoreFixture.h"

#include <QFile>

using namespace store;
using dbase::Cursor;
using dbase::OpenMode;

namespace {

// These are positions in the data table's layout, one column of each kind a paste has to carry:
// text, date, memo and binary.
constexpr int kName = kFirstUserColumn; // ITEMNAME
constexpr int kDate = 8;                // PURCHDATE
constexpr int kNotes = 22;              // NOTES, a memo
constexpr int kPicture = 23;            // PICTURE, binary

class CopyBufferFixture : public StoreFixture {
protected:
    CopyBufferFixture() {
        m_store = openStore();
        m_card = openCard(*m_store);
        // Messages shown during opening are skipped by later checks through this count.
        m_messagesAtOpen = static_cast<int>(m_messages.shown().size());
    }

    // What was shown since the new database was made.
    QStringList newMessages() const { return m_messages.texts().mid(m_messagesAtOpen); }
    platform::MessageKind lastKind() const { return m_messages.shown().last().kind; }

    // The picture is built with an explicit length of 10 because it holds a zero byte, where a
    // plain C string would end.
    void addFullRecord(const std::string& name) {
        m_card->append();
        m_card->setText(kName, name);
        m_card->setDate(kDate, "20240229");
        m_card->setText(kNotes, "first line\r\nsecond line of " + name);
        m_card->setBytes(kPicture, std::string("BM\0picture", 10));
        m_card->post();
    }

    // This moves the browse cursor as a side effect, so later reads through browse() see this
    // position.
    std::string nameAt(std::uint64_t position) {
        RecordStore::GoToRecord(m_store->browse(), position);
        return m_store->browse().text(kName);
    }

    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<Cursor> m_card;
    int m_messagesAtOpen = 0;
};

} // namespace

// Column 0 is not copied: the pasted record must hold its own number, 3, and not the source's. A
// successful copy and paste shows no message.
TEST_F(CopyBufferFixture, CopyAndPasteCarryEveryUserColumnButNeverTheNumber) {
    addFullRecord("Anvil");
    // Before any copy in this run the buffer counts as empty, whatever copy.dbf holds.
    EXPECT_FALSE(m_store->PasteFromBuffer(1));
    // The failed paste adds no record.
    EXPECT_EQ(RecordStore::RecordCount(m_store->browse()), 1u);

    ASSERT_TRUE(m_store->CopyToBuffer(0));
    EXPECT_TRUE(m_store->bufferFilled());
    // Past the last record: the new-record row appends a copy.
    ASSERT_TRUE(m_store->PasteFromBuffer(1));
    ASSERT_EQ(RecordStore::RecordCount(m_store->browse()), 2u);
    Cursor& browse = m_store->browse();
    RecordStore::GoToRecord(browse, 1);
    EXPECT_EQ(browse.text(kName), "Anvil");
    EXPECT_EQ(browse.date(kDate), "20240229");
    EXPECT_EQ(browse.text(kNotes), "first line\r\nsecond line of Anvil");
    EXPECT_EQ(browse.bytes(kPicture), std::string("BM\0picture", 10));
    EXPECT_EQ(browse.number(0), 3); // a number of its own
    EXPECT_TRUE(newMessages().isEmpty());
}

// With one record, position 1 is the new-record row, so the copy fails with a warning and the
// buffer still holds Anvil from the earlier copy.
TEST_F(CopyBufferFixture, CopyingTheEndOfTheSetWarnsAndKeepsTheBuffer) {
    addFullRecord("Anvil");
    ASSERT_TRUE(m_store->CopyToBuffer(0));
    EXPECT_FALSE(m_store->CopyToBuffer(1));
    EXPECT_EQ(newMessages(), QStringList{"Empty Record - Not Copied!"});
    EXPECT_EQ(lastKind(), platform::MessageKind::Warning);
    EXPECT_EQ(m_store->GoToBuffer().text(kName), "Anvil");
}

// Lower-case "anvil" is counted under 'A', so letters are counted without regard to case. Pasting
// Zither from the Z range over row 0 of the A range replaces anvil, leaving no A record and two Z
// records.
TEST_F(CopyBufferFixture, PastingIntoARecordReplacesItsValuesAndMovesItsLetter) {
    addFullRecord("anvil");
    addFullRecord("Zither");
    m_card->close(); // a new sort tag needs the table to itself
    m_store->sortOrder().order.primaryColumn = kName;
    ASSERT_TRUE(m_store->ApplySortOrder());
    m_store->CountLetters();
    ASSERT_EQ(m_store->letterCount('A'), 1u);
    m_store->ApplyLetterRange(m_store->browse(), 'Z');
    ASSERT_TRUE(m_store->CopyToBuffer(0));
    m_store->ApplyLetterRange(m_store->browse(), 'A');
    ASSERT_TRUE(m_store->PasteFromBuffer(0));
    EXPECT_EQ(m_store->letterCount('A'), 0u);
    EXPECT_EQ(m_store->letterCount('Z'), 2u);
    m_store->ApplyLetterRange(m_store->browse(), 'Z');
    EXPECT_EQ(nameAt(0), "Zither");
    EXPECT_EQ(nameAt(1), "Zither");
}

// The second cursor acts as another station: opened shared, on the last record and in edit, it
// holds Bellows. Deleting row 1 then fails with an error and leaves browse out of edit mode. After
// the station cancels, the same delete succeeds.
TEST_F(CopyBufferFixture, ARecordLockedByAnotherStationIsNotDeleted) {
    addFullRecord("Anvil");
    addFullRecord("Bellows");
    Cursor station(data(), "data.dbf");
    station.open(OpenMode::Shared);
    station.last();
    station.edit();

    Cursor& browse = m_store->browse();
    RecordStore::GoToRecord(browse, 1);
    EXPECT_FALSE(m_store->DeleteRecord(browse));
    EXPECT_EQ(newMessages(), QStringList{"Record in use - not Deleted!"});
    EXPECT_EQ(lastKind(), platform::MessageKind::Error);
    EXPECT_FALSE(browse.isEditing());
    EXPECT_EQ(RecordStore::RecordCount(browse), 2u);

    station.cancel();
    RecordStore::GoToRecord(browse, 1);
    EXPECT_TRUE(m_store->DeleteRecord(browse));
    EXPECT_EQ(RecordStore::RecordCount(browse), 1u);
    EXPECT_EQ(nameAt(0), "Anvil");
}

namespace {

class TemplateFixture : public CopyBufferFixture {
protected:
    // The list file sits in the data directory as records.tml.
    QString listPath() const { return QString::fromStdString((data() / "records.tml").string()); }

    // A template whose record holds its own name, as the card would write it.
    int addTemplate(RecordTemplates& templates, const QString& name) {
        const int index = templates.Add(name);
        Cursor& record = templates.RecordForWriting(index);
        record.edit();
        record.setText(kName, name.toStdString());
        record.post();
        return index;
    }

    // Find gives a negative index for an unknown name, and GoTo fails when the template has no
    // record; either way the result is "<missing>". A record that exists but is empty gives an
    // empty name.
    std::string templateName(RecordTemplates& templates, const QString& name) {
        const int index = templates.Find(name);
        return index >= 0 && templates.GoTo(index) ? m_store->copy().text(kName) : "<missing>";
    }
};

} // namespace

// "Blank", the empty name and an exact duplicate are each refused with -1. "tools" differs from
// "Tools" only by case and is accepted. Each Add writes the list at once, one name per CRLF-ended
// line, and a new object reads the names back in order.
TEST_F(TemplateFixture, TheListIsOneNamePerLineAndBlankIsNeverAName) {
    RecordTemplates templates(*m_store, listPath());
    templates.Load();
    EXPECT_EQ(templates.count(), 0);
    EXPECT_EQ(templates.Add("Blank"), -1);
    EXPECT_EQ(templates.Add(""), -1);
    EXPECT_EQ(templates.Add("Tools"), 0);
    EXPECT_EQ(templates.Add("tools"), 1); // names compare exactly
    EXPECT_EQ(templates.Add("Tools"), -1);
    EXPECT_EQ(readWholeFile(listPath()), QByteArray("Tools\r\ntools\r\n"));

    RecordTemplates again(*m_store, listPath());
    again.Load();
    EXPECT_EQ(again.names(), (QStringList{"Tools", "tools"}));
}

// The path runs through directories that do not exist, so the list cannot be written and Add adds
// nothing.
TEST_F(TemplateFixture, AListThatCannotBeWrittenCreatesNoTemplate) {
    RecordTemplates templates(*m_store, listPath() + "/missing/records.tml");
    EXPECT_EQ(templates.Add("Tools"), -1);
    EXPECT_EQ(templates.count(), 0);
}

// Deleting index 0 shifts the names down, while each name still opens its own record. The copy
// table holds one record more than there are templates: two templates leave three records here,
// and three leave four in the test of missing records.
TEST_F(TemplateFixture, DeletingTheFirstOfThreeKeepsTheOthersWithTheirRecords) {
    RecordTemplates templates(*m_store, listPath());
    for (const char* name : {"One", "Two", "Three"})
        addTemplate(templates, name);
    ASSERT_EQ(templateName(templates, "Three"), "Three");

    ASSERT_TRUE(templates.Delete(0));
    EXPECT_EQ(templates.names(), (QStringList{"Two", "Three"}));
    EXPECT_EQ(templateName(templates, "Two"), "Two");
    EXPECT_EQ(templateName(templates, "Three"), "Three");
    EXPECT_TRUE(newMessages().isEmpty());
    // The deleted record is gone from the file, not only hidden.
    EXPECT_EQ(RecordStore::RecordCount(m_store->copy()), 3u);
    EXPECT_EQ(readWholeFile(listPath()), QByteArray("Two\r\nThree\r\n"));
}

// A shared cursor on copy.dbf from another station keeps the table from being packed. Delete still
// returns true and shows the exclusive-use error, and One and Three stay paired with their
// records.
TEST_F(TemplateFixture, WithoutExclusiveUseThePackFailsAndTheTemplatesStayPaired) {
    RecordTemplates templates(*m_store, listPath());
    for (const char* name : {"One", "Two", "Three"})
        addTemplate(templates, name);
    Cursor station(data(), "copy.dbf");
    station.open(OpenMode::Shared);

    ASSERT_TRUE(templates.Delete(1));
    EXPECT_EQ(newMessages(),
              QStringList{"Function Failed!\rDatabase may be used by someone else - this "
                          "function requires Exclusive Database Use."});
    EXPECT_EQ(templateName(templates, "One"), "One");
    EXPECT_EQ(templateName(templates, "Three"), "Three");
    // The copy table stays usable after the failed pack.
    EXPECT_EQ(m_store->GoToBuffer().text(kName), "");
}

// Two names are added without records, so GoTo(1) fails. Writing the third template's record makes
// the records before it, so the copy table counts four, and Two's record exists but is empty.
TEST_F(TemplateFixture, MissingRecordsAreMadeSoThatTheTemplateStaysInItsPlace) {
    RecordTemplates templates(*m_store, listPath());
    templates.Add("One");
    templates.Add("Two");
    EXPECT_FALSE(templates.GoTo(1)); // no record written yet
    addTemplate(templates, "Three");
    EXPECT_EQ(RecordStore::RecordCount(m_store->copy()), 4u);
    EXPECT_EQ(templateName(templates, "Three"), "Three");
    EXPECT_EQ(templateName(templates, "Two"), "");
}

// MarkToday records kDate for this template, and TodayColumns returns it when kDate is among the
// columns asked about. The record's date column holds the fixed value checked here, and an index
// past the last template has no marked columns.
TEST_F(TemplateFixture, DateColumnsMarkedForTodayAreFoundAgain) {
    RecordTemplates templates(*m_store, listPath());
    const int index = addTemplate(templates, "Dated");
    templates.MarkToday(index, {kDate});
    EXPECT_EQ(templates.TodayColumns(index, {kDate}), QList<int>{kDate});
    ASSERT_TRUE(templates.GoTo(index));
    EXPECT_EQ(m_store->copy().date(kDate), "18991231");
    EXPECT_EQ(m_store->copy().text(kName), "Dated");
    EXPECT_TRUE(templates.TodayColumns(index + 1, {kDate}).isEmpty());
}
