/*
 * Checks the stored form of label definitions: each TLabelRec writes itself field by field through
 * a StreamWriter, TLabelList frames the definitions as a list in the settings file, and loading
 * reads them back. The tests build file bytes by hand with bytesOf and listOf. This covers the
 * exact default layout, byte-for-byte round trips, field entries kept clear of the list's end
 * marker, older definitions without the page settings, and damaged or missing files.
 * saveLabelTemplate, the one step that asks the user, is driven by a lambda answering from a
 * queue.
 */
#include "LabelFixture.h"
#include "LabelTemplates.h"
#include "SettingsFile.h"
#include "SettingsStream.h"

#include <QFile>
#include <deque>

namespace {

// A failed write is reported as a test failure but the writer's bytes are still returned, so the
// calling test goes on.
QByteArray bytesOf(const TLabelRec& label) {
    StreamWriter writer;
    EXPECT_TRUE(label.WriteData(writer));
    return writer.bytes();
}

// Frames items the way the label file does: a 0x01 byte opens the list, the items follow back to
// back, and a 0x00 byte where another item could start closes it.
QByteArray listOf(const QList<QByteArray>& items) {
    return QByteArray(1, '\x01') + items.join() + QByteArray(1, '\x00');
}

// A definition with every field away from its default, some of them odd.
TLabelRec everyFieldChanged() {
    // The name carries a character outside ASCII, so both the round trip and names() check its
    // encoding.
    TLabelRec label("Shelf labels €");
    label.setFields({{0, false}, {1, true}, {21, false}, {20, false}, {3, true}});
    label.labelType = TLabelRec::EuropeanStock;
    label.shape = TLabelRec::Round;
    label.stockName = "AV L7160 Address 63.5 x 38.1 mm";
    // Lengths are kept as text, so a comma decimal such as "6,35" or "29,7" must come back exactly
    // as written.
    label.labelWidth = "6,35";
    label.labelHeight = "3.81";
    label.horizontalPitch = "6.604";
    label.verticalPitch = "3.81";
    label.leftOffset = "0.721";
    label.topOffset = "1.515";
    label.across = "3";
    label.down = "7";
    label.firstLabel = "999";
    label.bodyLeft = "0.3";
    // An empty length must survive next to filled ones.
    label.bodyTop = "";
    label.bodyFontName = "DejaVu Serif";
    // Values outside the usual ranges, such as style 0xFF, a font size of -3 and a colour of -1,
    // must round-trip exactly as given.
    label.bodyFontStyle = 0xFF;
    label.bodyFontSize = 72;
    // The 300-character third line is longer than one short string holds, so the read-back expects
    // only 255 characters of it.
    label.headerLines = {"Larkspan", "Stores Ÿ", QString(300, 'x')};
    label.headerLeft = "0";
    label.headerTop = "12.5";
    label.headerFontName = "";
    label.headerFontStyle = TLabelRec::Italic | TLabelRec::StrikeOut;
    label.headerFontSize = -3;
    label.logoFile = "/home/user/logo.bmp";
    label.logoLeft = "4";
    label.logoTop = "0.25";
    label.orientation = TLabelRec::Landscape;
    label.unit = TLabelRec::Centimetres;
    label.headerFontColor = 0x00FF8000;
    label.bodyFontColor = -1;
    label.pageWidth = "21";
    label.pageHeight = "29,7";
    label.pageSize = TLabelRec::CustomPage;
    label.recordsPerLabel = 99;
    return label;
}

} // namespace

class LabelFilesTest : public LabelFixture {};

TEST_F(LabelFilesTest, ADefaultDefinitionIsWrittenFieldByFieldInItsStoredForm) {
    const QByteArray expected =
        QByteArray::fromHex("0141"                 // name "A"
                            "0100"                 // no field entries
                            "00000000"             // North American stock
                            "00000000"             // rounded rectangle
                            "0941562031325f323934" // "AV 12_294"
                            "0000000000000000"     // size, pitch, offsets, across, down: empty
                            "0131"                 // first label "1"
                            "03302e35"             // body left "0.5"
                            "03302e35"             // body top "0.5"
                            "05417269616c"         // "Arial"
                            "01"                   // bold
                            "0a000000"             // 10 points
                            "0100"                 // no header lines
                            "03302e32"             // header left "0.2"
                            "03302e32"             // header top "0.2"
                            "05417269616c"
                            "00"       // "Arial", regular
                            "08000000" // 8 points
                            "00"       // no logo
                            "03322e30"
                            "03302e32" // logo at "2.0", "0.2"
                            "00000000"
                            "00" // portrait, inches
                            "00000000"
                            "00000000" // black, black
                            "00"
                            "00"         // page width and height: empty
                            "00000000"   // Letter
                            "01000000"); // one record per label
    // The expected bytes list every field in write order, so adding, dropping or reordering a
    // field in WriteData changes this string.
    EXPECT_EQ(bytesOf(TLabelRec("A")).toHex(), expected.toHex());
}

TEST_F(LabelFilesTest, SavedDefinitionsComeBackByteForByte) {
    TLabelList list;
    list.append(everyFieldChanged());
    list.append(TLabelRec("Plain"));
    ASSERT_TRUE(list.SaveLabels(directory()));
    const QString path = settingsFilePath(directory(), TLabelList::FileName);
    const QByteArray written = *readWholeFile(path);

    TLabelList read;
    // Read means the whole file was parsed, as opposed to Damaged or Missing.
    ASSERT_EQ(read.LoadLabels(directory()), TLabelList::LoadResult::Read);
    ASSERT_EQ(read.count(), 2);
    TLabelRec expected = everyFieldChanged();
    // A short string keeps 255 bytes of a longer text.
    expected.headerLines[2] = QString(255, 'x');
    EXPECT_EQ(read.at(0), expected);
    EXPECT_EQ(read.at(1), TLabelRec("Plain"));
    EXPECT_EQ(read.names(), (QStringList{"Shelf labels €", "Plain"}));
    // Saving what was read must reproduce the first file exactly; the header line was already cut
    // to 255 on the first write, so nothing differs.
    ASSERT_TRUE(read.SaveLabels(directory()));
    EXPECT_EQ(*readWholeFile(path), written);
}

TEST_F(LabelFilesTest, FieldEntriesCountLinesInHundredsWithTheirOffset) {
    TLabelRec label("A");
    // Name, + Producer, Location as field indexes 0, 1 and 3.
    label.setFields({{0, false}, {1, true}, {3, false}});
    EXPECT_EQ(label.entries(), (QList<std::int32_t>{100, 101, 203}));
    // After the name, the entries are written in their stored, offset form rather than as
    // entries() returns them, and a final 00 closes the entry list.
    EXPECT_TRUE(bytesOf(label).startsWith(QByteArray::fromHex("0141"
                                                              "01"
                                                              "78000000"
                                                              "79000000"
                                                              "df000000"
                                                              "00")));
}

TEST_F(LabelFilesTest, NoListItemIsWrittenSoThatItsReaderTakesItForTheEnd) {
    // Line 10 with field index 4 would be stored as 1024: a first byte of 0.
    QList<TLabelField> tenLines;
    for (int line = 1; line <= 10; ++line)
        tenLines.append({line == 10 ? 4 : 0, false});
    QList<TLabelField> manyLines;
    // Fifteen rounds of the 22 fields, with each index of 1 mod 3 joining the line before, give
    // 330 entries spread over 225 lines.
    for (int round = 0; round < 15; ++round)
        for (int field = 0; field < 22; ++field)
            manyLines.append({field, field % 3 == 1});
    manyLines.first().inLine = false;

    struct Case {
        const char* what;
        TLabelRec label;
    };
    std::vector<Case> cases;
    cases.push_back({"ten lines", TLabelRec("Ten")});
    cases.back().label.setFields(tenLines);
    cases.push_back({"330 entries", TLabelRec("Many")});
    cases.back().label.setFields(manyLines);
    cases.push_back({"an entry from elsewhere", TLabelRec("Raw")});
    // These entries are set directly rather than through setFields, including a repeated 1004 and
    // a 1104.
    cases.back().label.setEntries({100, 1004, 1004, 1104});
    cases.push_back({"a blank header line", TLabelRec("Blank")});
    // The empty middle line is the header case that could be read as the end of the list.
    cases.back().label.headerLines = {"Top", "", "Bottom"};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The definition is followed by another, which must be read whole too.
        const QByteArray file = listOf({bytesOf(c.label), bytesOf(TLabelRec("After"))});
        ASSERT_TRUE(writeWholeFile(settingsFilePath(directory(), TLabelList::FileName), file));
        TLabelList read;
        ASSERT_EQ(read.LoadLabels(directory()), TLabelList::LoadResult::Read);
        ASSERT_EQ(read.count(), 2);
        EXPECT_EQ(read.at(0).fields(), c.label.fields());
        EXPECT_EQ(read.at(1), TLabelRec("After"));
        // The stored value of each entry is the entry plus 20; its low byte is the first one read,
        // so it must never be 0.
        for (std::int32_t entry : read.at(0).entries())
            EXPECT_NE((entry + 20) % 256, 0) << entry;
    }
    // The blank line comes back as a line of one space, which prints the same.
    TLabelList read;
    // The file on disk is still the one written for the last case, the blank header line.
    read.LoadLabels(directory());
    EXPECT_EQ(read.at(0).headerLines, (QStringList{"Top", " ", "Bottom"}));

    // A definition without a name would end the list: the file is not written.
    const QString path = settingsFilePath(directory(), TLabelList::FileName);
    const QByteArray before = *readWholeFile(path);
    TLabelList unnamed;
    unnamed.append(TLabelRec("Named"));
    unnamed.append(TLabelRec(""));
    // Saving fails as a whole and leaves the previous file exactly as it was.
    EXPECT_FALSE(unnamed.SaveLabels(directory()));
    EXPECT_EQ(*readWholeFile(path), before);
}

TEST_F(LabelFilesTest, DefinitionsWrittenBeforeThePageSettingsKeepTheirDefaults) {
    // The page settings take the last 23 bytes of a definition whose page lengths are empty.
    const auto older = [](const QString& name) {
        TLabelRec label = everyFieldChanged();
        label.name = name;
        label.pageWidth.clear();
        label.pageHeight.clear();
        return bytesOf(label).chopped(23);
    };
    const QByteArray file =
        listOf({older("First"), older("Second"), bytesOf(everyFieldChanged()), older("Last")});
    ASSERT_TRUE(writeWholeFile(settingsFilePath(directory(), TLabelList::FileName), file));
    TLabelList read;
    ASSERT_EQ(read.LoadLabels(directory()), TLabelList::LoadResult::Read);
    ASSERT_EQ(read.names(), (QStringList{"First", "Second", "Shelf labels €", "Last"}));
    const TLabelRec defaults;
    // The three older definitions keep everything written before the page settings, stockName
    // among them, and take the defaults for the rest.
    for (int i : {0, 1, 3}) {
        const TLabelRec& label = read.at(i);
        EXPECT_EQ(label.stockName, everyFieldChanged().stockName);
        EXPECT_EQ(label.orientation, defaults.orientation);
        EXPECT_EQ(label.unit, defaults.unit);
        EXPECT_EQ(label.pageSize, defaults.pageSize);
        EXPECT_EQ(label.recordsPerLabel, defaults.recordsPerLabel);
        EXPECT_EQ(label.bodyFontColor, defaults.bodyFontColor);
    }
    EXPECT_EQ(read.at(2).recordsPerLabel, 99);
}

TEST_F(LabelFilesTest, ADamagedFileKeepsTheDefinitionsBeforeTheDamageAndACopyOfItself) {
    const QString path = settingsFilePath(directory(), TLabelList::FileName);
    const QByteArray whole = listOf(
        {bytesOf(TLabelRec("One")), bytesOf(everyFieldChanged()), bytesOf(TLabelRec("Three"))});
    // Cutting 30 bytes off the end damages only "Three"; "One" and the second definition stay
    // whole, as the names read back show.
    const QByteArray damaged = whole.left(whole.size() - 30);
    ASSERT_TRUE(writeWholeFile(path, damaged));

    TLabelList list;
    // loadLabelTemplates keeps the definitions read before the damage, copies the damaged file to
    // label.bad and shows one warning that names the copy.
    EXPECT_EQ(labels::loadLabelTemplates(list, directory()), TLabelList::LoadResult::Damaged);
    EXPECT_EQ(list.names(), (QStringList{"One", "Shelf labels €"}));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_TRUE(m_messages.texts()[0].contains("label.bad"));
    EXPECT_EQ(*readWholeFile(directory() + "/label.bad"), damaged);
    // Told once in the run.
    labels::loadLabelTemplates(list, directory());
    EXPECT_EQ(m_messages.shown().size(), 1);

    // The list opens, then a name claims 7 bytes where only 4 remain, so even the first definition
    // fails and nothing is kept.
    ASSERT_TRUE(writeWholeFile(path, QByteArray("\x01\x07junk", 6)));
    EXPECT_EQ(list.LoadLabels(directory()), TLabelList::LoadResult::Damaged);
    EXPECT_EQ(list.count(), 0);
    QFile::remove(path);
    // A missing file is reported as Missing, and neither LoadLabels call adds a message.
    EXPECT_EQ(list.LoadLabels(directory()), TLabelList::LoadResult::Missing);
    EXPECT_EQ(m_messages.shown().size(), 1);
}

TEST_F(LabelFilesTest, SavingAsksUntilTheNameIsNewAndNotEmpty) {
    TLabelList existing;
    existing.append(TLabelRec("Stock"));
    ASSERT_TRUE(existing.SaveLabels(directory()));
    const QString path = settingsFilePath(directory(), TLabelList::FileName);

    // The empty name and the taken "Stock" are both refused with the same message before "Shelf"
    // is accepted.
    std::deque<std::optional<QString>> answers{QString(), QString("Stock"), QString("Shelf")};
    const auto ask = [&answers]() -> std::optional<QString> {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    };
    TLabelRec label = everyFieldChanged();
    // saveLabelTemplate returns the name it finally accepted.
    EXPECT_EQ(labels::saveLabelTemplate(label, directory(), ask), QString("Shelf"));
    EXPECT_EQ(m_messages.texts(), (QStringList{"This Name Is Already In Use. Please Try Again.",
                                               "This Name Is Already In Use. Please Try Again."}));
    TLabelList saved;
    saved.LoadLabels(directory());
    ASSERT_EQ(saved.names(), (QStringList{"Stock", "Shelf"}));
    label.name = "Shelf";
    label.headerLines[2] = QString(255, 'x');
    // The saved copy equals the original except for the accepted name and the header line cut to
    // 255 characters.
    EXPECT_EQ(saved.at(1), label);

    const QByteArray before = *readWholeFile(path);
    // With the queue empty, the question is cancelled, so nullopt comes back and the file is left
    // unchanged.
    EXPECT_EQ(labels::saveLabelTemplate(label, directory(), ask), std::nullopt);
    EXPECT_EQ(*readWholeFile(path), before);
}
