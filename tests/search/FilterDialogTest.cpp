// The filter dialogs: the value editor's character sets, the field filter dialog's rules and
// inputs, and "Set Filter" driven with its buttons as a user would.
#include "FilterDialogModel.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TextPrompt.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_FiltEd.h"
#include "_Filtdlg.h"
#include "_Flt1Dlg.h"
#include "_fldfdlg.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Column numbers for the three test fields. The dialogs only pass them through into conditions.
constexpr int kCategory = 4;
constexpr int kPurchaseDate = 8;
constexpr int kCost = 12;

// The text field has a lookup returning Books and Tools, and the Populate button fills the list
// with them.
FilterField textField() {
    return {"Category:", kCategory, TFilter::Text, [] { return QStringList{"Books", "Tools"}; }};
}
// The amount and date fields pass an empty lookup callback.
FilterField amountField() {
    return {"Cost:", kCost, TFilter::Real, {}};
}
FilterField dateField() {
    return {"Purchase Date:", kPurchaseDate, TFilter::Date, {}};
}

// Takes column and kind from the field and leaves every other member at TFilter's defaults. The
// tests treat this as a condition not yet defined.
TFilter undefinedCondition(const FilterField& field) {
    TFilter condition;
    condition.column = static_cast<std::uint8_t>(field.column);
    condition.kind = field.kind;
    return condition;
}

// Runs `act` on the modal dialog the next step opens, once it is up.
void onNextModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires only once control returns to an event loop, here the modal dialog's
    // own. So this must be called before the click that opens the dialog, since that click does
    // not return until the dialog closes. A failed ASSERT_NE leaves only the lambda.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

class DialogFixture : public ::testing::Test {
protected:
    // Fixed separators make expected texts such as "1,234.50" and "15/01/2024" independent of the
    // machine's locale. The destructor restores the system locale for later tests.
    DialogFixture() {
        platform::LocaleSettings locale;
        locale.dateSeparator = '/';
        locale.decimalSeparator = '.';
        locale.thousandsSeparator = ',';
        platform::setLocale(locale);
    }
    ~DialogFixture() override { platform::resetLocaleToSystem(); }

    // Records the messages the code shows, so tests can count them and read their texts.
    ScriptedMessages m_messages;
};

} // namespace

TEST(ValidChars, SetsAllowTheirCharactersAndRangesAndAnythingElseAllowsAll) {
    struct Case {
        const char* set;
        const char* text;
        const char* kept;
    };
    // A set lists characters and a..b ranges, quoted or bare. A text that does not parse as a set,
    // such as "[a", "[a..]" or "[ab]", restricts nothing.
    const Case cases[] = {
        {"[]", "any thing 1!", "any thing 1!"},
        {"[a..c,x]", "abcdxyz", "abcx"},
        {"['0'..'9',',','.']", "1,234.5 USD", "1,234.5"},
        {"[a", "abc", "abc"}, // no set: every character
        {"[a..]", "abc", "abc"},
        {"[ab]", "abc", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidCharSet::parse(c.set).filtered(c.text), c.kept) << c.set;

    TFilterEdit edit;
    // A new edit starts with "[]", which allows every character.
    EXPECT_EQ(edit.validChars(), "[]");
    EXPECT_EQ(edit.sizeHint(), QSize(120, 22));
    edit.setText("abc123");
    // Changing the set also filters the text already there, not only what is typed later.
    edit.setValidChars("['0'..'9']");
    EXPECT_EQ(edit.text(), "123") << "a new set removes what it does not allow";
    QTest::keyClicks(&edit, "4x5");
    EXPECT_EQ(edit.text(), "12345");
}

TEST_F(DialogFixture, TheFieldFilterDialogRefusesEmptyListsAndEndsAndKeepsTheRest) {
    struct Case {
        int op;
        QString value1, value2;
        QStringList lines;
        FieldFilterModel::Outcome outcome;
        QStringList keptLines;
    };
    using O = FieldFilterModel::Outcome;
    // Less with an empty value is Unchanged rather than Refused. Between with one end missing, and
    // One Of with only blank or space lines, are refused with a message. Blank lines are dropped
    // from a list that has other lines.
    const Case cases[] = {
        {TFilter::Less, "5", "", {}, O::Set, {}},
        {TFilter::Less, "", "", {}, O::Unchanged, {}},
        {TFilter::Between, "5", "", {}, O::Refused, {}},
        {TFilter::Between, "5", "9", {}, O::Set, {}},
        {TFilter::OneOf, "", "", {"", " "}, O::Refused, {}},
        {TFilter::OneOf, "", "", {"A", "", "B"}, O::Set, {"A", "B"}},
    };
    for (const Case& c : cases) {
        FieldFilterModel model(textField(), undefinedCondition(textField()));
        model.setOp(c.op);
        const auto before = m_messages.shown().size();
        EXPECT_EQ(model.accept(c.value1, c.value2, c.lines), c.outcome) << c.op;
        const bool refused = c.outcome == O::Refused;
        // Only a refusal shows a message, and exactly one.
        EXPECT_EQ(m_messages.shown().size() - before, refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(m_messages.texts().last(), "The Field expression cannot be Empty!");
        }
        const TFilter& result = model.condition();
        // Any outcome other than Set leaves the condition undefined.
        EXPECT_EQ(result.undefined, c.outcome != O::Set);
        if (c.outcome == O::Set) {
            EXPECT_EQ(result.op, c.op);
            EXPECT_EQ(result.values, c.keptLines);
            EXPECT_EQ(result.value1, c.value1);
        }
    }
}

TEST_F(DialogFixture, TheFieldFilterDialogShowsInputsOfTheFieldsKindAndTakesTheirValues) {
    // A text field: two text inputs, the word between operator and value, the lookup's values.
    TFilter oneOf = undefinedCondition(textField());
    oneOf.op = TFilter::OneOf;
    oneOf.values = {"A", "B", "C"};
    TFieldFilterDlg text(textField(), oneOf, 0);
    EXPECT_EQ(text.windowTitle(), "Filter For Category:");
    EXPECT_NE(qobject_cast<TFilterEdit*>(text.firstInput()), nullptr);
    EXPECT_EQ(text.linesBox()->toPlainText(), "A\nB\nC");
    // A field with a lookup shows Populate, while Add Dates stays hidden for a text field.
    EXPECT_FALSE(text.populateButton()->isHidden());
    EXPECT_TRUE(text.addDatesButton()->isHidden());
    // The dialog is shown, activated and given a pass of the event loop so the lines box really
    // holds focus. Remove Line is enabled only while it does.
    text.show();
    text.activateWindow();
    text.linesBox()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(text.removeLineButton()->isEnabled()) << "while the list has the focus";
    QTextCursor caret = text.linesBox()->textCursor();
    // Position 2 is just past "A\n", at the start of the line "B". Remove Line removes the line
    // the caret is on.
    caret.setPosition(2); // on "B"
    text.linesBox()->setTextCursor(caret);
    text.removeLineButton()->click();
    EXPECT_EQ(text.linesBox()->toPlainText(), "A\nC");
    text.populateButton()->click();
    // Populate replaces the lines with the field's lookup values, so "A" and "C" are gone.
    EXPECT_EQ(text.linesBox()->toPlainText(), "Books\nTools");
    text.linesBox()->clear();
    text.okButton()->click();
    EXPECT_TRUE(text.isVisible()) << "an empty list keeps the dialog open";
    // The operator box index is the operator value. Greater takes one value, so the list is
    // hidden.
    text.operatorBox()->setCurrentIndex(TFilter::Greater);
    EXPECT_FALSE(text.linesBox()->isVisible());
    text.firstInput()->setText("m");
    text.okButton()->click();
    EXPECT_FALSE(text.isVisible());
    ASSERT_TRUE(text.conditionSet());
    EXPECT_EQ(text.model().condition().op, TFilter::Greater);
    EXPECT_EQ(text.model().condition().kind, TFilter::Text);

    // Amounts: currency inputs; Between shows both with AND.
    TFilter between = undefinedCondition(amountField());
    between.op = TFilter::Between;
    between.value1 = "10";
    TFieldFilterDlg amount(amountField(), between, 0);
    auto* low = qobject_cast<TCurrencyEdit*>(amount.firstInput());
    ASSERT_NE(low, nullptr);
    // The stored "10" is shown in currency form with two decimals.
    EXPECT_EQ(low->text(), "10.00");
    EXPECT_FALSE(amount.secondInput()->isHidden());
    // Typed without separators, the value is stored as "1,234.50" using the fixture's thousands
    // and decimal separators.
    amount.secondInput()->setText("1234.5");
    amount.okButton()->click();
    ASSERT_TRUE(amount.conditionSet());
    EXPECT_EQ(amount.model().condition().value2, "1,234.50");
    EXPECT_EQ(amount.model().condition().kind, TFilter::Real);

    // Dates: in the filter date format; a format chosen in the first input's menu sets both.
    TFilter onDay = undefinedCondition(dateField());
    onDay.op = TFilter::Equal;
    onDay.value1 = "15/01/2024";
    // The third argument is the date format. DayMonthYear shows "15/01/2024" as stored.
    TFieldFilterDlg date(dateField(), onDay, TDateEdit::DayMonthYear);
    auto* first = qobject_cast<TDateEdit*>(date.firstInput());
    auto* second = qobject_cast<TDateEdit*>(date.secondInput());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->maskText(), "15/01/2024");
    EXPECT_FALSE(date.addDatesButton()->isHidden());
    // The format choices are the actions of the first submenu of the input's popup menu, in the
    // order of the TDateEdit format values.
    const QList<QAction*> formats = first->popupMenu()->findChildren<QMenu*>().value(0)->actions();
    ASSERT_EQ(formats.size(), 4);
    // Picking a format in one input also changes the other input and the dialog, and rewrites the
    // shown date: 15/01/2024 becomes 2024/01/15.
    formats.at(TDateEdit::YearMonthDay)->trigger();
    EXPECT_EQ(second->dateFormat(), TDateEdit::YearMonthDay);
    EXPECT_EQ(date.dateFormat(), TDateEdit::YearMonthDay);
    EXPECT_EQ(first->maskText(), "2024/01/15");
    date.okButton()->click();
    // The condition takes the value in the format chosen last.
    EXPECT_EQ(date.model().condition().value1, "2024/01/15");
}

TEST_F(DialogFixture, SetFilterAddsEditsRemovesAndSavesTemplatesAsAUserDrivesIt) {
    TempDir settings;
    TFilterList filter;
    TFilterTemplateList templates(QString::fromStdString(settings.path().string()), filter);
    // Starts with scope 2, whose radio button is checked from the start.
    TFilterDlg dialog(filter, templates, {textField(), amountField(), dateField()}, 2, 0);
    EXPECT_EQ(dialog.windowTitle(), "Set Filter");
    EXPECT_TRUE(dialog.scopeButton(2)->isChecked());
    // Edit and Apply start disabled because no field is used yet.
    EXPECT_FALSE(dialog.editButton()->isEnabled());
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    dialog.allFields()->setCurrentRow(1);
    dialog.addButton()->click();
    dialog.allFields()->setCurrentRow(0);
    dialog.addButton()->click();
    dialog.allFields()->setCurrentRow(1);
    // Cost is already in the used list, so Add only selects its row.
    dialog.addButton()->click(); // already used: nothing new
    ASSERT_EQ(dialog.usedFields()->count(), 2);
    // Used fields keep the order they were added in: Cost, then Category.
    EXPECT_EQ(dialog.usedFields()->item(1)->text(), "Category:");
    EXPECT_EQ(dialog.usedFields()->currentRow(), 0) << "the field already used is selected";
    EXPECT_FALSE(dialog.applyButton()->isEnabled()) << "no condition is defined yet";

    // Edit opens the field's dialog; its OK defines the condition.
    dialog.usedFields()->setCurrentRow(0);
    // Queued before the Edit click, which blocks in the field dialog until OK closes it.
    onNextModal([](QWidget* modal) {
        auto* field = qobject_cast<TFieldFilterDlg*>(modal);
        ASSERT_NE(field, nullptr);
        field->operatorBox()->setCurrentIndex(TFilter::Greater);
        field->firstInput()->setText("20");
        field->okButton()->click();
    });
    dialog.editButton()->click();
    ASSERT_EQ(filter.Count(), 2);
    EXPECT_FALSE(filter.Condition(0)->undefined);
    // The condition was set on the Real Cost field, and hasNumbers holds for it.
    EXPECT_TRUE(filter.Condition(0)->hasNumbers());
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    // A defined condition gives its used-field row an icon.
    EXPECT_FALSE(dialog.usedFields()->item(0)->icon().isNull());

    // Save under a name, change the filter, load the template back.
    struct Name : lookup::TextPrompt {
        std::optional<QString> ask(const QString&, const QString&, const QString&) override {
            return QString("Costly");
        }
    } name;
    lookup::TextPrompt* previous = lookup::setTextPrompt(&name);
    dialog.saveButton()->click();
    lookup::setTextPrompt(previous);
    ASSERT_EQ(templates.Count(), 1);

    dialog.usedFields()->setCurrentRow(1);
    dialog.removeButton()->click();
    EXPECT_EQ(dialog.usedFields()->count(), 1);
    // Remove All empties the filter itself, not only the list widget, and Apply becomes disabled.
    dialog.removeAllButton()->click();
    EXPECT_EQ(filter.Count(), 0);
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<TFilterLoadDlg*>(modal);
        ASSERT_NE(chooser, nullptr);
        // The only template is preselected in the chooser.
        EXPECT_EQ(chooser->selectedName(), "Costly");
        chooser->okButton()->click();
    });
    dialog.loadButton()->click();
    // Loading the template restores both used fields and the defined condition, so Apply is
    // enabled again.
    EXPECT_EQ(dialog.usedFields()->count(), 2);
    EXPECT_TRUE(dialog.applyButton()->isEnabled());

    // Scope 1 is chosen before Apply, and the dialog then reports both the Apply outcome and that
    // scope.
    dialog.scopeButton(1)->click();
    dialog.applyButton()->click();
    EXPECT_EQ(dialog.outcome(), TFilterDlg::Outcome::Apply);
    EXPECT_EQ(dialog.scope(), 1);
}
