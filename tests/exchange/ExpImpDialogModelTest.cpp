// The rules of the export and import options: the field lists, the separator and delimiter
// choices, and when OK can take them.
#include "ExpImpDialogModel.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using exchange::Charset;
using exchange::Direction;
using exchange::ExchangeField;
using exchange::ValueKind;
using Separator = ExpImpDialogModel::Separator;
using Delimiter = ExpImpDialogModel::Delimiter;

namespace {

// Five fields in columns 2 to 6; Photo is a picture, so allFields rows are 0 Item Name (2), 1 Cost
// (4), 2 Bought (5), 3 Notes (6).
std::vector<ExchangeField> fields() {
    const auto field = [](const char* caption, int column, ValueKind kind) {
        ExchangeField field;
        field.caption = caption;
        field.column = column;
        field.kind = kind;
        return field;
    };
    return {field("Item Name:", 2, ValueKind::Text), field("Photo:", 3, ValueKind::Picture),
            field("Cost:", 4, ValueKind::Number), field("Bought:", 5, ValueKind::Date),
            field("Notes:", 6, ValueKind::Memo)};
}

TEST(ExpImpDialogModel, OffersEveryFieldButPicturesAndStartsWithNoneIncluded) {
    const ExpImpDialogModel model(Direction::Import, fields(), Charset::Windows1252);
    EXPECT_EQ(model.allFields(), QStringList({"Item Name:", "Cost:", "Bought:", "Notes:"}));
    EXPECT_TRUE(model.includedFields().isEmpty());
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.okEnabled());
    EXPECT_EQ(model.title(), "Import Options");
    EXPECT_EQ(model.helpTopic(), 25);
    const ExpImpDialogModel exporting(Direction::Export, fields(), Charset::Utf8);
    EXPECT_EQ(exporting.title(), "Export Options");
    EXPECT_EQ(exporting.helpTopic(), 26);
    EXPECT_EQ(exporting.result().charset, Charset::Utf8);
}

TEST(ExpImpDialogModel, IncludesExcludesAndMovesFields) {
    ExpImpDialogModel model(Direction::Export, fields(), Charset::Windows1252);
    // Including moves the selection on, and never includes a field twice.
    EXPECT_EQ(model.includeSelected(2), 3);
    EXPECT_EQ(model.includeSelected(0), 1);
    EXPECT_EQ(model.includeSelected(3), 3);
    EXPECT_EQ(model.includeSelected(0), 1);
    EXPECT_EQ(model.includedFields(), QStringList({"Bought:", "Item Name:", "Notes:"}));
    EXPECT_TRUE(model.okEnabled());
    // Columns follow inclusion order: Bought 5, Item Name 2, Notes 6.
    EXPECT_EQ(model.result().columns, (std::vector<int>{5, 2, 6}));

    // The move calls return the new row; moveUp at the top stays 0 and moveDown at the last row
    // stays 2, leaving the order unchanged.
    EXPECT_EQ(model.moveUp(1), 0);
    EXPECT_EQ(model.moveUp(0), 0);
    EXPECT_EQ(model.moveDown(0), 1);
    EXPECT_EQ(model.moveDown(2), 2);
    EXPECT_EQ(model.includedFields(), QStringList({"Bought:", "Item Name:", "Notes:"}));
    EXPECT_EQ(model.moveDown(1), 2);
    EXPECT_EQ(model.includedFields(), QStringList({"Bought:", "Notes:", "Item Name:"}));

    // Excluding the last keeps a selection on the one before it.
    EXPECT_EQ(model.excludeSelected(2), 1);
    EXPECT_EQ(model.excludeSelected(0), 0);
    EXPECT_EQ(model.includedFields(), QStringList({"Notes:"}));
    model.excludeAll();
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.okEnabled());

    // includeAll after one field is included still adds each field once, matching allFields.
    model.includeSelected(3);
    model.includeAll();
    EXPECT_EQ(model.includedFields(), model.allFields());
}

TEST(ExpImpDialogModel, SeparatorAndDelimiterChoices) {
    // Each case starts with every field included, so any problem comes from the separator or
    // delimiter; the defaults are a tab and no delimiter (0).
    struct Case {
        const char* name;
        std::function<void(ExpImpDialogModel&)> choose;
        char separator;
        char delimiter;
        QString problem;
    } cases[] = {
        {"defaults", [](auto&) {}, '\t', 0, ""},
        {"commas and quotes",
         [](auto& m) {
             m.chooseSeparator(Separator::Commas);
             m.chooseDelimiter(Delimiter::Quotes);
         },
         ',', '"', ""},
        {"other characters",
         [](auto& m) {
             m.typeSeparatorOther(";");
             m.typeDelimiterOther("#");
         },
         ';', '#', ""},
        {"a Windows-1252 character beyond ASCII", [](auto& m) { m.typeSeparatorOther("\u00A7"); },
         '\xA7', 0, ""},
        {"other separator left empty", [](auto& m) { m.chooseSeparator(Separator::Other); }, 0, 0,
         "Type the separator under Other:."},
        {"other delimiter left empty is none", [](auto& m) { m.chooseDelimiter(Delimiter::Other); },
         '\t', 0, ""},
        {"the same character twice",
         [](auto& m) {
             m.chooseSeparator(Separator::Commas);
             m.typeDelimiterOther(",");
         },
         ',', ',', "The separator and the delimiter must differ."},
        {"a character Windows-1252 lacks", [](auto& m) { m.typeDelimiterOther("\u2713"); }, '\t',
         '?', "The character \u2713 cannot be a separator or a delimiter."},
        {"a question mark is a character", [](auto& m) { m.typeDelimiterOther("?"); }, '\t', '?',
         ""},
    };
    // A character Windows-1252 lacks yields '?' and a problem, while a typed '?' is accepted, so
    // the result alone cannot tell the two apart.
    for (const Case& c : cases) {
        ExpImpDialogModel model(Direction::Export, fields(), Charset::Windows1252);
        model.includeAll();
        c.choose(model);
        EXPECT_EQ(model.result().separator, c.separator) << c.name;
        EXPECT_EQ(model.result().delimiter, c.delimiter) << c.name;
        EXPECT_EQ(model.problem(), c.problem) << c.name;
        // OK is enabled exactly when there is no problem, in every case.
        EXPECT_EQ(model.okEnabled(), c.problem.isEmpty()) << c.name;
    }
}

TEST(ExpImpDialogModel, TypingChoosesOtherAndTheFixedChoicesEmptyTheBox) {
    ExpImpDialogModel model(Direction::Export, fields(), Charset::Windows1252);
    // Only the first typed character is kept: ";x" becomes ";".
    model.typeSeparatorOther(";x");
    EXPECT_EQ(model.separatorChoice(), Separator::Other);
    EXPECT_EQ(model.separatorOther(), ";");
    // Choosing a fixed separator empties the Other box.
    model.chooseSeparator(Separator::Tabs);
    EXPECT_TRUE(model.separatorOther().isEmpty());

    model.typeDelimiterOther("'");
    EXPECT_EQ(model.delimiterChoice(), Delimiter::Other);
    model.chooseDelimiter(Delimiter::Quotes);
    EXPECT_TRUE(model.delimiterOther().isEmpty());
    model.typeDelimiterOther("'");
    // Choosing Nothing also empties the box, and the delimiter becomes 0.
    model.chooseDelimiter(Delimiter::Nothing);
    EXPECT_TRUE(model.delimiterOther().isEmpty());
    EXPECT_EQ(model.result().delimiter, 0);
}

} // namespace
