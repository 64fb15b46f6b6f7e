/*
 * Runs collectSummary over the fixture's table and compares each group's text, count, sum and
 * share with expected rows. Each record counts its quantity and adds value times quantity. When
 * the quantity field is -1, each record counts once and adds its plain value. The expected rows
 * are ordered by group text, with the empty group first.
 */
#include "SummaryFields.h"
#include "SummaryFixture.h"
#include "TemplateLayout.h"

using store::FilterState;
using summary::SummaryColumn;

// Tools and tools meet as Tools, with count 3+1=4 and sum 2.50*3+10*1=17.50. Garden counts 7+4=11
// but adds only 0.5*7=3.50. Against the total of 17.50, Books at -8.50 comes to -48.6 %.
TEST_F(SummaryFixture, GroupsCountQuantitiesAndAddUpQuantityTimesValue) {
    add({"Tools", 2.50, 3});
    add({"tools", 10, 1});
    add({"Books", -4.25, 2});
    add({"", 5, 1});
    add({"Books", 1, std::nullopt}); // no quantity: no items, nothing added
    add({"Garden", 0.5, 7});
    add({"Garden", std::nullopt, 4}); // no value: items without worth
    const auto groups = collect(Category);
    EXPECT_EQ(rowsOf(groups), QStringList({"|1|5.00|28.6", "Books|2|-8.50|-48.6",
                                           "Garden|11|3.50|20.0", "Tools|4|17.50|100.0"}));
    EXPECT_EQ(groups.totalCount(), 18);
    EXPECT_EQ(summary::sumText(groups.totalSum()), "17.50");
}

TEST_F(SummaryFixture, WithoutAQuantityFieldEachRecordCountsOnce) {
    add({"Tools", 2.50, 3});
    add({"TOOLS", 10, 1});
    add({"Books", -4.25, 2});
    add({"Books", 1, std::nullopt});
    // With quantity field -1, Tools counts 2 and sums 2.50+10=12.50. Against the total of 9.25
    // that is 135.1 %, and Books at -3.25 is -35.1 %.
    const auto groups = collect(Category, FilterState::Off, -1);
    EXPECT_EQ(rowsOf(groups), QStringList({"Books|2|-3.25|-35.1", "Tools|2|12.50|135.1"}));
}

// Dates group as YY/MM text, so 1999's 99/11 sorts after 2001's 01/03. A record without a date
// joins the empty group.
TEST_F(SummaryFixture, DatesGroupByMonth) {
    add({"A", 1, 1, "", "20010305"});
    add({"B", 2, 1, "", "20010328"});
    add({"C", 4, 1, "", "19991105"});
    add({"D", 8, 1, ""});
    EXPECT_EQ(rowsOf(collect(PurchaseDate)),
              QStringList({"|1|8.00|53.3", "01/03|2|3.00|20.0", "99/11|1|4.00|26.7"}));
}

TEST_F(SummaryFixture, TheFilterStateDecidesWhichRecordsCount) {
    // Each status goes into both column 1 and the category, so each group's text shows the status
    // that let it in; the empty status reads as 0.
    const char* statuses[] = {"2", "3", "7", "0", "1", ""};
    for (const char* status : statuses)
        add({status, 1, 1, status});
    struct Case {
        FilterState filter;
        std::int64_t count;
    };
    // Normal keeps statuses above 1 (2, 3 and 7), Reversed keeps 1 or below (0, 1 and empty), and
    // Off keeps all six.
    for (const Case& c : {Case{FilterState::Normal, 3}, Case{FilterState::Reversed, 3},
                          Case{FilterState::Off, 6}}) {
        const auto groups = collect(Category, c.filter);
        EXPECT_EQ(groups.totalCount(), c.count);
        for (int row = 0; row < groups.size(); ++row) {
            const int status = groups.at(row).text.toInt();
            if (c.filter == FilterState::Normal) {
                EXPECT_GT(status, 1);
            }
            if (c.filter == FilterState::Reversed) {
                EXPECT_LE(status, 1);
            }
        }
    }
}

// Adding 0.10 a thousand times must give exactly 100.00. The product 999999999999.99 times
// 1000000000, plus 0.01, must keep all 23 digits, more than a double holds; the Cents share of
// that total rounds to 0.0.
TEST_F(SummaryFixture, SumsStayExactOverManyRecordsAndLargeValues) {
    for (int i = 0; i < 1000; ++i)
        add({"Cents", 0.10, 1});
    add({"Large", 999999999999.99, 1000000000});
    add({"Large", 0.01, 1});
    const auto groups = collect(Category);
    EXPECT_EQ(rowsOf(groups), QStringList({"Cents|1000|100.00|0.0",
                                           "Large|1000000001|999999999999990000000.01|100.0"}));
    EXPECT_EQ(summary::sumText(groups.totalSum()), "999999999999990000100.01");
}

TEST_F(SummaryFixture, AFieldChangedAfterTheListWasMadeIsSeenWhenCollectingAgain) {
    add({"Tools", 1, 1});
    EXPECT_EQ(rowsOf(collect(Category)), QStringList({"Tools|1|1.00|100.0"}));
    // collect flushes m_data and reads the file again, so the edited value shows up in the second
    // run.
    m_data->first();
    m_data->edit();
    m_data->setNumber(summary::columnOfField(Value), 2.25);
    m_data->post();
    EXPECT_EQ(rowsOf(collect(Category)), QStringList({"Tools|1|2.25|100.0"}));
}

TEST_F(SummaryFixture, ADamagedTableIsADatabaseError) {
    add({"Tools", 1, 1});
    // The cursor is closed first, so collect skips the flush; the file cut to 40 bytes then makes
    // collectSummary throw dbase::DbError.
    m_data->close();
    std::filesystem::resize_file(m_dir / "data.dbf", 40);
    EXPECT_THROW(collect(Category), dbase::DbError);
}

TEST(SummaryFieldsTest, OffersEveryFieldButMemosAndPicturesAndAddsUpDecimalFields) {
    const auto columns = store::recordTableColumns();
    const QStringList captions = SummaryFixture::captions();
    QStringList offered;
    // The group choices are every caption except the picture and memo fields, in card order.
    for (const auto& field : summary::groupFieldChoices(captions, columns))
        offered << field.caption;
    // Named as headings, without the card's colon.
    QStringList expected;
    for (const QString& caption : captions)
        if (caption != "Small Picture:" && caption != "Notes:" && caption != "Picture:")
            expected << caption.chopped(1);
    EXPECT_EQ(offered, expected);

    const auto numeric = summary::numericFieldChoices(captions, columns);
    ASSERT_EQ(numeric.size(), 4);
    EXPECT_EQ(numeric[0], (summary::SummaryField{10, "Cost"}));
    EXPECT_EQ(numeric[2], (summary::SummaryField{12, "Value"}));

    // A float column counts; a whole-number column and a caption without a column do not.
    auto few = columns;
    // Cost loses its decimals and drops out, while field 11 becomes a float column and stays.
    // Cutting the columns at field 12 leaves Value and the later captions without a column.
    few[summary::columnOfField(10)].decimals = 0;
    few[summary::columnOfField(11)].kind = dbase::ColumnKind::Float;
    few.resize(summary::columnOfField(12));
    EXPECT_EQ(summary::numericFieldChoices(captions, few),
              (QList<summary::SummaryField>{{11, "Total Cost"}}));
}

TEST_F(SummaryFixture, TheNumericFieldChangesForTheRunOnlyOnceAFieldIsChosen) {
    add({"Tools", 2, 3, "", "", 100});
    add({"Books", 5, 1, "", "", 7.5});
    summary::SummaryDialogModel model(database());
    EXPECT_TRUE(model.numericChoiceShown());
    EXPECT_EQ(model.numericChoice(), 2); // Value
    // Before any group field is chosen, choosing Cost returns false, leaves the stored setting at
    // Value and keeps the list empty.
    EXPECT_FALSE(model.chooseNumericField(0));
    EXPECT_EQ(summary::summarySettings().numericField, Value);
    EXPECT_TRUE(model.listEmpty());

    model.chooseGroupField(Category);
    EXPECT_EQ(model.columnTitles(), QStringList({"Category", "Count", "Value", "   %"}));
    // The sums are value times quantity: Books 5*1=5.00 and Tools 2*3=6.00. As shares of 11 they
    // are 45.5 and 54.5.
    EXPECT_EQ(rowsOf(model.groups()), QStringList({"Books|1|5.00|45.5", "Tools|3|6.00|54.5"}));

    model.sortBy(SummaryColumn::Sum, Qt::DescendingOrder);
    // A list now exists, so the choice returns true, is stored and collects again with Cost. Tools
    // gives 100*3=300.00 and Books 7.50, kept largest first.
    EXPECT_TRUE(model.chooseNumericField(0));
    EXPECT_EQ(summary::summarySettings().numericField, Cost);
    EXPECT_EQ(model.columnTitles(), QStringList({"Category", "Count", "Cost", "   %"}));
    // Collected again, in the order chosen.
    EXPECT_EQ(rowsOf(model.groups()), QStringList({"Tools|3|300.00|97.6", "Books|1|7.50|2.4"}));
    // A new window starts with the field chosen last.
    summary::SummaryDialogModel next(database());
    EXPECT_EQ(next.numericChoice(), 0);
}
