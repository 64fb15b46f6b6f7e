/*
 * Builds the inventory window's four card pages by placing labelled editors at fixed rectangles on
 * a 340 by 300 design page. PageBuilder keeps a row counter per page: add and addPair take the
 * next row, addTall fills from the current row to the page bottom, and addBeside spans rows given
 * by number. Each label and editor is tagged with its field number through FieldModel. Lookups are
 * pointed at numbered list tables, and two calculated totals multiply the quantity by the cost or
 * the value. finishCreation runs once all four pages are filled.
 */
#include "Unit3.h"

#include "StandardEditors.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_Lookup.h"
#include "_MMEd.h"
#include "_PhoneEd.h"
#include "_calced.h"
#include "_imgdb.h"

#include <QLabel>

namespace {

// The pages are designed for this size; the card layout stretches the editors from it.
constexpr QSize kDesignPageSize(340, 300);
constexpr int kMargin = 8;
constexpr int kLabelLeft = 4;
constexpr int kLabelWidth = 104;
// Editors start right of the label column, at 4 + 104 + 4 = 112.
constexpr int kEditorLeft = kLabelLeft + kLabelWidth + 4;
// Editors end at 340 - 8 = 332 unless the caller passes a nearer right edge.
constexpr int kEditorRight = kDesignPageSize.width() - kMargin;
constexpr int kRowHeight = 24;
// Each row is 24 pixels plus a 6 pixel gap, 30 in all.
constexpr int kRowPitch = kRowHeight + 6;

// Row 0 starts at 8 and row 3 at 8 + 3 * 30 = 98.
int rowTop(int row) {
    return kMargin + row * kRowPitch;
}

// Places caption labels and editors on a card page at their designed places, each with the
// field number as its tag.
class PageBuilder {
public:
    // The page takes the design size before anything is placed, so every rectangle below is in the
    // coordinates the card layout stretches from.
    explicit PageBuilder(QWidget* page) : m_page(page) { page->resize(kDesignPageSize); }

    // A field on its own row, its caption at the left.
    template <typename Editor>
    Editor* add(int field, const QString& caption, const QString& hint = {},
                int right = kEditorRight) {
        // Post-increment: this field takes the current row, and the next add goes one row lower.
        const int top = rowTop(m_row++);
        return place<Editor>(field, caption, hint, QRect(kLabelLeft, top, kLabelWidth, kRowHeight),
                             QRect(kEditorLeft, top, right - kEditorLeft, kRowHeight));
    }

    // Two amounts on one row: the second caption and editor to the right of the first.
    template <typename Left, typename Right>
    std::pair<Left*, Right*> addPair(int leftField, const QString& leftCaption, int rightField,
                                     const QString& rightCaption) {
        // The left amount editor is 92 wide. The right caption starts at 112 + 92 + 4 = 208, and
        // the right editor at 208 + 72 + 4 = 284, running to 332.
        constexpr int leftWidth = 92;
        constexpr int rightLabelLeft = kEditorLeft + leftWidth + 4;
        constexpr int rightLabelWidth = 72;
        constexpr int rightEditorLeft = rightLabelLeft + rightLabelWidth + 4;
        auto* left = add<Left>(leftField, leftCaption, {}, kEditorLeft + leftWidth);
        // add has already advanced the row, so m_row - 1 is the row the left editor took.
        const int top = rowTop(m_row - 1);
        auto* right = place<Right>(
            rightField, rightCaption, {}, QRect(rightLabelLeft, top, rightLabelWidth, kRowHeight),
            QRect(rightEditorLeft, top, kEditorRight - rightEditorLeft, kRowHeight));
        return {left, right};
    }

    // A field that takes the rest of the page's height, its caption beside its top.
    template <typename Editor>
    Editor* addTall(int field, const QString& caption, const QString& hint = {}) {
        // The row counter is not advanced. The editor runs from the current row down to 8 pixels
        // above the page bottom; on an empty page that is 300 - 8 - 8 = 284 pixels high.
        const int top = rowTop(m_row);
        return place<Editor>(field, caption, hint, QRect(kLabelLeft, top, kLabelWidth, kRowHeight),
                             QRect(kEditorLeft, top, kEditorRight - kEditorLeft,
                                   kDesignPageSize.height() - kMargin - top));
    }

    // A field beside the rows from `firstRow` on, at the right of the page, its caption
    // above it.
    template <typename Editor>
    Editor* addBeside(int field, const QString& caption, int left, int firstRow, int lastRow) {
        // The editor spans from the top of firstRow to the bottom of lastRow, and its left-aligned
        // caption sits in the row above. For rows 3 to 7: the editor runs from top 98 to 218 + 24
        // = 242, so it is 144 high, with the caption at 68.
        const QRect editor(left, rowTop(firstRow), kEditorRight - left,
                           rowTop(lastRow) + kRowHeight - rowTop(firstRow));
        return place<Editor>(field, caption, {},
                             QRect(left, rowTop(firstRow - 1), editor.width(), kRowHeight), editor,
                             Qt::AlignLeft);
    }

private:
    // Label and editor are children of the page and both carry the field number. Making the label
    // the editor's buddy lets its mnemonic move focus to the editor. Captions are right aligned
    // against the editor by default, and a tool tip is set only for a non-empty hint.
    template <typename Editor>
    Editor* place(int field, const QString& caption, const QString& hint, const QRect& labelRect,
                  const QRect& editorRect, Qt::Alignment alignment = Qt::AlignRight) {
        auto* label = new QLabel(caption, m_page);
        auto* editor = new Editor(m_page);
        FieldModel::setTag(label, field);
        FieldModel::setTag(editor, field);
        label->setBuddy(editor);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setGeometry(labelRect);
        editor->setGeometry(editorRect);
        if (!hint.isEmpty())
            editor->setToolTip(hint);
        return editor;
    }

    QWidget* m_page;
    int m_row = 0;
};

// List number 3, for example, gives list3.dbf.
void makeLookup(TLookup* lookup, int listNumber) {
    lookup->setSource(QString("list%1.dbf").arg(listNumber));
}

// A total of two amounts: "@1*@2" over the quantity and the cost or value.
void makeTotal(TCalcEdit* total, TCurrencyEdit* quantity, TCurrencyEdit* amount) {
    // @1 and @2 stand for the two fields given to setFields, in that order. layoutLoaded is called
    // only after every other setting is in place.
    total->setFormula("@1*@2");
    total->setFields(quantity, amount);
    total->setDecimals(2);
    total->setEmptyText("0.00");
    total->setErrorText("****");
    total->setToolTip(QObject::tr("Calculated Field"));
    total->layoutLoaded();
}

} // namespace

TForm3::TForm3(QWidget* parent) : TForm1(parent) {
    const QString textHint = tr("Enter Text Here");
    // This is 112 + 108 = 220. The shortened rows end at 212, leaving a gap before the small
    // picture column.
    constexpr int besideLeft = kEditorLeft + 108;

    PageBuilder first(cardPage(0));
    // Rows 0 to 7. Fields 3 to 8 sit on rows 2 to 7 and are shortened, so the small picture fits
    // beside rows 3 to 7 with its caption on row 2.
    first.add<TEdit>(1, tr("Item Name:"), textHint);
    makeLookup(first.add<TLookup>(2, tr("Producer:")), 1);
    makeLookup(first.add<TLookup>(3, tr("Category:"), {}, besideLeft - 8), 2);
    makeLookup(first.add<TLookup>(4, tr("Location:"), {}, besideLeft - 8), 3);
    first.add<TEdit>(5, tr("Model Number:"), textHint, besideLeft - 8);
    first.add<TEdit>(6, tr("Serial Number:"), textHint, besideLeft - 8);
    first.add<TDateEdit>(7, tr("Purchase Date:"), {}, besideLeft - 8);
    first.add<TEdit>(8, tr("Warranty:"), textHint, besideLeft - 8);
    first.addBeside<TDbMultiImgControl>(9, tr("Small Picture:"), besideLeft, 3, 7)
        ->setSpeedBarVisible(false);

    PageBuilder second(cardPage(1));
    auto* quantity = second.add<TCurrencyEdit>(10, tr("Quantity:"));
    quantity->setDisplayFormat(",0");
    auto [cost, totalCost] =
        second.addPair<TCurrencyEdit, TCalcEdit>(11, tr("Cost:"), 12, tr("Total Cost:"));
    cost->setDisplayFormat(",0.00");
    auto [value, totalValue] =
        second.addPair<TCurrencyEdit, TCalcEdit>(13, tr("Value:"), 14, tr("Total Value:"));
    value->setDisplayFormat(",0.00");
    // Both totals take the same quantity editor as their first operand.
    makeTotal(totalCost, quantity, cost);
    makeTotal(totalValue, quantity, value);
    makeLookup(second.add<TLookup>(15, tr("Status:")), 4);
    makeLookup(second.add<TLookup>(16, tr("Condition:")), 5);
    makeLookup(second.add<TLookup>(17, tr("Custom 1:")), 6);
    second.add<TEdit>(18, tr("Custom 2:"), textHint);
    second.add<TMultiMediaEdit>(19, tr("Attachment:"));
    second.add<TPhoneEdit>(20, tr("Phone Service:"));

    PageBuilder third(cardPage(2));
    // The notes and, on the last page, the picture each start at row 0 and fill their page from 8
    // to 292.
    third.addTall<TMemo>(21, tr("Notes:"), textHint);

    PageBuilder fourth(cardPage(3));
    fourth.addTall<TDbMultiImgControl>(22, tr("Picture:"));

    finishCreation();
}
