/*
 * Tests that damaged table, memo and index files make reading throw DbError of the expected kind
 * and are never written. Also checks that a failed post writes nothing, and that a table held
 * exclusively elsewhere reports InUse instead of Damaged. SetUp makes three records, each with a
 * 700-character memo and a tag on the memo's first line. Each damage case starts from byte copies
 * of the healthy files and then changes one thing. readEverything then reads through both physical
 * and tag order.
 */
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace dbase;
using namespace tabletest;

namespace {

void cut(const std::filesystem::path& path, std::size_t size) {
    std::filesystem::resize_file(path, size);
}

// Reads every value of every record in physical and tag order.
void readEverything(const std::filesystem::path& dir) {
    Cursor cursor(dir, "items.dbf");
    cursor.open();
    // The empty name walks physical order; BYNOTE's keys come from NOTES, so walking it also reads
    // memos through the index.
    for (const std::string tag : {"", "BYNOTE"}) {
        cursor.setActiveTag(tag);
        for (cursor.first(); !cursor.atEnd(); cursor.next()) {
            for (int column = 0; column < cursor.columnCount(); ++column)
                cursor.bytes(column);
            // number and date parse the stored text, which the garbage cases depend on.
            cursor.number(1);
            cursor.date(3);
        }
    }
}

// Offsets in the fixture: 7 descriptors, so records start at 32 + 7 * 32 + 1 = 257; the
// record is 72 bytes: flag, NAME 20, QTY 10, RATE 12, BORN 8, OK 1, NOTES 10, PIC 10.
constexpr std::size_t kFirstRecord = 257;
constexpr std::size_t kRecordLength = 72;
// Offsets count the delete flag first: QTY starts at 1 + 20 = 21, BORN at 21 + 10 + 12 = 43 and
// NOTES at 43 + 8 + 1 = 52.
constexpr std::size_t kQty = 21;
constexpr std::size_t kBorn = 43;
constexpr std::size_t kNotes = 52;

class DbfDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(dir.path(), "items.dbf", everyKind(), true);
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNOTE", "UPPER(MLINE(NOTES, 1))", false);
        for (const char* name : {"one", "two", "three"}) {
            cursor.append();
            cursor.setText(0, name);
            cursor.setNumber(1, 12.5);
            cursor.setDate(3, "20200101");
            cursor.setText(5, std::string(700, name[0]));
            cursor.post();
        }
    }

    std::filesystem::path file(const char* name) const { return dir / name; }

    TempDir dir;
};

TEST_F(DbfDamageTest, DamagedFilesAreReportedNeverTrusted) {
    const auto dbf = file("items.dbf");
    const auto dbt = file("items.dbt");
    const auto mdx = file("items.mdx");
    struct Case {
        const char* what;
        std::function<void()> damage;
        ErrorKind expected;
    };
    const std::vector<Case> cases = {
        {"dbf cut inside the header", [&] { cut(dbf, 20); }, ErrorKind::Damaged},
        {"dbf cut inside the descriptors", [&] { cut(dbf, 100); }, ErrorKind::Damaged},
        {"dbf shorter than its record count",
         [&] { cut(dbf, kFirstRecord + 2 * kRecordLength + 5); }, ErrorKind::Damaged},
        {"unknown version", [&] { patchFile(dbf, 0, "\x42"); }, ErrorKind::Damaged},
        {"header length past the file", [&] { patchFile(dbf, 8, "\xFF\xFF"); }, ErrorKind::Damaged},
        {"record length wrong", [&] { patchFile(dbf, 10, "\x10\x00"); }, ErrorKind::Damaged},
        {"descriptor end mark missing", [&] { patchFile(dbf, kFirstRecord - 1, "X"); },
         ErrorKind::Damaged},
        {"unknown column kind", [&] { patchFile(dbf, 32 + 11, "Q"); }, ErrorKind::Damaged},
        {"column width zero", [&] { patchFile(dbf, 32 + 16, std::string(1, '\0')); },
         ErrorKind::Damaged},
        {"deleted flag garbage", [&] { patchFile(dbf, kFirstRecord + kRecordLength, "#"); },
         ErrorKind::Damaged},
        {"number garbage", [&] { patchFile(dbf, kFirstRecord + kQty, "   12x.50 "); },
         ErrorKind::Damaged},
        {"date garbage", [&] { patchFile(dbf, kFirstRecord + kBorn, "20201340"); },
         ErrorKind::Damaged},
        {"memo pointer past the memo file",
         [&] { patchFile(dbf, kFirstRecord + kNotes, "     99999"); }, ErrorKind::Damaged},
        {"memo pointer not a number", [&] { patchFile(dbf, kFirstRecord + kNotes, "    12ab  "); },
         ErrorKind::Damaged},
        {"memo file cut inside its header", [&] { cut(dbt, 100); }, ErrorKind::Damaged},
        {"memo file cut inside a memo", [&] { cut(dbt, 512 * 5 + 100); }, ErrorKind::Damaged},
        {"memo block without its mark", [&] { patchFile(dbt, 512, "XXXX"); }, ErrorKind::Damaged},
        {"memo length past the file", [&] { patchFile(dbt, 512 + 4, "\xFF\xFF\xFF\x00"); },
         ErrorKind::Damaged},
        {"impossible memo block size", [&] { patchFile(dbt, 20, "\x07\x00"); }, ErrorKind::Damaged},
        {"index cut", [&] { cut(mdx, 700); }, ErrorKind::Damaged},
        {"index overwritten", [&] { writeFile(mdx, std::string(4096, '\x5A')); },
         ErrorKind::Damaged},
        {"memo file missing", [&] { std::filesystem::remove(dbt); }, ErrorKind::NotFound},
        {"index file missing", [&] { std::filesystem::remove(mdx); }, ErrorKind::NotFound},
    };
    // The healthy files are kept once and written back before each case, so each case sees only
    // its own damage.
    const std::string dbfBefore = readFile(dbf), dbtBefore = readFile(dbt),
                      mdxBefore = readFile(mdx);
    for (const Case& c : cases) {
        writeFile(dbf, dbfBefore);
        writeFile(dbt, dbtBefore);
        writeFile(mdx, mdxBefore);
        c.damage();
        // Taken after the damage, so the later comparison shows that reading wrote nothing to the
        // table, not even a repair.
        const std::string damagedDbf = readFile(dbf);
        try {
            readEverything(dir.path());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), c.expected) << c.what << ": " << error.what();
        }
        EXPECT_EQ(readFile(dbf), damagedDbf) << c.what << ": the table was written";
    }
}

TEST_F(DbfDamageTest, EditingARecordWithADamagedMemoWritesNothing) {
    // Record 1's memo pointer now points past the end of the memo file.
    patchFile(file("items.dbf"), kFirstRecord + kNotes, "     99999");
    const std::string before = readFile(file("items.dbf"));
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    cursor.edit();
    cursor.setText(0, "changed");
    try {
        // The posting must fail with Damaged, and after cancel the table must match the patched
        // bytes exactly.
        cursor.post(); // the old index key needs the unreadable memo
        ADD_FAILURE() << "posted";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Damaged);
    }
    cursor.cancel();
    EXPECT_EQ(readFile(file("items.dbf")), before);
}

TEST_F(DbfDamageTest, ATableHeldElsewhereIsInUseNotDamaged) {
    Cursor holder(dir.path(), "items.dbf");
    holder.open(OpenMode::Exclusive);
    // The file is cut while another cursor holds it exclusively; opening must report InUse, so the
    // cut header is never read as damage.
    cut(file("items.dbf"), 40); // as another station's half-done rewrite could look
    Cursor other(dir.path(), "items.dbf");
    try {
        other.open();
        ADD_FAILURE() << "opened";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InUse);
    }
}

} // namespace
