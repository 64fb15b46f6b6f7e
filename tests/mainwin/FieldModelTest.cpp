#include "FieldLists.h"
#include "StandardEditors.h"
#include "Unit3.h"
#include "_Lookup.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A window of the engine with a layout of its own, as another product would build it.
class SparseForm : public TForm1 {
public:
    SparseForm() {
        place<TEdit>(cardPage(0), 1, "One:");
        place<TLookup>(cardPage(0), 2, "Two:");
        place<TMemo>(cardPage(1), 4, "Four:");
        new QLabel("no tag", cardPage(1));
        finishCreation();
    }

private:
    template <typename Editor>
    void place(QWidget* page, int tag, const QString& caption) {
        auto* label = new QLabel(caption, page);
        FieldModel::setTag(label, tag);
        FieldModel::setTag(new Editor(page), tag);
    }
};

} // namespace

TEST(FieldModel, FindsTheProductsFieldsWithTheirKindsPagesAndCaptions) {
    fieldCaptions().clear();
    TForm3 form;
    const FieldModel& fields = form.fields();
    ASSERT_EQ(fields.count(), 22);
    EXPECT_EQ(fields.pageEditorCounts(), (QList<int>{9, 11, 1, 1}));
    const QStringList captions = fields.layoutCaptions();
    EXPECT_EQ(captions.first(), "Item Name:");
    EXPECT_EQ(captions.at(6), "Purchase Date:");
    EXPECT_EQ(captions.last(), "Picture:");

    const std::pair<int, FieldKind> kinds[] = {
        {1, FieldKind::Text},          {2, FieldKind::ListText},
        {7, FieldKind::Date},          {9, FieldKind::Picture},
        {10, FieldKind::Amount},       {12, FieldKind::CalculatedAmount},
        {19, FieldKind::Attachment},   {20, FieldKind::Phone},
        {21, FieldKind::MultiLineText}, {22, FieldKind::Picture},
    };
    for (auto [number, kind] : kinds)
        EXPECT_EQ(fields.field(number - 1).kind, kind) << "field " << number;
    EXPECT_EQ(fields.field(20).page, 2);
    EXPECT_EQ(FieldModel::columnOf(0), 2);
}

TEST(FieldModel, PacksFieldNumbersAndDropsEmptyPages) {
    fieldCaptions().clear();
    SparseForm form;
    const FieldModel& fields = form.fields();
    ASSERT_EQ(fields.count(), 3);
    EXPECT_EQ(fields.layoutCaptions(), (QStringList{"One:", "Two:", "Four:"}));
    EXPECT_EQ(fields.field(2).kind, FieldKind::MultiLineText);
    EXPECT_EQ(FieldModel::columnOf(2), 4); // table field 4: fields 0 and 1 are the system's
    EXPECT_EQ(form.notebook()->count(), 2); // pages 3 and 4 hold nothing
}
