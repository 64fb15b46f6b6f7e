/*
 * Tests the record card over a real table. Each test opens a TForm3 on the fixture's data
 * directory, types into its editors and moves the card with Next, ShowNewRecord or row clicks. It
 * then reads what was stored through a separate dbase::Cursor. The in-use tests hold an edit on a
 * second cursor to lock a record, and cancel it afterwards. The label formatting is checked
 * directly through RecordCard's static helpers.
 */
#include "RecordCard.h"

#include "ScriptedMessages.h"
#include "StandardEditors.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "_Curred.h"
#include "_EMenu.h"
#include "_calced.h"
#include "dbase/Cursor.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class CardFixture : public WindowFixture {
protected:
    // The caller owns the window, so a test can close it by ending a scope and then check what it
    // stored.
    std::unique_ptr<TForm3> openWindow() {
        auto window = std::make_unique<TForm3>();
        window->show();
        return window;
    }

    static QLineEdit* itemName(TForm3& window) {
        return static_cast<QLineEdit*>(window.fields().field(0).editor);
    }
    static TCurrencyEdit* amount(TForm3& window, int field) {
        // Field numbers here count from 1, while the field model indexes from 0.
        return static_cast<TCurrencyEdit*>(window.fields().field(field - 1).editor);
    }

    std::uint64_t storedRecords() {
        // A new cursor on each call reads the record count as it is on disk now.
        dbase::Cursor cursor(m_root / "DATA", "data.dbf");
        cursor.open();
        return cursor.recordCount();
    }

    ScriptedMessages m_messages;
};

// An editor's background: the colour most of its pixels have.
QColor mostCommonColor(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // Starting from colour 0, which counts 0 unless it occurs, lets the first colour found replace
    // it. Because the comparison is strict, a tie keeps the colour with the lower key.
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(common))
            common = it.key();
    return QColor::fromRgb(common);
}

} // namespace

TEST_F(CardFixture, AnEmptyTableShowsTheNewRecordSlot) {
    auto window = openWindow();
    RecordCard* card = window->card();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isNewRecord());
    // An empty table puts the card on the new-record slot, with an empty position label and 100%.
    EXPECT_EQ(card->statusText(), "New Record");
    EXPECT_EQ(window->findChild<QLabel*>("PgR_Lbl")->text(), "");
    EXPECT_EQ(window->findChild<QLabel*>("Perc_Lbl")->text(), "100%");
    EXPECT_EQ(window->windowTitle(), "Norvantis Larkspan - Database: data.dbf");
}

TEST_F(CardFixture, TypedRecordsAreStoredWhenTheCardMovesOnAndSurviveARestart) {
    {
        auto window = openWindow();
        itemName(*window)->setText("Anvil");
        amount(*window, 10)->setText("3");
        amount(*window, 11)->setText("-2.50");
        // Next stores the typed record. Closing the window then stores the pending "Bellows", so
        // two records exist.
        window->card()->Next();
        EXPECT_EQ(storedRecords(), 1u);
        window->card()->ShowNewRecord();
        itemName(*window)->setText("Bellows");
        window->close();
    }
    EXPECT_EQ(storedRecords(), 2u);

    auto window = openWindow();
    EXPECT_EQ(itemName(*window)->text(), "Anvil");
    EXPECT_EQ(window->card()->statusText(), "Read/Write Access");
    EXPECT_EQ(window->card()->cardRecordNumber(), 2);
    // After the restart the card shows the first of 2 records, so the percentage is 50%.
    EXPECT_EQ(window->findChild<QLabel*>("PgR_Lbl")->text(), "1");
    EXPECT_EQ(window->findChild<QLabel*>("Perc_Lbl")->text(), "50%");
    dbase::Cursor cursor(m_root / "DATA", "data.dbf");
    cursor.open();
    // The amounts 3 and -2.50 give a stored total of -7.5 in field 13.
    EXPECT_DOUBLE_EQ(cursor.number(13), -7.5); // the total keeps its sign
    window->card()->Next();
    EXPECT_EQ(itemName(*window)->text(), "Bellows");
}

TEST_F(CardFixture, EmptyCardsStoreNothing) {
    {
        auto window = openWindow();
        // A new record with nothing typed in it is discarded when the card moves on.
        window->card()->Next(); // a new record left empty is discarded
        EXPECT_EQ(storedRecords(), 0u);
        itemName(*window)->setText("Chisel");
        window->card()->Next();
    }
    auto window = openWindow();
    // Emptying an existing record and moving on keeps what it had.
    for (const auto& field : window->fields().fields())
        if (auto* line = qobject_cast<QLineEdit*>(field.editor))
            line->clear();
    window->card()->ShowNewRecord();
    dbase::Cursor cursor(m_root / "DATA", "data.dbf");
    cursor.open();
    EXPECT_EQ(cursor.recordCount(), 1u);
    EXPECT_EQ(cursor.text(2), "Chisel");
}

TEST_F(CardFixture, ClickingARowFromANewRecordShowsThatRow) {
    auto window = openWindow();
    for (const char* name : {"Anvil", "Bellows"}) {
        itemName(*window)->setText(name);
        window->card()->ShowNewRecord();
    }
    // In entry order the stored record goes last and the rows above it keep their places.
    itemName(*window)->setText("Chisel");
    window->clickRow(0);
    EXPECT_EQ(itemName(*window)->text(), "Anvil");
    EXPECT_EQ(storedRecords(), 3u);
    // The blank row past the last record still asks for a new one.
    window->card()->ShowNewRecord();
    itemName(*window)->setText("Drill");
    // The click stores "Drill", and the card stays on a new record.
    window->clickRow(3);
    EXPECT_TRUE(window->card()->isNewRecord());
    EXPECT_EQ(storedRecords(), 4u);
}

TEST_F(CardFixture, ARecordLockedElsewhereIsShownReadOnly) {
    {
        auto window = openWindow();
        itemName(*window)->setText("Drill");
        window->card()->Next();
    }
    dbase::Cursor station(m_root / "DATA", "data.dbf");
    station.open();
    // The second cursor's open edit locks the record, so the window shows it in use with its
    // editors disabled. After the lock is released, a new cursor still reads "Drill", so the typed
    // "Changed" was never written.
    station.edit();
    auto window = openWindow();
    EXPECT_TRUE(window->card()->isRecordInUse());
    EXPECT_EQ(window->card()->statusText(), "Read Only Access - Record In Use");
    EXPECT_FALSE(itemName(*window)->isEnabled());
    itemName(*window)->setText("Changed");
    window->card()->ShowNewRecord();
    station.cancel();
    dbase::Cursor check(m_root / "DATA", "data.dbf");
    check.open();
    EXPECT_EQ(check.text(2), "Drill");
}

TEST_F(CardFixture, EveryEditorOfARecordInUseLooksReadOnlyEmptyOnesIncluded) {
    {
        auto window = openWindow();
        itemName(*window)->setText("Drill");
        window->card()->Next();
    }
    dbase::Cursor station(m_root / "DATA", "data.dbf");
    station.open();
    station.edit();
    auto window = openWindow();
    ASSERT_TRUE(window->card()->isRecordInUse());
    // Each editor's dominant colour must be the palette's Window colour, picture fields excepted.
    // The check fails early when Window equals Base, as the two looks would then match.
    const QPalette desktop = QGuiApplication::palette();
    const QColor readOnly = desktop.color(QPalette::Window);
    ASSERT_NE(readOnly, desktop.color(QPalette::Base)); // else the test could not tell
    for (const FieldModel::Field& field : window->fields().fields()) {
        if (field.kind == FieldKind::Picture)
            continue;
        EXPECT_EQ(mostCommonColor(field.editor->grab().toImage()), readOnly)
            << field.editor->metaObject()->className();
    }
    station.cancel();
}

TEST(RecordCard, PositionAndPercentageLabels) {
    struct Case {
        int position;
        int count;
        const char* percent;
    };
    // Percentages round to whole numbers: 1 of 3 gives 33%, 2 of 3 gives 67%, 1 of 8 gives 12% and
    // 3 of 8 gives 38%. A position past the count, a count of 0 and the last position all give
    // 100%.
    const Case cases[] = {{1, 3, "33%"},  {2, 3, "67%"},  {1, 8, "12%"}, {3, 8, "38%"},
                          {5, 4, "100%"}, {1, 0, "100%"}, {4, 4, "100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordCard::percentText(c.position, c.count), c.percent)
            << c.position << "/" << c.count;
    // A long position is cut to its first six digits, and a true second argument leaves the label
    // empty.
    EXPECT_EQ(RecordCard::positionText(1234567, false), "123456");
    EXPECT_EQ(RecordCard::positionText(12, true), "");
}

TEST_F(CardFixture, EditorsShareTheEditMenuAndLookupsAddTheirListCommands) {
    auto window = openWindow();
    // The request goes to the combo box's line edit where there is one, and the returned menu is
    // whichever TEditMenu is visible afterwards.
    auto openMenuOf = [&](int field) -> QMenu* {
        QWidget* editor = window->fields().field(field - 1).editor;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        emit editor->customContextMenuRequested(QPoint(2, 2));
        for (auto* menu : window->findChildren<TEditMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    };
    auto visibleTexts = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    };

    QMenu* lookupMenu = openMenuOf(2); // "Producer:"
    ASSERT_NE(lookupMenu, nullptr);
    // The lookup editor adds list editing and auto-fill to the shared commands. Notes add loading
    // and undo, and a plain text field has neither.
    EXPECT_EQ(visibleTexts(lookupMenu),
              QStringList({"Cu&t", "&Copy", "&Paste", "&Delete", "Select &All", "&Font...",
                           "C&olor...", "&Edit List...", "Auto-F&ill", "&Help"}));
    lookupMenu->close();

    QMenu* memoMenu = openMenuOf(21); // "Notes:"
    ASSERT_NE(memoMenu, nullptr);
    EXPECT_TRUE(visibleTexts(memoMenu).contains("&Load"));
    EXPECT_TRUE(visibleTexts(memoMenu).contains("&Undo"));
    // What the font command does is the card decorations' own business.
    EXPECT_TRUE(visibleTexts(memoMenu).contains("&Font..."));
    memoMenu->close();

    QMenu* textMenu = openMenuOf(1); // "Item Name:"
    ASSERT_NE(textMenu, nullptr);
    EXPECT_FALSE(visibleTexts(textMenu).contains("&Load"));
    EXPECT_FALSE(visibleTexts(textMenu).contains("&Edit List..."));
    textMenu->close();
}
