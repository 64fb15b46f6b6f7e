/*
 * Checks CaptionCommands, which keeps the list of field captions. It renames a caption through the
 * text prompt, saves the list as a named template, loads a template back and stores the captions
 * in labels.dat in the settings directory. Each command set works on m_captions with the product
 * defaults and a hook that counts applies. CaptionPrompt scripts the prompt's answers and
 * ScriptedMessages records the messages shown. A restart is imitated by building another
 * CaptionCommands over captions read back from disk.
 */
#include "CaptionCommands.h"

#include "CaptionPrompt.h"
#include "FieldSettingsFiles.h"
#include "LoadLabelsDlg.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The product's five captions; they also fill the tail of a caption list that is too short.
const QStringList kDefaults{"Item Name:", "Producer:", "Category:", "Location:", "Model Number:"};

class CaptionCommandsTest : public ::testing::Test {
protected:
    QString settings() const { return QString::fromStdString(m_settings.path().string()); }
    QString path(const QString& file) const { return settings() + "/" + file; }

    // Builds a fresh command set each call over the shared m_captions, so whatever the constructor
    // does to the list shows up in m_captions.
    std::unique_ptr<CaptionCommands> commands() {
        return std::make_unique<CaptionCommands>(m_captions, kDefaults, settings(),
                                                 [this] { ++m_applied; });
    }
    // A template chooser that picks the given name without showing anything.
    static std::optional<QString> choose(const QString& name) { return name; }

    TempDir m_settings;
    QStringList m_captions;
    int m_applied = 0;
    ScriptedMessages m_messages;
    CaptionPrompt m_prompt;
};

} // namespace

TEST_F(CaptionCommandsTest, RefusesBlankAndDuplicateCaptionsKeepingTheOldOne) {
    auto captions = commands();
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"   ", "Empty Labels are not Allowed!"},
        {"\t", "Empty Labels are not Allowed!"},
        {"Model Number:", "Duplicate Labels are not Allowed!"},
        {"MODEL number:", "Duplicate Labels are not Allowed!"},
        {"Category:", "Duplicate Labels are not Allowed!"}, // its own text
    };
    // Whitespace-only text counts as empty. Duplicates are found ignoring case, and the caption's
    // own current text counts too: "Category:" is at index 2. Every refusal leaves the captions,
    // the hook count and the disk untouched.
    for (const auto& [text, message] : refused) {
        m_prompt.answerNext(QString(text));
        EXPECT_FALSE(captions->renameCaption(2)) << text;
        EXPECT_EQ(m_messages.texts().last(), message) << text;
    }
    EXPECT_EQ(m_captions, kDefaults);
    EXPECT_EQ(m_applied, 0);
    EXPECT_FALSE(QFile::exists(path("labels.dat")));

    // A cancelled prompt returns false. The prompt was still shown with its title and the
    // caption's current text.
    m_prompt.answerNext(std::nullopt);
    EXPECT_FALSE(captions->renameCaption(2));
    EXPECT_EQ(m_prompt.titles().last(), "Change Label Text");
    EXPECT_EQ(m_prompt.initialTexts().last(), "Category:");
}

TEST_F(CaptionCommandsTest, ARenamedCaptionIsShownAndKeptAcrossRestarts) {
    // Construction alone fills an empty list with the defaults but writes no labels.dat.
    commands();
    EXPECT_EQ(m_captions, kDefaults); // an empty list takes the product's captions
    EXPECT_FALSE(QFile::exists(path("labels.dat")));

    m_prompt.answerNext(QString("Kind:"));
    ASSERT_TRUE(commands()->renameCaption(2));
    EXPECT_EQ(m_applied, 1);
    // labels.dat holds one caption per line, each ending in CRLF, the last one included.
    EXPECT_EQ(readWholeFile(path("labels.dat")),
              "Item Name:\r\nProducer:\r\nKind:\r\nLocation:\r\nModel Number:\r\n");

    // Reading labels.dat back and building new commands over it keeps the renamed caption.
    QStringList restarted = LoadFieldCaptions(settings());
    CaptionCommands again(restarted, kDefaults, settings(), [] {});
    EXPECT_EQ(restarted.at(2), "Kind:");
}

TEST_F(CaptionCommandsTest, AShortCaptionFileIsCompletedFromTheProductsCaptions) {
    // The missing entries come from the defaults by position: two are given, and indices 2 to 4
    // are filled in.
    m_captions = QStringList{"Name:", "Maker:"};
    commands();
    EXPECT_EQ(m_captions,
              (QStringList{"Name:", "Maker:", "Category:", "Location:", "Model Number:"}));
}

TEST_F(CaptionCommandsTest, TemplatesSaveLoadAndSurviveARestart) {
    auto captions = commands();
    m_prompt.answerNext(QString("Shop"));
    // The first template goes to tml1.lab, and its name is recorded in labels.tml.
    ASSERT_TRUE(captions->saveAsTemplate());
    EXPECT_EQ(m_prompt.titles().last(), "Save Labels As Template");
    EXPECT_EQ(readWholeFile(path("tml1.lab")),
              "Item Name:\r\nProducer:\r\nCategory:\r\nLocation:\r\nModel Number:\r\n");
    EXPECT_TRUE(QFile::exists(path("labels.tml")));

    m_prompt.answerNext(QString("Shop"));
    // A name already used is refused with a message and no second file. The empty name that
    // follows is refused with no message at all: the count stays at one.
    EXPECT_FALSE(captions->saveAsTemplate());
    EXPECT_EQ(m_messages.texts().last(), "Duplicate name - Template Not Saved!");
    EXPECT_FALSE(QFile::exists(path("tml2.lab")));
    m_prompt.answerNext(QString());
    EXPECT_FALSE(captions->saveAsTemplate());
    EXPECT_EQ(m_messages.texts().size(), 1);

    // Captions that differ from the template: loading "Shop" replaces them with the saved
    // defaults, calls the hook and writes them to labels.dat.
    QStringList restarted{"V:", "W:", "X:", "Y:", "Z:"};
    CaptionCommands again(restarted, kDefaults, settings(), [this] { ++m_applied; });
    ASSERT_EQ(again.templates().Count(), 1);
    ASSERT_TRUE(again.loadFromTemplate([](TLabelTemplateList&) { return choose("Shop"); }));
    EXPECT_EQ(restarted, kDefaults);
    EXPECT_EQ(m_applied, 1);
    EXPECT_EQ(LoadFieldCaptions(settings()), kDefaults);
}

TEST_F(CaptionCommandsTest, AnUnreadableTemplateRestoresTheCaptionsOfLabelsDat) {
    SaveFieldCaptions(settings(), {"A:", "B:", "C:", "D:", "E:"});
    m_captions = LoadFieldCaptions(settings());
    auto captions = commands();
    m_prompt.answerNext(QString("Mine"));
    ASSERT_TRUE(captions->saveAsTemplate());
    // With the template file gone and one caption changed in memory, the failing load puts back
    // what labels.dat holds. It still calls the hook once, so the restored captions are applied.
    QFile::remove(path("tml1.lab"));
    m_captions[1] = "Changed:";

    EXPECT_FALSE(captions->loadFromTemplate([](TLabelTemplateList&) { return choose("Mine"); }));
    EXPECT_EQ(m_messages.texts().last(), "Error Loading Template.");
    EXPECT_EQ(m_captions, (QStringList{"A:", "B:", "C:", "D:", "E:"}));
    EXPECT_EQ(m_applied, 1);
}

TEST_F(CaptionCommandsTest, TheChooserDeletesTheSelectedTemplateWhenConfirmed) {
    auto captions = commands();
    for (const char* name : {"One", "Two", "Three"}) {
        m_prompt.answerNext(QString(name));
        ASSERT_TRUE(captions->saveAsTemplate());
    }
    TLoadLabelsDlg chooser(captions->templates());
    // The chooser starts on the first template.
    EXPECT_EQ(chooser.selectedName(), "One");
    chooser.selectRow(1);
    // Answering No to the confirmation keeps all three templates.
    m_messages.answerNext(platform::MessageAnswer::No);
    chooser.DeleteBtnClick();
    EXPECT_EQ(captions->templates().Count(), 3);

    // Yes deletes row 1, "Two": its file goes and the selection moves to "Three". tml3.lab keeps
    // its number.
    m_messages.answerNext(platform::MessageAnswer::Yes);
    chooser.DeleteBtnClick();
    EXPECT_EQ(m_messages.texts().last(), "Delete Selected Template?");
    EXPECT_EQ(chooser.selectedName(), "Three");
    EXPECT_FALSE(QFile::exists(path("tml2.lab")));
    EXPECT_TRUE(QFile::exists(path("tml3.lab")));

    // Reloading labels.tml from disk shows that the deletion was saved to the index file.
    TLabelTemplateList reloaded(settings(), m_captions);
    ASSERT_TRUE(reloaded.LoadList("labels.tml"));
    ASSERT_EQ(reloaded.Count(), 2);
    EXPECT_EQ(reloaded.Item(1).name, "Three");
}
