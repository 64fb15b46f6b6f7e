/*
 * Tests the TLookup combo box, whose drop-down list is read from a table file. Covered here:
 * auto-fill from the sorted items, case-insensitive sorting, and adding a new typed value to the
 * file when focus leaves or the editor is destroyed. Also covered: sharing new values with a twin
 * and with later editors, building a missing list from a template, tolerating damaged or locked
 * lists, changing directories, caret placement on entry, and a popup that is not treated as
 * leaving. The fixture turns on the global autoFill option, restores it in its destructor, and
 * shows the lookup next to a plain line edit.
 */
#include "LookupFixture.h"
#include "Options.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "_Lookup.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LookupEditor : public ::testing::Test {
protected:
    // autoFill is a global setting. Saving it here and restoring it in the destructor keeps one
    // test's toggle, as in WithoutAutoFillTypedKeysAreOnlyInserted, from leaking into the next.
    LookupEditor() {
        m_autoFill = generalOptions().autoFill;
        generalOptions().autoFill = true;
        // The layout reparents both heap-allocated editors into m_window, which deletes them.
        // m_dirs is declared before m_window, so the list files still exist when the lookup's
        // destruction writes its typed value.
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_lookup);
        layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    ~LookupEditor() override { generalOptions().autoFill = m_autoFill; }

    void bind(TLookup& lookup, const QString& source) {
        lookup.setDirectories(m_dirs.databaseText(), m_dirs.programText());
        lookup.setSource(source);
    }

    // keyClicks sends real key events, so auto-fill runs. typeAndLeave instead sets the text
    // directly and then moves focus away, which triggers the add-on-leave handling.
    void typeInto(const QString& keys) {
        m_lookup->setFocus();
        QTest::keyClicks(m_lookup, keys);
    }

    void typeAndLeave(const QString& text) {
        m_lookup->setFocus();
        m_lookup->setEditText(text);
        m_other->setFocus();
    }

    // Auto-fill leaves the completed tail selected, so the selection shows what was added.
    QString selected() const { return m_lookup->lineEdit()->selectedText(); }

    ListDirectories m_dirs;
    ScriptedMessages m_messages;
    bool m_autoFill = true;
    QWidget m_window;
    TLookup* m_lookup = new TLookup;
    QLineEdit* m_other = new QLineEdit;
};

// Completion uses the first item, in sorted order, that begins with exactly the typed text, case
// included. "Ap" therefore gives Apple ahead of Apricot, and "a" stays as typed. The text is
// cleared before each case.
TEST_F(LookupEditor, AutoFillCompletesFromTheFirstItemWithTheExactPrefix) {
    struct Case {
        QString keys;
        QString text;
        QString selected;
    };
    const Case cases[] = {
        {"A", "Apple", "pple"}, {"Ap", "Apple", "ple"},   {"Apr", "Apricot", "icot"},
        {"a", "a", ""},         {"Ax", "Ax", ""},         {"Apples", "Apples", ""},
        {"Apple", "Apple", ""}, {"Ban", "Banana", "ana"},
    };
    m_dirs.makeList("list1.dbf", {"Apricot", "Apple", "Banana"});
    bind(*m_lookup, "list1.dbf");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys.toStdString());
        m_lookup->setEditText(QString());
        typeInto(each.keys);
        EXPECT_EQ(m_lookup->currentText(), each.text);
        EXPECT_EQ(selected(), each.selected);
    }
}

// Only the two characters before the caret, plus the new "r", are matched, and the "xyz" after the
// caret is replaced by the completion. Backspace then removes just the selected "icot". Delete at
// the end, with nothing selected, changes nothing.
TEST_F(LookupEditor, AutoFillMatchesOnlyTheTextBeforeTheCaret) {
    m_dirs.makeList("list1.dbf", {"Apple", "Apricot"});
    bind(*m_lookup, "list1.dbf");
    m_lookup->setFocus();
    m_lookup->setEditText("Apxyz");
    m_lookup->lineEdit()->setCursorPosition(2);
    QTest::keyClicks(m_lookup, "r");
    EXPECT_EQ(m_lookup->currentText(), "Apricot");
    EXPECT_EQ(selected(), "icot");

    QTest::keyClick(m_lookup, Qt::Key_Backspace);
    EXPECT_EQ(m_lookup->currentText(), "Apr");
    QTest::keyClick(m_lookup, Qt::Key_Delete);
    EXPECT_EQ(m_lookup->currentText(), "Apr");
}

TEST_F(LookupEditor, WithoutAutoFillTypedKeysAreOnlyInserted) {
    m_dirs.makeList("list1.dbf", {"Apple"});
    bind(*m_lookup, "list1.dbf");
    TLookup::toggleAutoFill();
    EXPECT_FALSE(TLookup::autoFill());
    typeInto("Ap");
    EXPECT_EQ(m_lookup->currentText(), "Ap");
    EXPECT_EQ(selected(), "");
}

// Loading items keeps the edited text and emits no editTextChanged. The later setEditText shows
// that the spy does receive the signal.
TEST_F(LookupEditor, ItemsAreSortedIgnoringCaseAndLoadingKeepsTheText) {
    m_dirs.makeList("list1.dbf", {"cherry", "Apple", "banana", "apple"});
    m_lookup->setEditText("typed");
    QSignalSpy changes(m_lookup, &QComboBox::editTextChanged);
    bind(*m_lookup, "list1.dbf");
    EXPECT_EQ(m_lookup->items(), (QStringList{"Apple", "apple", "banana", "cherry"}));
    EXPECT_EQ(m_lookup->currentText(), "typed");
    EXPECT_EQ(changes.count(), 0);

    m_lookup->setEditText("Loaded");
    EXPECT_EQ(changes.count(), 1);
}

// Values equal to an item when case is ignored, and the empty text, are not added. "Apples" is
// added both to the items and to the file, and the text is kept.
TEST_F(LookupEditor, LeavingTheFieldAddsOnlyANewNonEmptyValue) {
    m_dirs.makeList("list1.dbf", {"Apple"});
    bind(*m_lookup, "list1.dbf");

    for (const QString text : {"apple", "", "APPLE"}) {
        typeAndLeave(text);
        EXPECT_EQ(m_lookup->items(), QStringList{"Apple"});
    }
    EXPECT_EQ(m_dirs.listValues("list1.dbf"), QStringList{"Apple"});

    typeAndLeave("Apples");
    EXPECT_EQ(m_lookup->items(), (QStringList{"Apple", "Apples"}));
    EXPECT_EQ(m_dirs.listValues("list1.dbf"), (QStringList{"Apple", "Apples"}));
    EXPECT_EQ(m_lookup->currentText(), "Apples");
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// No list is created first, so binding builds list1 from the template. A value added through one
// editor reloads the twin, and an editor bound afterwards reads it from the file.
TEST_F(LookupEditor, ANewValueIsOfferedByEveryEditorOfTheListAndReloadsTheTwin) {
    TLookup twin;
    bind(*m_lookup, "list1.dbf");
    bind(twin, "list1.dbf");
    m_lookup->setTwin(&twin);

    typeAndLeave("Zenith");
    EXPECT_EQ(twin.items(), QStringList{"Zenith"});

    TLookup nextCard;
    bind(nextCard, "list1.dbf");
    EXPECT_EQ(nextCard.items(), QStringList{"Zenith"});
}

// The editor is destroyed without focus ever leaving it, and the typed value is still written to
// the list.
TEST_F(LookupEditor, ATypedValueIsAddedWhenTheEditorIsDestroyed) {
    {
        auto lookup = std::make_unique<TLookup>();
        bind(*lookup, "list1.dbf");
        lookup->setEditText("Never Left");
    }
    EXPECT_EQ(m_dirs.listValues("list1.dbf"), QStringList{"Never Left"});
}

TEST_F(LookupEditor, MissingListIsMadeFromTheTemplate) {
    bind(*m_lookup, "list1.dbf");
    EXPECT_TRUE(dbase::tableExists(m_dirs.database(), "list1.dbf"));
    EXPECT_TRUE(m_lookup->items().isEmpty());
    EXPECT_EQ(m_lookup->source(), "list1.dbf");
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// list1 is cut down to its first 40 bytes, and list2 is held open exclusively by another cursor.
// In both cases the drop-down starts empty and addCurrentValue adds the value only to the items.
// Neither file changes, and no message is shown.
TEST_F(LookupEditor, ListThatCannotBeOpenedIsKeptAndTheDropDownIsEmpty) {
    m_dirs.makeList("list1.dbf", {"Acme"});
    const std::string damaged = m_dirs.bytesOf("list1.dbf").substr(0, 40);
    m_dirs.writeFile("list1.dbf", damaged);
    m_dirs.makeList("list2.dbf", {"Acme"});
    dbase::Cursor holder(m_dirs.database(), "list2.dbf");
    holder.open(dbase::OpenMode::Exclusive);

    for (const QString name : {"list1.dbf", "list2.dbf"}) {
        SCOPED_TRACE(name.toStdString());
        TLookup lookup;
        bind(lookup, name);
        EXPECT_TRUE(lookup.items().isEmpty());
        lookup.setEditText("Zenith");
        lookup.addCurrentValue();
        EXPECT_EQ(lookup.items(), QStringList{"Zenith"});
    }
    EXPECT_EQ(m_dirs.bytesOf("list1.dbf"), damaged);
    holder.close();
    EXPECT_EQ(m_dirs.listValues("list2.dbf"), QStringList{"Acme"});
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// Calling setDirectories again reloads the items from the new database directory.
TEST_F(LookupEditor, MovesToANewDatabaseDirectory) {
    m_dirs.makeList("list1.dbf", {"Acme"});
    bind(*m_lookup, "list1.dbf");
    ListDirectories other;
    other.makeList("list1.dbf", {"Zenith"});
    m_lookup->setDirectories(other.databaseText(), other.programText());
    EXPECT_EQ(m_lookup->items(), QStringList{"Zenith"});
}

// Entering with Tab over selected text must leave the caret at 0 with nothing selected. The short
// wait lets handling that runs after the focus change complete.
TEST_F(LookupEditor, EnteringPutsTheCaretAtTheStart) {
    m_other->setFocus();
    m_lookup->setEditText("Acme Tools");
    m_lookup->lineEdit()->selectAll();
    m_lookup->setFocus(Qt::TabFocusReason);
    QTest::qWait(10);
    EXPECT_EQ(m_lookup->lineEdit()->cursorPosition(), 0);
    EXPECT_FALSE(m_lookup->lineEdit()->hasSelectedText());
}

} // namespace

namespace {

// Showing the popup moves focus into its view, yet "Apples" must not be added, because that is not
// leaving the field.
TEST_F(LookupEditor, OpeningTheDropDownIsNotLeavingTheField) {
    m_dirs.makeList("list1.dbf", {"Apple"});
    bind(*m_lookup, "list1.dbf");
    m_lookup->setFocus();
    m_lookup->setEditText("Apples");
    m_lookup->showPopup();
    QTest::qWait(20);
    EXPECT_TRUE(m_lookup->view()->isVisible());
    EXPECT_EQ(m_lookup->items(), QStringList{"Apple"});
    m_lookup->hidePopup();
}

} // namespace
