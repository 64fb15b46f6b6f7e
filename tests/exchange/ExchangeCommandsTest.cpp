// The Export and Import commands as a user drives them through their dialogs.
#include "ExchangeCommands.h"

#include "Charsets.h"
#include "ExchangeFixture.h"
#include "QStringPrinter.h"

#include <QFileInfo>

using exchange::Charset;
using exchange::Direction;
using exchange::ExchangeCommands;
using exchange::ExchangeDialogs;
using exchange::TextOptions;
using namespace exchange_test;

namespace {

// Answers the commands' dialogs as the test scripted them, and remembers what they were asked.
class ScriptedDialogs : public ExchangeDialogs {
public:
    // Logs which direction was asked and returns the scripted kind; an empty optional makes the
    // command end as if the user cancelled, which the cancelling test relies on.
    std::optional<FileKind> chooseFileKind(Direction direction) override {
        asked << QString("kind %1").arg(direction == Direction::Export ? "export" : "import");
        return kind;
    }
    std::optional<QString> chooseTable(Direction, const QString& directory) override {
        // Logs only the last path component, so a test can check that the chooser opened in the
        // settings' EXPIMP directory ("table in EXPIMP").
        asked << "table in " + QFileInfo(directory).fileName();
        return table;
    }
    std::optional<TextOptions> chooseTextOptions(Direction,
                                                 const std::vector<exchange::ExchangeField>& fields,
                                                 Charset charset) override {
        // The logged count and character set name let tests check that all 22 product fields and
        // the saved character set were offered, e.g. "options for 22 fields in Windows-1252".
        asked << QString("options for %1 fields in %2")
                     .arg(fields.size())
                     .arg(exchange::charsetName(charset));
        return options;
    }
    std::optional<QString> chooseTextFile(Direction) override {
        asked << "text file";
        return textFile;
    }
    // Progress goes to a recorder, so the commands run without opening any window.
    exchange::ExchangeProgress& progress() override { return m_progress; }

    // Defaults: a text file, and the table "stock" once the DBF kind is chosen; options and the
    // text file stay empty until script() fills them.
    std::optional<FileKind> kind = FileKind::Text;
    std::optional<QString> table = "stock";
    std::optional<TextOptions> options;
    std::optional<QString> textFile;
    QStringList asked;

private:
    RecordingProgress m_progress;
};

class ExchangeCommandsTest : public ExchangeFixture {
protected:
    // Each test starts with the one record "Hammer", so an export writes one line and an import
    // adds to one record.
    ExchangeCommandsTest() {
        addRecord({{ItemName, "Hammer"}});
        script(m_dialogs);
    }

    // A text file of item names, separated by commas, or the table "stock".
    void script(ScriptedDialogs& dialogs) const {
        // Only the item name column is chosen, so the exported file is exactly "Hammer\r\n".
        TextOptions chosen;
        chosen.columns = {ItemName};
        chosen.separator = ',';
        dialogs.options = chosen;
        dialogs.textFile = file("out.txt");
    }

    ExchangeCommands commands(ScriptedDialogs& dialogs) {
        // Each call builds fresh commands over the same store, settings directory and dialogs, so
        // a later command sees what an earlier one saved to settings.
        return ExchangeCommands(*m_store, fields(), settings(), dialogs);
    }
    ExchangeCommands commands() { return commands(m_dialogs); }

    ScriptedDialogs m_dialogs;
};

TEST_F(ExchangeCommandsTest, ExportAsksForTheKindThenTheOptionsThenTheFile) {
    EXPECT_TRUE(commands().Export());
    EXPECT_EQ(m_dialogs.asked,
              QStringList({"kind export", "options for 22 fields in Windows-1252", "text file"}));
    EXPECT_EQ(readFile(file("out.txt")), "Hammer\r\n");

    // Clearing the log isolates the DBF run, which asks for the kind and then the table, with no
    // options or text-file dialog.
    m_dialogs.asked.clear();
    m_dialogs.kind = ExchangeDialogs::FileKind::Dbf;
    EXPECT_TRUE(commands().Export());
    EXPECT_EQ(m_dialogs.asked, QStringList({"kind export", "table in EXPIMP"}));
    // The table "stock" becomes STOCK.DBF under settings/EXPIMP, holding the one fixture record.
    EXPECT_EQ(recordsOf(m_root / "settings" / "EXPIMP", "STOCK.DBF").size(), 1u);
}

TEST_F(ExchangeCommandsTest, CancellingAnyDialogEndsTheCommandWithoutAWord) {
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> cancel;
    } cases[] = {
        {"kind", [](ScriptedDialogs& d) { d.kind.reset(); }},
        {"options", [](ScriptedDialogs& d) { d.options.reset(); }},
        {"text file", [](ScriptedDialogs& d) { d.textFile.reset(); }},
        {"table",
         [](ScriptedDialogs& d) {
             d.kind = ExchangeDialogs::FileKind::Dbf;
             d.table.reset();
         }},
    };
    // This file must come through every cancelled export unchanged; it is checked after the loop.
    writeFile(file("out.txt"), "Saw\r\n");
    for (const Case& c : cases) {
        // Fresh dialogs per case, so one case's cancellation does not carry into the next.
        ScriptedDialogs dialogs;
        script(dialogs);
        c.cancel(dialogs);
        bool prepared = false;
        EXPECT_FALSE(commands(dialogs).Export()) << c.name;
        // The prepare callback must not run when any dialog is cancelled.
        EXPECT_FALSE(commands(dialogs).Import([&] { prepared = true; })) << c.name;
        EXPECT_FALSE(prepared) << c.name;
    }
    // No message was shown for any cancellation, and the data still holds only the fixture's
    // record.
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_EQ(readFile(file("out.txt")), "Saw\r\n");
    EXPECT_EQ(recordsOf(data()).size(), 1u);
}

TEST_F(ExchangeCommandsTest, ImportPreparesTheWindowOnlyOnceTheFileIsChosen) {
    writeFile(file("out.txt"), "Saw\r\nDrill\r\n");
    QStringList order;
    // The callback snapshots the dialog log at the moment the import prepares, which shows it runs
    // only after the text file was chosen.
    EXPECT_TRUE(commands().Import([&] { order << m_dialogs.asked.join(", "); }));
    EXPECT_EQ(order,
              QStringList({"kind import, options for 22 fields in Windows-1252, text file"}));
    // The fixture's record plus the file's two lines gives 3.
    EXPECT_EQ(recordsOf(data()).size(), 3u);
}

TEST_F(ExchangeCommandsTest, TheCharacterSetChosenIsOfferedNextTime) {
    // script() already set the options, so the arrow reaches a present value.
    m_dialogs.options->charset = Charset::Utf8;
    EXPECT_TRUE(commands().Export());
    EXPECT_EQ(exchange::LoadExchangeCharset(settings()), Charset::Utf8);
    EXPECT_TRUE(commands().Export());
    // Entries 0 to 2 are the first export's kind, options and file, and entry 3 is the second's
    // kind, so entry 4 is its options prompt.
    EXPECT_EQ(m_dialogs.asked[4], "options for 22 fields in UTF-8");
}

} // namespace
