/*
 * Tests the wizard's model without widgets, using six captions with a column class each, so the
 * group, link and target lists can filter by class. The fixture's show() builds a set-up from
 * captions and hands it to showSetup, which tidies it; later calls act on the model's current
 * field and attribute set, so a test chooses a field or a set before storing controls. Questions
 * are answered, and their texts recorded, by the scripted message stub. Case tables run one
 * scenario per row over the same model, each row starting again from show() or showSetup().
 */
#include "HtmlWizardModel.h"
#include "QtPrinting.h"
#include "ScriptedMessages.h"

#include <functional>
#include <gtest/gtest.h>

using namespace html;
using platform::MessageAnswer;

namespace {

// Field positions: Name text, Cost number, Bought date, Notes memo, Photo picture, Site text.
const QStringList kCaptions = {"Name", "Cost", "Bought", "Notes", "Photo", "Site"};
// Same order as kCaptions: the memo and picture classes keep Notes and Photo out of the group
// list, Notes stays out of the link list, and only text columns become link targets.
const QList<ColumnClass> kClasses = {ColumnClass::Text, ColumnClass::Number,  ColumnClass::Date,
                                     ColumnClass::Memo, ColumnClass::Picture, ColumnClass::Text};
// A set-up with no directory publishes to html under this path.
const QString kSettings = QStringLiteral("/settings");

class WizardModel : public ::testing::Test {
protected:
    WizardModel() : m_model(kCaptions, kClasses, kSettings) {}

    // Each caption becomes a field with default attributes, replacing whatever the model showed.
    void show(const QStringList& fields) {
        THtmlData setup;
        for (const QString& caption : fields)
            setup.fields << TDataField(caption);
        m_model.showSetup(setup);
    }
    // The shown controls with a colour put in.
    FieldControls withColor(TColor color) const {
        // Starts from what the model shows, so only the colour differs from the current controls.
        FieldControls shown = m_model.fieldControls();
        shown.attributes.color = color;
        return shown;
    }

    ScriptedMessages m_messages;
    HtmlWizardModel m_model;
};

TEST_F(WizardModel, ShowingASetUpPutsItInOrderWithoutAWord) {
    struct Case {
        const char* name;
        std::function<void(THtmlData&)> prepare;
        std::function<void(const THtmlData&)> expect;
    };
    const QList<Case> cases = {
        {"no directory means html in the settings directory", [](THtmlData&) {},
         [](const THtmlData& s) { EXPECT_EQ(s.reportDirectory, "/settings/html"); }},
        {"a directory is kept", [](THtmlData& s) { s.reportDirectory = "/www/site"; },
         [](const THtmlData& s) { EXPECT_EQ(s.reportDirectory, "/www/site"); }},
        {"a gone caption drops its field, its links and both group-bys",
         [](THtmlData& s) {
             // Only Colour is gone: "name" in lower case still counts, as the two fields left over
             // show.
             s.fields << TDataField("name") << TDataField("Colour") << TDataField("Cost");
             s.linkFields = QStringList{"Name", "Colour"};
             s.linkTargets = QStringList{"Site", "Site"};
             // Dropping a field resets both group-bys and the report type, even though these
             // indexes were in range.
             s.groupBy1 = 1;
             s.groupBy2 = 2;
             s.reportType = TReportType::ThreeLevel;
         },
         [](const THtmlData& s) {
             EXPECT_EQ(s.fields.size(), 2);
             EXPECT_EQ(s.linkFields, QStringList{"Name"});
             EXPECT_EQ(s.groupBy1, 0);
             EXPECT_EQ(s.groupBy2, 0);
             EXPECT_EQ(s.reportType, TReportType::OneLevel);
         }},
        {"2 levels without a first group-by become 1 level",
         [](THtmlData& s) { s.reportType = TReportType::TwoLevel; },
         [](const THtmlData& s) { EXPECT_EQ(s.reportType, TReportType::OneLevel); }},
        {"3 levels without a second group-by become 1 level",
         [](THtmlData& s) {
             s.groupBy1 = 1;
             s.reportType = TReportType::ThreeLevel;
         },
         [](const THtmlData& s) {
             EXPECT_EQ(s.reportType, TReportType::OneLevel);
             EXPECT_EQ(s.groupBy1, 1);
         }},
        {"3 levels with both group-bys stay",
         [](THtmlData& s) {
             s.groupBy1 = 1;
             s.groupBy2 = 3;
             s.reportType = TReportType::ThreeLevel;
         },
         [](const THtmlData& s) { EXPECT_EQ(s.reportType, TReportType::ThreeLevel); }},
        {"a group-by past the group fields names none",
         [](THtmlData& s) {
             s.groupBy1 = 5; // there are four group fields
             s.reportType = TReportType::TwoLevel;
         },
         [](const THtmlData& s) {
             EXPECT_EQ(s.groupBy1, 0);
             EXPECT_EQ(s.reportType, TReportType::OneLevel);
         }},
    };
    // Each row starts from a fresh THtmlData, so no setting carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THtmlData setup;
        c.prepare(setup);
        m_model.showSetup(setup);
        c.expect(m_model.setup());
    }
    // The tidying happens without any message.
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(WizardModel, ListsOfferTheFieldsTheirRoleAllows) {
    // Index 0 of each list is NONE, so a group-by or link index of 0 means none, and field indexes
    // start at 1.
    EXPECT_EQ(m_model.groupItems(), (QStringList{"NONE", "Name", "Cost", "Bought", "Site"}));
    EXPECT_EQ(m_model.linkFieldItems(),
              (QStringList{"NONE", "Name", "Cost", "Bought", "Photo", "Site"}));
    EXPECT_EQ(m_model.linkTargetItems(), (QStringList{"NONE", "Name", "Site"}));
}

TEST_F(WizardModel, FieldListOperations) {
    using Step = std::function<void(HtmlWizardModel&)>;
    struct Case {
        const char* name;
        QStringList start;
        int current;
        Step step;
        QStringList selected;
        int currentAfter;
    };
    // Each row: starting selection, current row, one operation, then the expected selection and
    // current row.
    const QList<Case> cases = {
        {"include appends and makes current",
         {"Cost"},
         0,
         [](auto& m) { m.include(0); },
         {"Cost", "Name"},
         1},
        {"including a selected caption adds nothing",
         {"Cost", "Name"},
         0,
         [](auto& m) { m.include(1); },
         {"Cost", "Name"},
         0},
        {"include all takes every caption in order",
         {"Site"},
         0,
         [](auto& m) { m.includeAll(); },
         kCaptions,
         0},
        {"exclude makes the next one current",
         {"Name", "Cost", "Site"},
         1,
         [](auto& m) { m.exclude(); },
         {"Name", "Site"},
         1},
        {"excluding the last makes the new last current",
         {"Name", "Cost", "Site"},
         2,
         [](auto& m) { m.exclude(); },
         {"Name", "Cost"},
         1},
        {"exclude all leaves none current",
         {"Name", "Cost"},
         1,
         [](auto& m) { m.excludeAll(); },
         {},
         -1},
        {"move up takes the current one along",
         {"Name", "Cost", "Site"},
         2,
         [](auto& m) { m.moveUp(); },
         {"Name", "Site", "Cost"},
         1},
        {"move up at the top does nothing",
         {"Name", "Cost"},
         0,
         [](auto& m) { m.moveUp(); },
         {"Name", "Cost"},
         0},
        {"move down",
         {"Name", "Cost", "Site"},
         0,
         [](auto& m) { m.moveDown(); },
         {"Cost", "Name", "Site"},
         1},
        {"move down at the bottom does nothing",
         {"Name", "Cost"},
         1,
         [](auto& m) { m.moveDown(); },
         {"Name", "Cost"},
         1},
    };
    // show() resets the selection before each row; chooseField then sets the row the operation
    // acts on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.start);
        m_model.chooseField(c.current);
        c.step(m_model);
        EXPECT_EQ(m_model.selectedFields(), c.selected);
        EXPECT_EQ(m_model.currentField(), c.currentAfter);
    }
}

TEST_F(WizardModel, IncludeMovesTheChoiceInAllFieldsDown) {
    show({});
    // include returns the row to choose next in all fields: including row 0 gives 1.
    EXPECT_EQ(m_model.include(0), 1);
    EXPECT_EQ(m_model.include(0), 1); // already selected: nothing added, still moves on
    // Row 5 is the last of six captions, so it stays at 5.
    EXPECT_EQ(m_model.include(5), 5); // the last line stays chosen
    EXPECT_EQ(m_model.selectedFields(), (QStringList{"Name", "Site"}));
}

TEST_F(WizardModel, FieldsComeBackWithDefaultAttributes) {
    show({"Name", "Cost"});
    // Turns on individual attributes, so the colour below goes into Name's own label attributes.
    m_model.setIndividualAttributes(true, m_model.fieldControls());
    FieldControls edited = withColor(0x0000ff);
    edited.label = "Item";
    edited.widthText = "120";
    m_model.storeField(edited);

    m_model.exclude(); // Name goes, Cost is current
    m_model.include(0);
    // The re-included Name equals a default field: its label, width and colour were not kept.
    EXPECT_EQ(m_model.setup().fields.last(), TDataField("Name"));

    m_model.chooseField(0);
    m_model.storeField(withColor(0x00ff00));
    // After include all, every field equals a default one, the colour just stored on Name
    // included.
    m_model.includeAll();
    for (const TDataField& field : m_model.setup().fields)
        EXPECT_EQ(field, TDataField(field.caption));
}

TEST_F(WizardModel, FieldControlsAreStoredIntoTheSetTheyShow) {
    show({"Name", "Cost"});
    FieldControls shown = withColor(0x123456);
    shown.label = "Price";
    shown.widthText = "wide"; // not a whole number
    shown.digits = 4;
    shown.calculateTotal = true;
    m_model.storeField(shown);
    const TDataField& field = m_model.setup().fields[0];
    EXPECT_EQ(field.label, "Price");
    // A width that is not a whole number is stored as 0.
    EXPECT_EQ(field.width, 0);
    EXPECT_EQ(field.digits, 4);
    EXPECT_TRUE(field.calculateTotal);
    // Without individual attributes the label set shown is the shared one.
    EXPECT_EQ(m_model.setup().body.label.color, 0x123456);
    EXPECT_EQ(field.labelAttributes, TTextAttributes());

    // Changing to the data set stores the label controls first, then shows the data set.
    m_model.chooseAttributeSet(AttributeSet::Data, withColor(0x654321));
    EXPECT_EQ(m_model.setup().body.label.color, 0x654321);
    // After the switch, the controls show the shared data attributes.
    EXPECT_EQ(m_model.fieldControls().attributes, m_model.setup().body.data);
}

TEST_F(WizardModel, IndividualAttributesCopyTheSharedOnesToTheCurrentFieldOnly) {
    show({"Name", "Cost", "Site"});
    // Individual attributes are off, so this colour goes to the shared label set.
    m_model.storeField(withColor(0x111111)); // the shared label colour
    m_model.chooseField(1);

    // Turning them on copies the shared label attributes into the current field, Cost, only; Name
    // keeps colour 0.
    m_model.setIndividualAttributes(true, m_model.fieldControls());
    EXPECT_EQ(m_model.setup().fields[1].labelAttributes.color, 0x111111);
    EXPECT_EQ(m_model.setup().fields[0].labelAttributes.color, 0);

    // Stores now go to Cost alone; the shared set and Site stay as they were.
    m_model.storeField(withColor(0x222222));
    EXPECT_EQ(m_model.setup().fields[1].labelAttributes.color, 0x222222);
    EXPECT_EQ(m_model.setup().body.label.color, 0x111111);
    EXPECT_EQ(m_model.setup().fields[2].labelAttributes.color, 0);

    // Turning it off makes the shown attributes the shared ones.
    m_model.setIndividualAttributes(false, m_model.fieldControls());
    EXPECT_EQ(m_model.setup().body.label.color, 0x222222);
}

TEST_F(WizardModel, ADataTableColourEndsTheTransparentTable) {
    show({"Name"});
    // A new body starts with a transparent table.
    ASSERT_TRUE(m_model.setup().body.transparentTable);
    // A table colour chosen while the label set is shown keeps the table transparent; only with
    // the data set shown does transparency end.
    m_model.tableColorChosen(); // label set shown
    EXPECT_TRUE(m_model.setup().body.transparentTable);
    m_model.chooseAttributeSet(AttributeSet::Data, m_model.fieldControls());
    m_model.tableColorChosen();
    EXPECT_FALSE(m_model.setup().body.transparentTable);
}

TEST_F(WizardModel, GroupingDecidesWhichReportTypesAreAllowed) {
    const QString needsFirst = "You must select \"GroupBy (1st Level)\" on Data page first!";
    const QString needsBoth = "You must select \"GroupBy (1st Level)\" and \"GroupBy (2nd "
                              "Level)\" on Data page first!";
    struct Case {
        int groupBy1;
        int groupBy2;
        TReportType chosen;
        TReportType result;
        QString message;
    };
    // Each row: first group-by, second group-by, chosen type, resulting type and the expected
    // message, if any.
    const QList<Case> cases = {
        {0, 0, TReportType::TwoLevel, TReportType::OneLevel, needsFirst},
        {0, 0, TReportType::ThreeLevel, TReportType::OneLevel, needsBoth},
        {2, 0, TReportType::TwoLevel, TReportType::TwoLevel, {}},
        {2, 0, TReportType::ThreeLevel, TReportType::TwoLevel, needsBoth},
        {2, 1, TReportType::ThreeLevel, TReportType::ThreeLevel, {}},
        {2, 1, TReportType::OneLevel, TReportType::OneLevel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2 %3").arg(c.groupBy1).arg(c.groupBy2).arg(int(c.chosen)).toStdString());
        // A stub created fresh for each row, so each row's messages are read on their own.
        ScriptedMessages messages;
        show({});
        m_model.chooseGroupBy1(c.groupBy1);
        m_model.chooseGroupBy2(c.groupBy2);
        // With grouping on, two levels are chosen first, so a refused ThreeLevel stays at TwoLevel
        // and OneLevel is reached by lowering from TwoLevel.
        if (c.groupBy1 != 0)
            m_model.chooseReportType(TReportType::TwoLevel);
        EXPECT_EQ(m_model.chooseReportType(c.chosen), c.result);
        EXPECT_EQ(m_model.setup().reportType, c.result);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(WizardModel, DroppingAGroupByLowersTheReportType) {
    show({});
    m_model.chooseGroupBy1(1);
    m_model.chooseGroupBy2(3);
    m_model.chooseReportType(TReportType::ThreeLevel);

    // Removing the second group-by lowers three levels to two without a message.
    m_model.chooseGroupBy2(0);
    EXPECT_EQ(m_model.setup().reportType, TReportType::TwoLevel);
    m_model.chooseGroupBy2(3);
    m_model.chooseReportType(TReportType::ThreeLevel);

    // Removing the first group-by clears the second, disables it and lowers the report to one
    // level.
    m_model.chooseGroupBy1(0);
    EXPECT_EQ(m_model.setup().reportType, TReportType::OneLevel);
    EXPECT_EQ(m_model.setup().groupBy2, 0);
    EXPECT_FALSE(m_model.groupBy2Enabled());
    m_model.chooseGroupBy2(2); // disabled: stays none
    EXPECT_EQ(m_model.setup().groupBy2, 0);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(WizardModel, DefineOpensTheBodyOfTheDeepestLevelAndGroupIndexesAboveIt) {
    struct Case {
        TReportType type;
        PageLevel level;
        PageGroup group;
        PageKind kind;
    };
    const QList<Case> cases = {
        {TReportType::OneLevel, PageLevel::Main, PageGroup::Attributes, PageKind::Attributes},
        {TReportType::OneLevel, PageLevel::Main, PageGroup::Header, PageKind::Header},
        {TReportType::OneLevel, PageLevel::Main, PageGroup::Footer, PageKind::Footer},
        {TReportType::OneLevel, PageLevel::Main, PageGroup::Body, PageKind::Body},
        {TReportType::TwoLevel, PageLevel::Main, PageGroup::Body, PageKind::GroupIndex},
        {TReportType::TwoLevel, PageLevel::Level2, PageGroup::Body, PageKind::Body},
        {TReportType::ThreeLevel, PageLevel::Main, PageGroup::Body, PageKind::GroupIndex},
        {TReportType::ThreeLevel, PageLevel::Level2, PageGroup::Body, PageKind::GroupIndex},
        {TReportType::ThreeLevel, PageLevel::Level3, PageGroup::Body, PageKind::Body},
        {TReportType::ThreeLevel, PageLevel::Level3, PageGroup::Footer, PageKind::Footer},
    };
    // Body on the deepest level opens the body dialog and Body on a level above it opens the group
    // index, while the other groups open their own kind, as the Main and Level3 rows show.
    for (const Case& c : cases)
        EXPECT_EQ(HtmlWizardModel::defineKind(c.type, c.level, c.group), c.kind)
            << int(c.type) << ' ' << int(c.level) << ' ' << int(c.group);
    EXPECT_EQ(HtmlWizardModel::defineCaption(PageLevel::Level2),
              "Define Attributes - 2nd Level Pages");
}

TEST_F(WizardModel, TheAttributeDialogsCopiesComeBackButNotTheImageFilesChoice) {
    show({"Name"});
    // setup() gives write access to the model's set-up.
    m_model.setup().generateImageFiles = false;
    THtmlData copy = m_model.setup();
    copy.generateImageFiles = true;
    copy.body.format = TBodyFormat::Plain;
    TPageData page;
    page.page.title = "Category";
    // Takes the attribute dialog's set-up copy together with the page edited for the given level.
    m_model.acceptAttributes(copy, PageLevel::Level2, page);
    EXPECT_EQ(m_model.setup().body.format, TBodyFormat::Plain);
    EXPECT_EQ(m_model.setup().level2Page.page.title, "Category");
    // The model keeps its own image-file choice, though the copy turned it on.
    EXPECT_FALSE(m_model.setup().generateImageFiles);
}

TEST_F(WizardModel, HyperlinkPairs) {
    show({});
    // Indexes are into linkFieldItems and linkTargetItems, where 0 is NONE; a 0 on either side is
    // refused without a message.
    EXPECT_FALSE(m_model.addLink(0, 1)); // NONE
    EXPECT_FALSE(m_model.addLink(1, 0));
    EXPECT_TRUE(m_model.addLink(4, 2)); // Photo -> Site
    EXPECT_TRUE(m_model.addLink(1, 1)); // Name -> Name
    // Photo is already a link field, so this is refused with a message.
    EXPECT_FALSE(m_model.addLink(4, 1));
    EXPECT_EQ(m_messages.texts(), QStringList{"This field is already selected as a URL Link!"});
    EXPECT_EQ(m_model.setup().linkFields, (QStringList{"Photo", "Name"}));
    EXPECT_EQ(m_model.setup().linkTargets, (QStringList{"Site", "Name"}));

    // Only the next question is answered No; the one after takes the stub's other answer and the
    // pair is deleted.
    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(m_model.deleteLink(0));
    // Deleting pair 0 removes Photo and Site together, leaving the Name to Name pair.
    EXPECT_TRUE(m_model.deleteLink(0));
    EXPECT_EQ(m_messages.texts().last(),
              "Are you sure you want to delete the selected Pair of Fields?");
    EXPECT_EQ(m_model.setup().linkFields, QStringList{"Name"});
    EXPECT_EQ(m_model.setup().linkTargets, QStringList{"Name"});
}

TEST_F(WizardModel, ClearAsksAndStartsAgainFromTheDefaults) {
    show({"Name"});
    m_model.setup().reportDirectory = "/www";
    m_messages.answerNext(MessageAnswer::No);
    // Refused: the selection is left as it was.
    EXPECT_FALSE(m_model.clear());
    EXPECT_EQ(m_model.selectedFields(), QStringList{"Name"});
    EXPECT_TRUE(m_model.clear());
    EXPECT_EQ(m_messages.texts(),
              QStringList(2, "Are you sure you want to Clear all current settings?"));
    THtmlData defaults;
    defaults.reportDirectory = "/settings/html";
    // After clearing, the set-up equals a default one with only the default directory filled in,
    // and no field is current.
    EXPECT_EQ(m_model.setup(), defaults);
    EXPECT_EQ(m_model.currentField(), -1);
}

TEST_F(WizardModel, LoadingATemplateKeepsTheImageFilesChoiceAndDropsTheDescription) {
    show({});
    m_model.setup().generateImageFiles = false;
    THtmlData saved;
    saved.name = "Catalogue";
    saved.description = QStringList{"For the shop"};
    saved.fields << TDataField("Cost") << TDataField("Gone");
    saved.groupBy1 = 1;
    saved.reportType = TReportType::TwoLevel;
    // Keeps the model's image-file choice and drops the template's description, then shows the
    // rest like any set-up.
    m_model.loadTemplate(saved);
    EXPECT_EQ(m_model.setup().name, "Catalogue");
    EXPECT_TRUE(m_model.setup().description.isEmpty());
    EXPECT_FALSE(m_model.setup().generateImageFiles);
    // Shown like any set-up: the gone field is dropped and the grouping with it.
    EXPECT_EQ(m_model.selectedFields(), QStringList{"Cost"});
    EXPECT_EQ(m_model.setup().reportType, TReportType::OneLevel);
}

TEST(WizardBoxes, LettersAndWidths) {
    // A one-letter text gives that letter and an empty one gives 0; letterText turns 0 back into
    // empty text.
    EXPECT_EQ(HtmlWizardModel::letterOf(""), 0);
    EXPECT_EQ(HtmlWizardModel::letterOf("q"), 'q');
    EXPECT_EQ(HtmlWizardModel::letterText(0), "");
    EXPECT_EQ(HtmlWizardModel::letterText('b'), "b");
    // Surrounding spaces are trimmed; decimals, units, negatives and letters all give 0.
    EXPECT_EQ(HtmlWizardModel::widthOf(" 40 "), 40);
    for (const char* text : {"", "abc", "12px", "-5", "1.5"})
        EXPECT_EQ(HtmlWizardModel::widthOf(text), 0) << text;
}

} // namespace
