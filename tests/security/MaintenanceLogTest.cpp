// The maintenance log: log.dat byte for byte, repeated entries, removals reaching the file at
// the end of the run, a damaged or unwritable file, and the log window.
#include "MaintenanceLog.h"

#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_Log.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace security;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so the checks below compare it exactly.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds one field as the log file stores it: a fixed marker byte, one byte holding the text's
// length, then the text.
std::string tagged(const std::string& text) {
    return '\x06' + std::string(1, static_cast<char>(text.size())) + text;
}

class MaintenanceLogTest : public ::testing::Test {
protected:
    // The C locale, an M/d/yyyy short date and a clock fixed at 10:00:05 make the date and time
    // text of each entry predictable. The destructor puts back the previous clock and the system
    // locale so later tests are unaffected.
    MaintenanceLogTest() {
        QLocale::setDefault(QLocale::c());
        platform::LocaleSettings settings;
        settings.shortDateFormat = "M/d/yyyy";
        platform::setLocale(settings);
        m_previousClock = platform::setClock(&m_clock);
    }
    ~MaintenanceLogTest() override {
        platform::setClock(m_previousClock);
        platform::resetLocaleToSystem();
        QLocale::setDefault(QLocale::system());
    }

    QString logPath() const { return QString::fromStdString((m_dir / "log.dat").string()); }

    TempDir m_dir;
    ScriptedMessages m_messages;
    platform::FixedClock m_clock{QDateTime(QDate(2024, 5, 1), QTime(10, 0, 5))};
    const platform::Clock* m_previousClock = nullptr;
};

} // namespace

// The second identical entry in the same second is dropped. Once the clock moves to 10:00:06 the
// same text is kept again. log.dat holds a leading version byte, four tagged fields per entry and
// a closing zero byte, with "Bücher" stored as the single Latin-1 byte 0xFC.
TEST_F(MaintenanceLogTest, EntriesAreWrittenAtOnceAndTheSameOneInTheSameSecondOnlyOnce) {
    MaintenanceLog log(logPath());
    log.AddLogEntry("Tools", "Database Backed Up - 3 records.");
    log.AddLogEntry("Tools", "Database Backed Up - 3 records.");
    m_clock.set(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 6)));
    log.AddLogEntry("Tools", "Database Backed Up - 3 records.");
    log.AddLogEntry("Bücher", "Database Packed.");
    ASSERT_EQ(log.entries().size(), 3);
    EXPECT_EQ(log.entries().first(),
              (LogEntry{"5/1/2024", "10:00:05", "Tools", "Database Backed Up - 3 records."}));
    const std::string expected = "\x01" + tagged("5/1/2024") + tagged("10:00:05") +
                                 tagged("Tools") + tagged("Database Backed Up - 3 records.") +
                                 tagged("5/1/2024") + tagged("10:00:06") + tagged("Tools") +
                                 tagged("Database Backed Up - 3 records.") + tagged("5/1/2024") +
                                 tagged("10:00:06") +
                                 tagged("B\xFC"
                                        "cher") +
                                 tagged("Database Packed.") + std::string(1, '\0');
    EXPECT_EQ(fileBytes(m_dir / "log.dat"), expected);

    // A fresh log loads the same three entries back from the file without showing any message.
    MaintenanceLog reread(logPath());
    reread.Load();
    EXPECT_EQ(reread.entries(), log.entries());
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// programLog is one log per program run. Remove and Clear change only the entries in memory, and
// saveProgramLog writes the file, here leaving just the version byte and the end byte.
TEST_F(MaintenanceLogTest, RemovalsReachTheFileAtTheEndOfTheRunAndADamagedFileIsLeftAlone) {
    openProgramLog(QString::fromStdString(m_dir.path().string()));
    AddLogEntry("Tools", "Database Packed.");
    AddLogEntry("Tools", "Indexes Deleted.");
    programLog().Remove({1});
    EXPECT_EQ(programLog().entries().size(), 1);
    programLog().Clear();
    saveProgramLog();
    EXPECT_EQ(fileBytes(m_dir / "log.dat"), std::string("\x01\x00", 2));

    // The length byte here claims more text than follows. Loading gives no entries, and saving
    // must leave the damaged bytes untouched and show no message.
    const std::string damaged = "\x01\x06\x40 cut short";
    std::ofstream(m_dir / "log.dat", std::ios::binary | std::ios::trunc) << damaged;
    openProgramLog(QString::fromStdString(m_dir.path().string()));
    EXPECT_TRUE(programLog().entries().isEmpty());
    saveProgramLog();
    EXPECT_EQ(fileBytes(m_dir / "log.dat"), damaged);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// The log's directory does not exist, so writing fails at once with an error message, yet the
// entry stays in memory.
TEST_F(MaintenanceLogTest, ALogThatCannotBeWrittenSaysSoAndKeepsItsEntries) {
    MaintenanceLog log(QString::fromStdString((m_dir / "missing" / "log.dat").string()));
    log.AddLogEntry("Tools", "Database Packed.");
    EXPECT_EQ(m_messages.texts(), QStringList{"Error Saving Log to a file!"});
    EXPECT_EQ(m_messages.shown().last().kind, platform::MessageKind::Error);
    EXPECT_EQ(log.entries().size(), 1);
}

// Rows 0 and 2 are selected and the Yes answer removes them, leaving "two". Clear asks each time:
// No keeps the row, and Yes empties both the table and the log.
TEST_F(MaintenanceLogTest, TheWindowRemovesTheSelectedRowsOrAllAfterAskingFirst) {
    MaintenanceLog log(logPath());
    for (const char* text : {"one", "two", "three"})
        log.AddLogEntry("Tools", text);
    TLogForm window(log);
    QTableWidget* table = window.table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Database File");
    EXPECT_EQ(table->item(1, 3)->text(), "two");
    const auto select = [table](int row) {
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(0);
    select(2);
    m_messages.answerNext(platform::MessageAnswer::Yes);
    window.deleteButton()->click();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 3)->text(), "two");
    m_messages.answerNext(platform::MessageAnswer::No);
    window.clearButton()->click();
    EXPECT_EQ(table->rowCount(), 1);
    m_messages.answerNext(platform::MessageAnswer::Yes);
    window.clearButton()->click();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(m_messages.texts(),
              (QStringList{"Remove Selected Items?", "Delete ALL Items?", "Delete ALL Items?"}));
}
