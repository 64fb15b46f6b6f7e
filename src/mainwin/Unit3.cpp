#include "Unit3.h"

#include "StandardEditors.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_Lookup.h"
#include "_MMEd.h"
#include "_PhoneEd.h"
#include "_calced.h"
#include "_imgdb.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Places caption labels and editors on a card page, one field per row (or two fields
// sharing a row), each with the field number as its tag.
class PageBuilder {
public:
    explicit PageBuilder(QWidget* page) : m_page(page), m_grid(new QGridLayout(page)) {
        m_grid->setContentsMargins(10, 10, 10, 10);
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(6);
        m_grid->setColumnStretch(1, 1);
    }

    template <typename Editor>
    Editor* add(int field, const QString& caption, const QString& hint = {}) {
        auto* editor = place<Editor>(field, caption, hint, m_row, 0, 2);
        ++m_row;
        return editor;
    }

    // Two amounts on one row: the second caption and editor to the right of the first.
    template <typename Left, typename Right>
    std::pair<Left*, Right*> addPair(int leftField, const QString& leftCaption, int rightField,
                                     const QString& rightCaption) {
        m_grid->setColumnStretch(3, 1);
        auto* left = place<Left>(leftField, leftCaption, {}, m_row, 0, 1);
        auto* right = place<Right>(rightField, rightCaption, {}, m_row, 2, 1);
        ++m_row;
        return {left, right};
    }

    // A field that takes the rest of the page's height.
    template <typename Editor>
    Editor* addStretching(int field, const QString& caption, const QString& hint = {}) {
        auto* editor = add<Editor>(field, caption, hint);
        m_grid->setRowStretch(m_row - 1, 1);
        return editor;
    }

    void finishWithSpace() { m_grid->setRowStretch(m_row, 1); }

private:
    template <typename Editor>
    Editor* place(int field, const QString& caption, const QString& hint, int row, int column,
                  int span) {
        auto* label = new QLabel(caption, m_page);
        auto* editor = new Editor(m_page);
        FieldModel::setTag(label, field);
        FieldModel::setTag(editor, field);
        label->setBuddy(editor);
        if (!hint.isEmpty())
            editor->setToolTip(hint);
        const bool tall = editor->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
        m_grid->addWidget(label, row, column,
                          Qt::AlignRight | (tall ? Qt::AlignTop : Qt::AlignVCenter));
        const int editorSpan = span == 2 ? 3 : 1;
        m_grid->addWidget(editor, row, column + 1, 1, editorSpan);
        return editor;
    }

    QWidget* m_page;
    QGridLayout* m_grid;
    int m_row = 0;
};

void makeLookup(TLookup* lookup, int listNumber) {
    lookup->setSource(QString("list%1.dbf").arg(listNumber));
}

// A total of two amounts: "@1*@2" over the quantity and the cost or value.
void makeTotal(TCalcEdit* total, TCurrencyEdit* quantity, TCurrencyEdit* amount) {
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

    PageBuilder first(cardPage(0));
    first.add<TEdit>(1, tr("Item Name:"), textHint);
    makeLookup(first.add<TLookup>(2, tr("Producer:")), 1);
    makeLookup(first.add<TLookup>(3, tr("Category:")), 2);
    makeLookup(first.add<TLookup>(4, tr("Location:")), 3);
    first.add<TEdit>(5, tr("Model Number:"), textHint);
    first.add<TEdit>(6, tr("Serial Number:"), textHint);
    first.add<TDateEdit>(7, tr("Purchase Date:"));
    first.add<TEdit>(8, tr("Warranty:"), textHint);
    first.addStretching<TDbMultiImgControl>(9, tr("Small Picture:"))->setSpeedBarVisible(false);

    PageBuilder second(cardPage(1));
    auto* quantity = second.add<TCurrencyEdit>(10, tr("Quantity:"));
    quantity->setDisplayFormat(",0");
    auto [cost, totalCost] =
        second.addPair<TCurrencyEdit, TCalcEdit>(11, tr("Cost:"), 12, tr("Total Cost:"));
    cost->setDisplayFormat(",0.00");
    auto [value, totalValue] =
        second.addPair<TCurrencyEdit, TCalcEdit>(13, tr("Value:"), 14, tr("Total Value:"));
    value->setDisplayFormat(",0.00");
    makeTotal(totalCost, quantity, cost);
    makeTotal(totalValue, quantity, value);
    makeLookup(second.add<TLookup>(15, tr("Status:")), 4);
    makeLookup(second.add<TLookup>(16, tr("Condition:")), 5);
    makeLookup(second.add<TLookup>(17, tr("Custom 1:")), 6);
    second.add<TEdit>(18, tr("Custom 2:"), textHint);
    second.add<TMultiMediaEdit>(19, tr("Attachment:"));
    second.add<TPhoneEdit>(20, tr("Phone Service:"));
    second.finishWithSpace();

    PageBuilder third(cardPage(2));
    third.addStretching<TMemo>(21, tr("Notes:"), textHint);

    PageBuilder fourth(cardPage(3));
    fourth.addStretching<TDbMultiImgControl>(22, tr("Picture:"));

    finishCreation();
}
