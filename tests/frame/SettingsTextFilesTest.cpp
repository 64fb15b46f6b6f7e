/*
 * Checks the small settings text files kept in a temporary settings directory: field captions,
 * date format codes and the shutdown marker. Each test saves through the public functions, reads
 * the raw bytes back with bytesOf, then reloads them, so both the layout on disk and the round
 * trip are pinned. A failed write is provoked by putting a directory where the file should go.
 * ScriptedMessages records every message the code raises, so a test can require an error or
 * silence.
 */
#include "FieldSettingsFiles.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "ShutdownMarker.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class SettingsTextFiles : public ::testing::Test {
protected:
    TempDir settings;
    // Computed from settings, so settings must stay declared above it: members are initialised in
    // declaration order.
    QString dir = qpath(settings.path());
    ScriptedMessages messages;

    QByteArray bytesOf(const char* name) const {
        // A missing file yields the text <missing>, so a comparison fails visibly instead of
        // matching an empty expectation.
        return readWholeFile(qpath(settings / name)).value_or("<missing>");
    }
};

} // namespace

TEST_F(SettingsTextFiles, FieldCaptionsAreWindows1252LinesEndingInCrLf) {
    const QStringList captions{"Item Name", QString::fromUtf8("Catégorie"),
                               QString::fromUtf8("Cost €")};
    EXPECT_TRUE(SaveFieldCaptions(dir, captions));
    // é is expected as the single byte E9 and € as 80, which is Windows-1252, and every line, the
    // last included, ends in CR LF.
    EXPECT_EQ(bytesOf("labels.dat"), QByteArray("Item Name\r\nCat\xE9gorie\r\nCost \x80\r\n"));
    EXPECT_EQ(LoadFieldCaptions(dir), captions);

    // Files edited elsewhere may end lines in LF alone and leave the last one open.
    writeWholeFile(qpath(settings / "LABELS.DAT"), "Name\nMaker\r\n\r\nLast");
    // With the lowercase file gone, only the capitalised one is left, so the load must find the
    // file in any letter case.
    fs::remove(settings / "labels.dat");
    // The empty entry comes from the blank CR LF line, and Last is kept even though no line end
    // follows it.
    EXPECT_EQ(LoadFieldCaptions(dir), (QStringList{"Name", "Maker", "", "Last"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SettingsTextFiles, DateFormatsAreOneCodePerLine) {
    EXPECT_TRUE(LoadDateFormats(dir).isEmpty());
    EXPECT_TRUE(SaveDateFormats(dir, {0, 3, 1, 2}));
    EXPECT_EQ(bytesOf("date.dat"), "0\r\n3\r\n1\r\n2\r\n");
    EXPECT_EQ(LoadDateFormats(dir), (QList<int>{0, 3, 1, 2}));

    writeWholeFile(qpath(settings / "date.dat"), "2\r\nx\r\n7\r\n 1\r\n");
    // x and 7 both load as 0, while " 1" with its leading space loads as 1.
    EXPECT_EQ(LoadDateFormats(dir), (QList<int>{2, 0, 0, 1}));
}

TEST_F(SettingsTextFiles, AFileThatCannotBeWrittenIsReportedAndKeepsTheOldOne) {
    EXPECT_TRUE(LoadFieldCaptions(dir).isEmpty());
    // A directory with the file's name makes writing that file fail.
    fs::create_directory(settings / "labels.dat");
    fs::create_directory(settings / "date.dat");
    EXPECT_FALSE(SaveFieldCaptions(dir, {"Name"}));
    EXPECT_FALSE(SaveDateFormats(dir, {1}));
    ASSERT_EQ(messages.shown().size(), 2);
    for (const platform::Message& message : messages.shown()) {
        EXPECT_EQ(message.kind, platform::MessageKind::Error);
        EXPECT_EQ(message.text, "Could not Save Options to a File!");
    }
    // The failed save leaves the directory in place instead of replacing it.
    EXPECT_TRUE(fs::is_directory(settings / "labels.dat"));
}

TEST_F(SettingsTextFiles, TheShutdownMarkerTellsWhetherTheLastRunEndedNormally) {
    // With no marker file yet, the last shutdown counts as clean.
    EXPECT_TRUE(LastShutdownWasClean(dir));
    MarkRunning(dir);
    EXPECT_EQ(bytesOf("shut.dat"), "#10*");
    EXPECT_FALSE(LastShutdownWasClean(dir));
    MarkCleanShutdown(dir);
    EXPECT_EQ(bytesOf("shut.dat"), "@a$)");
    EXPECT_TRUE(LastShutdownWasClean(dir));

    // A marker from a Windows disk: other letter case, a line end after it.
    fs::remove(settings / "shut.dat");
    writeWholeFile(qpath(settings / "SHUT.DAT"), "@a$)\r\n");
    EXPECT_TRUE(LastShutdownWasClean(dir));
    MarkRunning(dir);
    EXPECT_EQ(bytesOf("SHUT.DAT"), "#10*");
    // MarkRunning rewrites the capitalised file it found and does not create a lowercase second
    // one.
    EXPECT_FALSE(fs::exists(settings / "shut.dat"));

    writeWholeFile(qpath(settings / "SHUT.DAT"), "garbage");
    EXPECT_FALSE(LastShutdownWasClean(dir));
}

TEST_F(SettingsTextFiles, AMarkerThatCannotBeWrittenIsSkippedSilently) {
    fs::create_directory(settings / "shut.dat");
    MarkRunning(dir);
    MarkCleanShutdown(dir);
    EXPECT_TRUE(fs::is_directory(settings / "shut.dat"));
    // Unlike caption and date saves, a marker that cannot be written raises no message.
    EXPECT_TRUE(messages.texts().isEmpty());
}
