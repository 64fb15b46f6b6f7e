/*
 * Checks the saved report set-ups kept by HtmlTemplateModel. The tests cover saving the current
 * set-up under a name, replacing a name already in use only after a confirmed warning, refusing an
 * empty name, deleting the chosen template after a question, and the text lines templateDetails
 * builds to describe a template. Each test first installs ScriptedMessages, so the model's
 * questions and warnings are captured and can be answered in advance with answerNext. Each then
 * checks both the template list and the messages shown.
 */
#include "HtmlTemplates.h"
#include "QtPrinting.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace html;
using platform::MessageAnswer;

namespace {

// Builds a set-up that differs from the default only by its name, which is enough for tests that
// look at names, order and the chosen index.
THtmlData named(const QString& name) {
    THtmlData setup;
    setup.name = name;
    return setup;
}

QStringList namesOf(const HtmlTemplateModel& model) {
    return model.names();
}

TEST(SavedSetups, SavingAppendsANewTemplateMadeFromTheCurrentSetUp) {
    ScriptedMessages messages;
    // The model starts in Save mode with two templates, so the new one must land at index 2.
    HtmlTemplateModel model({named("Shop"), named("Stock")}, HtmlTemplateModel::Mode::Save);
    THtmlData current;
    current.fields << TDataField("Cost");
    current.generateImageFiles = false;
    current.reportDirectory = "/www";

    ASSERT_TRUE(model.saveAs(current, "Insurance", {"For the insurer", "All rooms"}));
    EXPECT_EQ(namesOf(model), (QStringList{"Shop", "Stock", "Insurance"}));
    const THtmlData& saved = model.templates().last();
    EXPECT_EQ(saved.fields, current.fields);
    EXPECT_EQ(saved.reportDirectory, "/www");
    EXPECT_EQ(saved.description, (QStringList{"For the insurer", "All rooms"}));
    // A template always writes its pictures; loading it keeps the user's own choice.
    EXPECT_TRUE(saved.generateImageFiles);
    // After saving, the new template is the chosen one: index 2 of the three.
    EXPECT_EQ(model.chosen(), 2);
    // A name not yet in use needs no question, so nothing is shown at all.
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(SavedSetups, ANameInUseInAnyLetterCaseIsReplacedOnlyAfterTheQuestion) {
    ScriptedMessages messages;
    HtmlTemplateModel model({named("Shop"), named("Stock"), named("Web")},
                            HtmlTemplateModel::Mode::Save);
    THtmlData current;
    current.reportDirectory = "/new";

    // The queued No answers the replace warning, so saveAs returns false and the list stays as it
    // was.
    messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(model.saveAs(current, "STOCK", {}));
    EXPECT_EQ(namesOf(model), (QStringList{"Shop", "Stock", "Web"}));

    // Asked again with no answer queued, the replacement goes ahead: the old Stock entry is
    // removed and the new one is appended under the spelling just typed, so Web moves up to index
    // 1.
    EXPECT_TRUE(model.saveAs(current, "STOCK", {}));
    EXPECT_EQ(namesOf(model), (QStringList{"Shop", "Web", "STOCK"}));
    EXPECT_EQ(model.templates().last().reportDirectory, "/new");
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, "Template already exists! Do you want to Replace it?");
    EXPECT_EQ(messages.shown()[0].kind, platform::MessageKind::Warning);
}

TEST(SavedSetups, AnEmptyNameIsRefused) {
    ScriptedMessages messages;
    HtmlTemplateModel model({}, HtmlTemplateModel::Mode::Save);
    EXPECT_FALSE(model.saveAs(THtmlData(), "", {}));
    EXPECT_TRUE(model.templates().isEmpty());
    // The name check stops the save before anything else, so an empty name produces only this
    // message and adds no template.
    EXPECT_EQ(messages.texts(), QStringList{"You must enter Template Name!"});
}

TEST(SavedSetups, DeletingAsksAndChoosesTheFirstAgain) {
    ScriptedMessages messages;
    HtmlTemplateModel model({named("Shop"), named("Stock"), named("Web")},
                            HtmlTemplateModel::Mode::Load);
    // In Load mode the first template starts out chosen.
    EXPECT_EQ(model.chosen(), 0);
    model.choose(2);
    messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(model.deleteChosen());
    EXPECT_EQ(model.chosenTemplate()->name, "Web");

    // Deleting the last entry moves the choice back to the first template, not to its neighbour.
    EXPECT_TRUE(model.deleteChosen());
    EXPECT_EQ(namesOf(model), (QStringList{"Shop", "Stock"}));
    EXPECT_EQ(model.chosen(), 0);
    EXPECT_TRUE(model.deleteChosen());
    EXPECT_TRUE(model.deleteChosen());
    // Once the list is empty, the choice is -1 and chosenTemplate gives nullptr.
    EXPECT_EQ(model.chosen(), -1);
    EXPECT_EQ(model.chosenTemplate(), nullptr);
    EXPECT_FALSE(model.deleteChosen()); // nothing left: not even asked
    // Four questions in all: the refused one and the three deletions; the call on the empty list
    // adds none.
    EXPECT_EQ(messages.texts(),
              QStringList(4, "Are you sure you want to Delete selected Template?"));
}

TEST(SavedSetups, DetailsDescribeWhatATemplatePublishes) {
    THtmlData flat = named("Plain list");
    flat.reportDirectory = "/www/list";
    flat.fields << TDataField("Name") << TDataField("Cost");
    flat.mainPage.page.title = "My things";
    flat.body.format = TBodyFormat::Plain;
    // A flat one-level set-up with no grouping lists its fields indented by three spaces, and its
    // main page, not embedded in a table, shows its title and then the body format.
    EXPECT_EQ(
        templateDetails(flat),
        (QStringList{"Report Name: Plain list", "Report Directory: /www/list",
                     "Report Type: 1-Level", "Grouping: None", "Data Fields:", "   Name", "   Cost",
                     "Main Page Options:", "   Title: My things", "   Body Format: Plain"}));

    THtmlData site = named("Site");
    site.reportType = TReportType::ThreeLevel;
    site.groupBy1 = 1;
    site.groupBy2 = 2;
    site.mainPage.page.embedInTable = true;
    site.mainPage.page.leftMargin = 20;
    site.mainPage.page.menu = TPageMenu::Both;
    site.mainPage.horizontalMenu.items << THtmlMenuItem{"Home", {}, {}, {}, true}
                                       << THtmlMenuItem{"Shop", {}, {}, {}, true};
    site.mainPage.verticalMenu.items << THtmlMenuItem{"Help", {}, {}, {}, true};
    site.level2Page.page.title = "Rooms";
    site.level2Page.page.embedInTable = true;
    site.level3Page.page.title = "Items";
    // With both grouping levels set the grouping reads 2-Level. Only pages embedded in a table
    // show a margin and a menu line. Each menu item is followed by a space, and a page without a
    // menu says No Menu. The body format appears once, on the deepest page.
    EXPECT_EQ(templateDetails(site),
              (QStringList{"Report Name: Site", "Report Directory: ", "Report Type: 3-Level",
                           "Grouping: 2-Level", "Data Fields:", "Main Page Options:", "   Title: ",
                           "   Left Page Margin: 20", "   Horizontal Menu:", "     Home Shop ",
                           "   Vertical Menu:", "     Help ",
                           "Level-2 Page Options:", "   Title: Rooms", "   No Menu",
                           "Level-3 Page Options:", "   Title: Items", "   Body Format: Tabular"}));

    site.reportType = TReportType::TwoLevel;
    site.groupBy2 = 0;
    // mid(2, 2) takes the type and grouping entries: with groupBy2 cleared, only one grouping
    // level remains.
    EXPECT_EQ(templateDetails(site).mid(2, 2),
              (QStringList{"Report Type: 2-Level", "Grouping: 1-Level"}));
    // With two levels, the body format line still closes the details.
    EXPECT_EQ(templateDetails(site).last(), "   Body Format: Tabular");
}

} // namespace
