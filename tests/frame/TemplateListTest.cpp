/*
 * Tests the template lists. Each list file in the settings directory pairs a template name with a
 * numbered content file, tmlN plus an extension for its kind. templateListBytes writes list files
 * in the stream layout that LoadList accepts, so tests can plant lists with capitalised names,
 * damage, outside paths or every number taken. LabelTemplates uses a caption list as the content,
 * saved as Windows-1252 lines. ContentTemplates repeats the same checks for filter and header
 * lists through FakeContent, which keeps its state as raw bytes and can be made to fail saving.
 */
#include "SettingsFile.h"
#include "SettingsStream.h"
#include "TempDir.h"
#include "_Templ.h"

#include <QFile>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Layout: a begin-list mark, then one name and file-name pair per template, then an end mark.
QByteArray templateListBytes(const QList<TTemplateList::Template>& templates) {
    StreamWriter writer;
    writer.BeginList();
    for (const auto& t : templates) {
        writer.writeString(t.name);
        writer.writeString(t.fileName);
    }
    writer.EndList();
    return writer.bytes();
}

QByteArray fileBytes(const fs::path& path) {
    return readWholeFile(qpath(path)).value_or("<missing>");
}

class LabelTemplates : public ::testing::Test {
protected:
    TempDir settings;
    QStringList captions{"Item Name", "Producer", QString::fromUtf8("Café")};
    // Built from the two members above it, which must therefore be declared first. The list
    // changes the captions object it is given, as the loading tests below observe.
    TLabelTemplateList list{qpath(settings.path()), captions};
};

} // namespace

TEST_F(LabelTemplates, NewTemplatesTakeTheLowestFreeContentFileNumber) {
    // A file from a Windows disk may spell a content file name in capitals: it is still taken.
    writeWholeFile(qpath(settings / "labels.tml"),
                   templateListBytes({{"One", "tml1.lab"}, {"Three", "TML3.LAB"}}));
    // Both tml1.lab and the capitalised TML3.LAB now count as taken numbers.
    ASSERT_TRUE(list.LoadList("labels.tml"));
    ASSERT_EQ(list.Count(), 2);

    EXPECT_TRUE(list.AddTemplate("Two"));
    EXPECT_TRUE(list.AddTemplate("Four"));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(2).name, "Two");
    // Two takes the free number 2 and Four skips the taken 3, so numbers are the lowest free ones,
    // not one past the highest.
    EXPECT_EQ(list.Item(2).fileName, "tml2.lab");
    EXPECT_EQ(list.Item(3).fileName, "tml4.lab");
    EXPECT_TRUE(fs::exists(settings / "tml2.lab"));
}

TEST_F(LabelTemplates, DuplicateNamesAreRefusedExactlyAsTyped) {
    ASSERT_TRUE(list.AddTemplate("Shop"));
    EXPECT_FALSE(list.AddTemplate("Shop"));
    // A name differing only in letter case is a different name.
    EXPECT_TRUE(list.AddTemplate("shop"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Find("shop"), 1);
    EXPECT_EQ(list.Find("SHOP"), -1);
    // The refused add used up no number: only tml1 and tml2 exist for the two templates.
    EXPECT_FALSE(fs::exists(settings / "tml3.lab"));
}

TEST_F(LabelTemplates, SavesLoadsAndDeletesCaptionSets) {
    ASSERT_TRUE(list.AddTemplate("Mine"));
    // The content file holds the captions current at AddTemplate, one CR LF line each, with é as
    // the byte E9.
    EXPECT_EQ(fileBytes(settings / "tml1.lab"), QByteArray("Item Name\r\nProducer\r\nCaf\xE9\r\n"));
    ASSERT_TRUE(list.SaveList("labels.tml"));

    captions = QStringList{"Something", "Else"};
    TLabelTemplateList reloaded(qpath(settings.path()), captions);
    // The list file is found in any letter case.
    ASSERT_TRUE(reloaded.LoadList("LABELS.TML"));
    ASSERT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(reloaded.Item(0).name, "Mine");
    EXPECT_TRUE(reloaded.LoadTemplate("Mine"));
    // Loading wrote the saved captions back into the very list the reloaded object was given.
    EXPECT_EQ(captions, (QStringList{"Item Name", "Producer", QString::fromUtf8("Café")}));
    EXPECT_FALSE(reloaded.LoadTemplate("Other"));

    reloaded.DeleteTemplate(0);
    EXPECT_EQ(reloaded.Count(), 0);
    EXPECT_FALSE(fs::exists(settings / "tml1.lab"));
}

TEST_F(LabelTemplates, AnUnreadableTemplateBringsBackTheSavedCaptions) {
    writeWholeFile(qpath(settings / "labels.dat"), "Name\r\nMaker\r\n");
    ASSERT_TRUE(list.AddTemplate("Gone"));
    fs::remove(settings / "tml1.lab");
    // When the content file is gone, loading fails and the captions fall back to those saved in
    // labels.dat.
    EXPECT_FALSE(list.LoadTemplate("Gone"));
    EXPECT_EQ(captions, (QStringList{"Name", "Maker"}));
}

TEST_F(LabelTemplates, ADamagedListFileKeepsTheTemplatesBeforeTheDamage) {
    const QByteArray whole =
        templateListBytes({{"A", "tml1.lab"}, {"B", "tml2.lab"}, {"C", "tml3.lab"}});
    // Cutting off the last eight bytes leaves the final entry incomplete. LoadList reports failure
    // but keeps A and B.
    writeWholeFile(qpath(settings / "labels.tml"), whole.left(whole.size() - 8));
    EXPECT_FALSE(list.LoadList("labels.tml"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1).name, "B");

    // A missing list file also fails and leaves the list empty.
    EXPECT_FALSE(list.LoadList("missing.tml"));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(LabelTemplates, ContentFilesOutsideTheSettingsDirectoryAreNeverTouched) {
    TempDir elsewhere;
    writeWholeFile(qpath(elsewhere / "victim"), "keep");
    // A relative path that climbs out of the settings directory. That entry is dropped, yet
    // LoadList still succeeds.
    const QString outside = qpath(fs::relative(elsewhere / "victim", settings.path()));
    writeWholeFile(qpath(settings / "labels.tml"),
                   templateListBytes({{"Bad", outside}, {"Good", "tml1.lab"}}));
    EXPECT_TRUE(list.LoadList("labels.tml"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0).name, "Good");
    list.DeleteTemplate(0);
    // Deleting the remaining template leaves the outside file untouched.
    EXPECT_EQ(fileBytes(elsewhere / "victim"), "keep");
}

TEST_F(LabelTemplates, NothingIsAddedWhenNoContentFileNameIsFree) {
    QList<TTemplateList::Template> full;
    // Every number from 1 to 32000 is taken, so AddTemplate must fail and the count must stay
    // unchanged.
    for (int n = 1; n <= 32000; ++n)
        full.append({QString::number(n), "tml" + QString::number(n) + ".lab"});
    writeWholeFile(qpath(settings / "labels.tml"), templateListBytes(full));
    ASSERT_TRUE(list.LoadList("labels.tml"));
    EXPECT_FALSE(list.AddTemplate("One more"));
    EXPECT_EQ(list.Count(), 32000);
}

namespace {

// Stands in for the filter list and the header bar.
class FakeContent : public TemplateContent {
public:
    QByteArray state;
    bool failSaving = false;

    bool saveTo(const QString& path) const override {
        // Saving fails either when failSaving is set or when the write itself fails.
        return !failSaving && writeWholeFile(path, state);
    }
    bool loadFrom(const QString& path) override {
        const auto bytes = readWholeFile(path);
        // A failed read keeps the old state, so a test can see whether the list cleared the
        // content before loading.
        state = bytes.value_or(state);
        return bytes.has_value();
    }
    void clear() override { state.clear(); }
};

struct ContentKind {
    const char* extension;
    const char* listFileName;
    std::function<std::unique_ptr<TTemplateList>(const QString&, TemplateContent&)> make;
};

// Names each parameter in gtest output by its extension.
void PrintTo(const ContentKind& kind, std::ostream* os) {
    *os << kind.extension;
}

class ContentTemplates : public ::testing::TestWithParam<ContentKind> {
protected:
    TempDir settings;
    FakeContent content;
    // Made through GetParam, so each instantiation gets a filter or a header list. settings and
    // content must be declared above it.
    std::unique_ptr<TTemplateList> list = GetParam().make(qpath(settings.path()), content);
    fs::path contentFile(int n) const {
        return settings / ("tml" + std::to_string(n) + GetParam().extension);
    }
};

} // namespace

TEST_P(ContentTemplates, SaveLoadAndDeleteTheirContentFiles) {
    content.state = "first layout";
    ASSERT_TRUE(list->AddTemplate("First"));
    content.state = "second layout";
    ASSERT_TRUE(list->AddTemplate("Second"));
    EXPECT_EQ(fileBytes(contentFile(1)), "first layout");
    EXPECT_EQ(fileBytes(contentFile(2)), "second layout");
    ASSERT_TRUE(list->SaveList(GetParam().listFileName));

    FakeContent other;
    auto reloaded = GetParam().make(qpath(settings.path()), other);
    ASSERT_TRUE(reloaded->LoadList(GetParam().listFileName));
    ASSERT_EQ(reloaded->Count(), 2);
    EXPECT_TRUE(reloaded->LoadTemplate("First"));
    EXPECT_EQ(other.state, "first layout");

    reloaded->DeleteTemplate(0);
    EXPECT_FALSE(fs::exists(contentFile(1)));
    EXPECT_TRUE(fs::exists(contentFile(2)));
    // Deleting index 0 moves Second from index 1 to index 0.
    EXPECT_EQ(reloaded->Find("Second"), 0);
}

TEST_P(ContentTemplates, LoadingClearsTheContentFirst) {
    ASSERT_TRUE(list->AddTemplate("Lost"));
    fs::remove(contentFile(1));
    content.state = "current";
    EXPECT_FALSE(list->LoadTemplate("Lost"));
    // The content is cleared even though the load then fails.
    EXPECT_TRUE(content.state.isEmpty());
}

TEST_P(ContentTemplates, AContentThatCannotBeSavedAddsNoTemplate) {
    content.failSaving = true;
    // A failed content save adds no entry.
    EXPECT_FALSE(list->AddTemplate("Unsaved"));
    EXPECT_EQ(list->Count(), 0);
}

// Test names are the extension without its dot (info.param.extension + 1): flt and hdr.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentTemplates,
    ::testing::Values(ContentKind{".flt", TFilterTemplateList::ListFileName,
                                  [](const QString& dir, TemplateContent& content) {
                                      return std::make_unique<TFilterTemplateList>(dir, content);
                                  }},
                      ContentKind{".hdr", THeaderTemplateList::ListFileName,
                                  [](const QString& dir, TemplateContent& content) {
                                      return std::make_unique<THeaderTemplateList>(dir, content);
                                  }}),
    [](const auto& info) { return std::string(info.param.extension + 1); });
