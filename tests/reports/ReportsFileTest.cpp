/*
 * Checks how a report definition (TReportRec) and a list of them (TReportList) are turned into
 * bytes and read back. Single definitions pass through a StreamWriter and StreamReader in memory.
 * The current definition and the template list pass through rep.dat and report.dat in a temporary
 * settings directory. Expected bytes are built by hand from little-endian integers and strings
 * that start with one length byte. Damaged files are made by cutting a saved file short, and
 * loading into an object that already holds entries shows which state a load replaces and which it
 * keeps.
 */
#include "QStringPrinter.h"
#include "SettingsFile.h"
#include "SettingsStream.h"
#include "TempDir.h"
#include "_Reps.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives the bytes WriteData produces. The settings-file test below shows that rep.dat holds
// exactly these bytes, so comparing them fixes the file layout.
QByteArray bytesOf(const TReportRec& report) {
    StreamWriter writer;
    report.WriteData(writer);
    return writer.bytes();
}

// Decodes bytes from bytesOf into a freshly constructed default record.
TReportRec readBack(const QByteArray& bytes) {
    TReportRec report;
    StreamReader reader(bytes);
    report.ReadData(reader);
    return report;
}

// Writes the lowest byte first, width bytes in all. For example, littleEndian(10, 4) gives 0A 00
// 00 00. Bits above width*8 are dropped.
QByteArray littleEndian(std::uint32_t value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>(value >> (8 * i)));
    return bytes;
}

// Writes one length byte, then the text bytes. shortString("Arial") is 05 'A' 'r' 'i' 'a' 'l', and
// shortString("") is the single byte 00. Only lengths up to 255 fit in that byte.
QByteArray shortString(const QByteArray& text) {
    return char(text.size()) + text;
}

// Builds the full path of a file directly inside the temporary directory, as the QString that the
// file helpers take.
QString pathIn(const TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

// Every field away from its default, and values no dialog writes but a file may hold.
TReportRec unusualReport() {
    // Accented letters, the euro sign, and a byte Windows-1252 leaves undefined.
    TReportRec report(QString("Stock ") + QChar(0xE9) + "t" + QChar(0xE9) + " " + QChar(0x20AC));
    report.fieldNames = 1;
    report.layout = 7;
    // Uses a negative value, which the byte-for-byte round trip below must keep.
    report.grid = -1;
    report.totals = 1;
    report.reserved = "reserved";
    report.fontName = "Times New Roman";
    // Sets all eight bits; the round-trip test checks the value after reading.
    report.fontStyle = 0xFF;
    report.fontSize = 14;
    // Margins are texts, not numbers: a comma decimal, an empty text and a non-number are all
    // stored exactly as given.
    report.leftMargin = "2,54";
    report.rightMargin = "0.5";
    report.topMargin = "";
    report.bottomMargin = "x";
    report.pageHeight = "29.7";
    report.pageWidth = "21";
    report.pageSize = TReportRec::A4;
    report.orientation = TReportRec::Landscape;
    report.title = QString("Title with ") + QChar(0x81) + " byte";
    report.titleOption = TReportRec::TitleOnAllPages;
    report.pageNumbers = TReportRec::PageNumbersAtTop;
    report.unit = TReportRec::Centimetres;
    report.fontColor = 0x00FF8040;
    // Four entries whose values no dialog offers, among them a negative number and 65535.
    report.setEntries({{0, false, 400}, {3, true, 0}, {-5, false, 65535}, {21, false, 1016}});
    return report;
}

// Builds the default record's bytes one field at a time, so a change to any default or to the
// field order fails here.
TEST(ReportDefinitionFile, TheDefaultDefinitionIsStoredFieldByField) {
    QByteArray expected;
    // The empty default name is a single zero length byte.
    expected += shortString("");
    for (int i = 0; i < 4; ++i)
        expected += littleEndian(0, 4);
    // The defaults "20" and "Arial" as length-led strings: 02 '2' '0', then 05 'A' 'r' 'i' 'a'
    // 'l'.
    expected += shortString("20") + shortString("Arial");
    // One single byte (0) sits before a 4-byte 10. That field is one byte wide while its
    // neighbours take four.
    expected += char(0) + littleEndian(10, 4);
    // Six defaults kept as length-led texts. For example, "8.5" is written 03 '8' '.' '5'.
    for (const char* length : {"1", "1", "1", "1", "11", "8.5"})
        expected += shortString(length);
    expected += littleEndian(0, 4) + littleEndian(0, 4) + shortString("");
    // One default here is 2, written 02 00 00 00. The lone char(0) is another one-byte field.
    expected += littleEndian(0, 4) + littleEndian(2, 4) + char(0) + littleEndian(0, 4);
    // An empty entry list still writes two bytes, 01 then 00.
    expected += QByteArray("\x01\x00", 2);
    EXPECT_EQ(bytesOf(TReportRec()), expected);
}

TEST(ReportDefinitionFile, FieldEntriesAreOffsetWords) {
    TReportRec report;
    report.add(3, 0);
    report.setInLine(0, true);
    report.add(5, 1016);
    const QByteArray bytes = bytesOf(report);
    // The entries end the record: a 01 byte, two 16-bit little-endian words for each entry, and a
    // closing 00. That makes ten bytes for the two entries added here.
    EXPECT_EQ(bytes.right(10), QByteArray("\x01\x7B\x00\x14\x00\x19\x00\x0C\x04\x00", 10));
    // Reading the words back must restore the same entries, the in-line flag included.
    EXPECT_EQ(readBack(bytes).entries(), report.entries());
}

TEST(ReportDefinitionFile, RoundTripsByteForByte) {
    const TReportRec report = unusualReport();
    const QByteArray bytes = bytesOf(report);
    const TReportRec read = readBack(bytes);
    // Writing what was read must reproduce every byte. This also covers fields that no EXPECT
    // below names.
    EXPECT_EQ(bytesOf(read), bytes);
    EXPECT_EQ(read.name, report.name);
    EXPECT_EQ(read.layout, 7);
    EXPECT_EQ(read.fontStyle, 0xFF);
    EXPECT_EQ(read.fontColor, 0x00FF8040);
    EXPECT_EQ(read.title, report.title);
    EXPECT_EQ(read.entries(), report.entries());
}

// A 300-character name and title each come back cut to their first 255 characters, the most one
// length byte can count.
TEST(ReportDefinitionFile, LongTextsKeepTheirFirst255Characters) {
    TReportRec report(QString(300, 'n'));
    report.title = QString(300, 't');
    const TReportRec read = readBack(bytesOf(report));
    EXPECT_EQ(read.name, QString(255, 'n'));
    EXPECT_EQ(read.title, QString(255, 't'));
}

// With one entry, indexes 1, -1, 3 and 5 are all out of range. Reading them answers 0 or false,
// and setting one changes nothing.
TEST(ReportDefinitionFile, EntryAccessPastTheEndAnswersNothing) {
    TReportRec report;
    report.add(4, 200);
    EXPECT_EQ(report.fieldIndex(1), 0);
    EXPECT_EQ(report.width(-1), 0);
    EXPECT_FALSE(report.isInLine(3));
    report.setInLine(5, true);
    EXPECT_EQ(report.count(), 1);
}

TEST(CurrentDefinition, SavesAndLoadsTheSettingsFile) {
    TempDir dir;
    const QString settings = QString::fromStdString(dir.path().string());
    // SaveCurrent takes the settings directory and writes rep.dat inside it.
    ASSERT_TRUE(unusualReport().SaveCurrent(settings));
    TReportRec loaded;
    // Adds an entry the load must discard. Afterwards the bytes match the saved report exactly, so
    // the loaded entries replace this one rather than add to it.
    loaded.add(9, 100);
    loaded.LoadCurrent(settings);
    EXPECT_EQ(bytesOf(loaded), bytesOf(unusualReport()));
    // Exactly one record, nothing around it.
    EXPECT_EQ(readWholeFile(pathIn(dir, "rep.dat")).value(), bytesOf(unusualReport()));
}

TEST(CurrentDefinition, ADamagedFileKeepsWhatWasReadBeforeTheDamage) {
    TempDir dir;
    const QString settings = QString::fromStdString(dir.path().string());
    TReportRec saved = unusualReport();
    const QByteArray whole = bytesOf(saved);
    struct Case {
        const char* name;
        qsizetype length;
    };
    // Cut inside the right margin, then inside the third field entry.
    const qsizetype rightMargin = whole.indexOf("\x03"
                                                "0.5");
    // "margins" keeps two bytes of the right margin: its length byte 03 and the '0'. "entries"
    // drops the last six bytes: the closing 00, the fourth entry's four bytes and one byte of the
    // third.
    const Case cases[] = {{"margins", rightMargin + 2}, {"entries", whole.size() - 6}};
    for (const Case& c : cases) {
        ASSERT_TRUE(writeWholeFile(pathIn(dir, "rep.dat"), whole.left(c.length)));
        TReportRec loaded;
        // Adds an entry beforehand, to show that a load that fails midway still clears the
        // entries.
        loaded.add(1, 1);
        loaded.LoadCurrent(settings);
        EXPECT_EQ(loaded.leftMargin, "2,54") << c.name;
        EXPECT_EQ(loaded.fontName, "Times New Roman") << c.name;
        if (std::string(c.name) == "margins") {
            // Fields after the cut go back to their defaults, such as right margin "1". Fields
            // before the cut keep the file's values.
            EXPECT_EQ(loaded.rightMargin, "1");
            EXPECT_EQ(loaded.title, "");
            EXPECT_EQ(loaded.count(), 0);
        } else {
            EXPECT_EQ(loaded.unit, TReportRec::Centimetres);
            // Only the first two entries were whole before the cut.
            EXPECT_EQ(loaded.entries(), saved.entries().mid(0, 2));
        }
    }
    QFile::remove(pathIn(dir, "rep.dat"));
    TReportRec untouched("kept");
    untouched.title = "kept";
    untouched.add(2, 2);
    // With rep.dat gone, the load keeps the title but still empties the entry list.
    untouched.LoadCurrent(settings);
    EXPECT_EQ(untouched.title, "kept");
    EXPECT_EQ(untouched.count(), 0);
}

// Builds three copies of unusualReport that differ only in name. "Stock" and "stock" differ only
// in case, for the exact-match search below.
class TemplateList : public testing::Test {
protected:
    TemplateList() : m_settings(QString::fromStdString(m_dir.path().string())) {
        for (const char* name : {"Stock", "stock", "Values"}) {
            TReportRec report = unusualReport();
            report.name = name;
            m_list.append(report);
        }
    }

    TempDir m_dir;
    QString m_settings;
    TReportList m_list;
};

TEST_F(TemplateList, RoundTripsByteForByte) {
    ASSERT_TRUE(m_list.SaveReports(m_settings));
    const QByteArray saved = readWholeFile(pathIn(m_dir, "report.dat")).value();
    EXPECT_EQ(saved.front(), '\x01');
    EXPECT_EQ(saved.back(), '\x00');
    TReportList loaded;
    EXPECT_EQ(loaded.LoadReports(m_settings), TReportList::LoadResult::Read);
    EXPECT_EQ(loaded.names(), (QStringList{"Stock", "stock", "Values"}));
    // Saving what was loaded gives the same file, so nothing is lost or reordered on the way
    // through.
    ASSERT_TRUE(loaded.SaveReports(m_settings));
    EXPECT_EQ(readWholeFile(pathIn(m_dir, "report.dat")).value(), saved);
}

TEST_F(TemplateList, ADamagedFileKeepsTheTemplatesReadWhole) {
    ASSERT_TRUE(m_list.SaveReports(m_settings));
    const QByteArray saved = readWholeFile(pathIn(m_dir, "report.dat")).value();
    // Finds where the third template's name starts: length byte 06, then "Values". Keeping 40
    // bytes past that point leaves that template incomplete.
    const qsizetype third = saved.lastIndexOf("\x06Values");
    ASSERT_GT(third, 0);
    ASSERT_TRUE(writeWholeFile(pathIn(m_dir, "report.dat"), saved.left(third + 40)));
    TReportList loaded;
    EXPECT_EQ(loaded.LoadReports(m_settings), TReportList::LoadResult::Damaged);
    // Templates read whole before the damage are kept, and only those.
    EXPECT_EQ(loaded.names(), (QStringList{"Stock", "stock"}));

    // This file does not begin with the 01 a saved list starts with. It is Damaged, and the two
    // templates from the previous load are dropped too.
    ASSERT_TRUE(writeWholeFile(pathIn(m_dir, "report.dat"), "\x05junk"));
    EXPECT_EQ(loaded.LoadReports(m_settings), TReportList::LoadResult::Damaged);
    EXPECT_EQ(loaded.count(), 0);
    QFile::remove(pathIn(m_dir, "report.dat"));
    // A missing file is reported separately from a damaged one.
    EXPECT_EQ(loaded.LoadReports(m_settings), TReportList::LoadResult::Missing);
}

TEST_F(TemplateList, FindsNamesExactlyAndDeletesByIndex) {
    // The name search is case-sensitive and returns the index, or -1 when nothing matches exactly.
    EXPECT_EQ(m_list.FindByName("stock"), 1);
    EXPECT_EQ(m_list.FindByName("STOCK"), -1);
    // Indexes out of range, above and below, are ignored.
    m_list.DeleteAt(7);
    m_list.DeleteAt(-1);
    EXPECT_EQ(m_list.count(), 3);
    m_list.DeleteAt(0);
    EXPECT_EQ(m_list.names(), (QStringList{"stock", "Values"}));
}

} // namespace
