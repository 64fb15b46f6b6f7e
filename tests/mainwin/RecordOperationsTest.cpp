/*
 * Checks RecordOperations, the commands for deleting, copying, pasting, templates and printing, on
 * a RecordCard over a real RecordStore. RecordsFixture builds a page of nine tagged editors, has
 * FieldModel discover them and opens the card on the first record. The fixture itself plays the
 * card's view, the commands' host and their dialogs, so each test reads what the commands asked
 * for from its counters and recorded values. Records are added through the card, the way a user
 * types them, and read back by position through the browse cursor.
 */
#include "RecordOperations.h"

#include "FieldModel.h"
#include "RecordCard.h"
#include "RecordStore.h"
#include "RecordTemplateMenus.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "StandardEditors.h"
#include "WindowFixture.h"
#include "_DateEd.h"
#include "_imgdb.h"
#include "dbase/Cursor.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using dbase::Cursor;

namespace {

// Cursor columns sit one past the editor tags here: tag 1's item name is read from column 2, and
// tag 9's picture from this column.
constexpr int kPictureColumn = 10; // SMALLPIC, field 9

// The card with a few of the product's editors (fields 1 to 9: text, a date, a picture) over
// a real database, and a window and dialogs that record what the commands ask of them.
class RecordsFixture : public WindowFixture,
                       public CardView,
                       public RecordCommandsHost,
                       public RecordDialogs {
protected:
    RecordsFixture() {
        // Tag 7 gets a date editor, tag 9 a picture editor and every other tag a line edit, and
        // each editor gets a label that carries the same tag.
        for (int tag = 1; tag <= 9; ++tag) {
            QWidget* editor = nullptr;
            if (tag == 7)
                editor = new TDateEdit(&m_page);
            else if (tag == 9)
                editor = new TDbMultiImgControl(&m_page);
            else
                editor = new TEdit(&m_page);
            FieldModel::setTag(editor, tag);
            auto* label = new QLabel(tag == 7 ? "Purchase Date:" : "Field:", &m_page);
            FieldModel::setTag(label, tag);
        }
        m_fields.discover({&m_page});
        // The store opens its cursors on the test's data directory before the card opens its own
        // cursor on the same table.
        m_store.CreateCursors(dataDirectory(), "data.dbf");
        EXPECT_TRUE(m_store.OpenDatabase());
        m_card.openCardCursor();
        m_card.ShowRecordAt(0);
        // Counts the messages shown during setup, so newMessages returns only those shown by the
        // test.
        m_messagesAtStart = static_cast<int>(m_messages.shown().size());
    }

    // CardView
    void setPositionLabels(const QString&, const QString&) override {}
    // View calls are ignored, because the tests read the card and the store directly.
    void setStatusText(const QString&) override {}
    void setNavigationEnabled(bool, bool) override {}
    void setEditorsEnabled(bool) override {}
    void refreshRecordList() override {}

    // RecordCommandsHost
    int listTop() const override { return m_listTop; }
    // Counts list refreshes, one for each deleted row in the row-deletion test.
    void recordsChanged() override { ++m_listRefreshes; }
    char currentLetter() const override { return m_currentLetter; }
    void focusRecordList() override {}
    // Set by B_NewClick and checked in the template test.
    void focusFirstField() override { m_firstFieldFocused = true; }
    void copyBufferFilled() override { ++m_bufferFills; }
    void templatesChanged() override { ++m_templateChanges; }

    // RecordDialogs
    bool confirmRecordDeletion() override {
        // Counts each question asked; m_confirmDeletion gives the answer.
        ++m_confirmations;
        return m_confirmDeletion;
    }
    // Records the dialog title and always chooses labels.
    std::optional<TPrtDlg::ReportType> choosePrint(const QString& title) override {
        m_printTitle = title;
        return TPrtDlg::ReportType::Labels;
    }
    void openPrintDialog(TPrtDlg::ReportType, Cursor& data, bool currentRecordOnly) override {
        m_printed = {&data, data.hasRecord() ? data.text(2) : "<none>", currentRecordOnly};
    }
    std::optional<TemplateChoice>
    chooseTemplateToSave(store::RecordTemplates& templates,
                         const QList<TemplateDateField>& dateFields) override {
        // Runs a real template form, filled in by m_fillTemplateForm; any result other than
        // Accepted means nothing is saved.
        TRecordTemplateForm form(templates, dateFields);
        m_fillTemplateForm(form);
        if (form.result() != QDialog::Accepted)
            return std::nullopt;
        // The chosen index, and the columns to fill with today's date, go back to the operation.
        return TemplateChoice{form.templateIndex(), form.todayColumns()};
    }

    // Field indices are tags minus one: 0 is the item name, 6 the date and 8 the picture.
    QLineEdit* nameEditor() { return static_cast<QLineEdit*>(m_fields.field(0).editor); }
    TDateEdit* dateEditor() { return static_cast<TDateEdit*>(m_fields.field(6).editor); }
    TDbMultiImgControl* pictureEditor() {
        return static_cast<TDbMultiImgControl*>(m_fields.field(8).editor);
    }
    QString cardName() { return nameEditor()->text(); }

    void addRecords(const QStringList& names) {
        for (const QString& name : names) {
            // Each name is typed onto a new record, and showing the next new record stores the one
            // just typed, so the names become records in order.
            m_card.ShowNewRecord();
            nameEditor()->setText(name);
            m_card.ShowNewRecord();
        }
    }
    // Counts the browse set, so with a letter range active only that letter's records are counted.
    int recordCount() {
        return static_cast<int>(store::RecordStore::RecordCount(m_store.browse()));
    }
    std::string nameAt(int position) {
        // Positions here are 0-based; past the last record the cursor has no record and "<end>"
        // comes back.
        store::RecordStore::GoToRecord(m_store.browse(), position);
        return m_store.browse().hasRecord() ? m_store.browse().text(2) : "<end>";
    }
    // The messages shown since setup, oldest first.
    QStringList newMessages() const { return m_messages.texts().mid(m_messagesAtStart); }

    // Sorts by item name; letter tabs as given. The card cursor makes way for the new tag.
    void sortByName(bool letterTabs) {
        m_card.closeCardCursor();
        // 0 turns letter tabs on and 1 turns them off.
        m_store.setLetterTabsOption(letterTabs ? 0 : 1);
        m_store.sortOrder().order.primaryColumn = 2;
        ASSERT_TRUE(m_store.ApplySortOrder());
        // Letters are counted under the new order before the card reopens at position 0.
        m_store.CountLetters();
        m_card.openCardCursor();
        m_card.setCardPosition(0);
    }

    // Saves the card as a template through the dialog, optionally asking for today's date.
    void saveTemplate(const QString& name, bool today = false) {
        // Fills in the name, checks the first date box when today's date is wanted, and accepts
        // the form.
        m_fillTemplateForm = [name, today](TRecordTemplateForm& form) {
            form.nameEdit()->setText(name);
            form.dateBoxes().at(0)->setChecked(today);
            form.accept();
        };
        m_operations.SaveToTemplate1Click();
    }

    ScriptedMessages m_messages;
    QWidget m_page;
    FieldModel m_fields;
    // Members are built in declaration order: the store before the card and the card before the
    // operations, each holding references to members above it. m_root comes from the fixture base
    // class, which is built first.
    store::RecordStore m_store{m_root / "program"};
    RecordCard m_card{m_fields, m_store, *this};
    // The template list file sits in the data directory, next to the table.
    RecordOperations m_operations{
        m_card, m_fields, m_store,
        *this,  *this,    QString::fromStdString((m_root / "DATA/records.tml").string())};
    int m_messagesAtStart = 0;

    int m_listTop = 0;
    char m_currentLetter = 'A';
    int m_listRefreshes = 0;
    bool m_firstFieldFocused = false;
    int m_bufferFills = 0;
    int m_templateChanges = 0;
    bool m_confirmDeletion = true;
    int m_confirmations = 0;
    QString m_printTitle;
    struct Printed {
        Cursor* data = nullptr;
        std::string name;
        bool currentRecordOnly = false;
    } m_printed;
    // Set before each save so that chooseTemplateToSave can fill in the form.
    std::function<void(TRecordTemplateForm&)> m_fillTemplateForm;
};

} // namespace

TEST_F(RecordsFixture, DeletingTheCardsRecordShowsTheOneThatTookItsPlace) {
    generalOptions().recordDeleteMode = 1; // immediate
    // With immediate deletion no question is asked. Deleting record 0 of three moves Bellows to
    // position 1; cardPosition counts from 1, unlike ShowRecordAt's 0-based index.
    addRecords({"Anvil", "Bellows", "Chisel"});
    m_card.ShowRecordAt(0);
    m_operations.B_RDeleteClick();
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(cardName(), "Bellows");
    EXPECT_EQ(m_card.cardPosition(), 1);

    // The last record gives way to the new-record slot.
    m_card.ShowRecordAt(1);
    // Deleting the last record leaves the new-record slot at count + 1, here 2.
    m_operations.B_RDeleteClick();
    EXPECT_EQ(recordCount(), 1);
    EXPECT_TRUE(m_card.isNewRecord());
    EXPECT_EQ(m_card.cardPosition(), 2);
    EXPECT_EQ(cardName(), "");
    EXPECT_EQ(nameAt(0), "Bellows");
    EXPECT_EQ(m_confirmations, 0);
    EXPECT_TRUE(newMessages().isEmpty());
}

TEST_F(RecordsFixture, DeletingAskFirstAndAnEmptyCardIsNotDeleted) {
    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    // A refused question shows a message and keeps the record.
    m_confirmDeletion = false;
    m_operations.B_RDeleteClick();
    EXPECT_EQ(newMessages(), QStringList{"Record not Deleted."});
    EXPECT_EQ(recordCount(), 1);

    m_confirmDeletion = true;
    nameEditor()->clear();
    m_operations.B_RDeleteClick(); // an empty card: silently nothing
    // The empty card caused no new question.
    EXPECT_EQ(m_confirmations, 1);
    EXPECT_EQ(recordCount(), 1);

    // A new record on the card is only emptied.
    m_card.ShowNewRecord();
    nameEditor()->setText("Draft");
    m_operations.B_RDeleteClick();
    EXPECT_EQ(cardName(), "");
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(RecordsFixture, DeletingARowAboveTheCardLowersItsPositionBelowLeavesIt) {
    addRecords({"Anvil", "Bellows", "Chisel", "Drill"});
    m_card.ShowRecordAt(2); // Chisel
    // The card is on Chisel at position 3. Deleting row 3, Drill, below it leaves the position at
    // 3; deleting row 0, Anvil, above it lowers the position to 2.
    m_operations.Deleterecord1Click(3);
    EXPECT_EQ(m_card.cardPosition(), 3);
    m_operations.Deleterecord1Click(0);
    EXPECT_EQ(m_card.cardPosition(), 2);
    EXPECT_EQ(cardName(), "Chisel");
    EXPECT_EQ(nameAt(1), "Chisel");
    EXPECT_EQ(m_confirmations, 2);
    EXPECT_EQ(m_listRefreshes, 2);

    // Past the last record there is nothing to delete.
    m_operations.Deleterecord1Click(2);
    EXPECT_EQ(newMessages(), QStringList{"Empty Record cannot be Deleted."});

    // The new-record slot stays past the last record.
    m_card.ShowNewRecord();
    // Two records remain, so the slot sits at count + 1 = 3.
    ASSERT_EQ(m_card.cardPosition(), 3);
    m_operations.Deleterecord1Click(0);
    EXPECT_EQ(m_card.cardPosition(), 2);
    EXPECT_TRUE(m_card.isNewRecord());

    // The card's own row is deleted as the card's record.
    m_card.ShowRecordAt(0);
    // Only Chisel is left, and deleting the card's own row deletes the card's record and leaves
    // the new-record slot.
    m_operations.Deleterecord1Click(0);
    EXPECT_EQ(recordCount(), 0);
    EXPECT_TRUE(m_card.isNewRecord());
}

TEST_F(RecordsFixture, ARowLockedByAnotherStationIsNotDeleted) {
    addRecords({"Anvil", "Bellows"});
    m_card.ShowRecordAt(0);
    // A second cursor on the table stands for another station; its edit() on the last record makes
    // deleting row 1 fail with a message, and the card stays where it was.
    Cursor station(dataDirectory(), "data.dbf");
    station.open();
    station.last();
    station.edit();
    m_operations.Deleterecord1Click(1);
    EXPECT_EQ(newMessages(), QStringList{"Record in use - not Deleted!"});
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(m_card.cardPosition(), 1);
    // Ends the other station's edit.
    station.cancel();
}

TEST(RecordOperations, CardPositionAfterARowWasDeleted) {
    struct Case {
        int card;
        bool newRecord;
        int deleted;
        int expected;
    };
    // Positions count from 1. A deleted row above the card lowers its position: card 3 with row 1
    // gives 2. The card's own row or one below leaves a record's position alone: 3 stays 3. On the
    // new-record slot the slot's own row counts as above, so 1 with row 1 gives 0.
    const Case cases[] = {{3, false, 1, 2}, {3, false, 3, 3}, {3, false, 4, 3},
                          {5, true, 2, 4},  {1, false, 2, 1}, {1, true, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordOperations::positionAfterRowDeleted(c.card, c.newRecord, c.deleted),
                  c.expected)
            << c.card << " " << c.deleted;
}

TEST_F(RecordsFixture, CopyTakesTheEditorsAsShownAndPasteIntoTheNewRowAppends) {
    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    // A small image is saved to a file and loaded into the picture editor; showing record 0 again
    // stores it.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = QString::fromStdString((m_root / "red.png").string());
    ASSERT_TRUE(image.save(file));
    ASSERT_TRUE(pictureEditor()->loadPictureFile(file));
    m_card.ShowRecordAt(0); // stored; the picture is now the record's own
    ASSERT_FALSE(pictureEditor()->isEmpty());

    // Paste waits for a copy made in this run.
    m_operations.PasteRecord1Click(1);
    EXPECT_EQ(recordCount(), 1);

    nameEditor()->setText("Anvil, unsaved");
    // Copy takes the editors as they stand, unsaved text included, and fills the buffer once.
    m_operations.B_RCopyClick();
    EXPECT_EQ(m_bufferFills, 1);
    EXPECT_TRUE(m_operations.canPaste());
    EXPECT_EQ(nameAt(0), "Anvil"); // the record itself is not stored by a copy

    // Row 1 is past the last record, so the paste appends a second record with the copied name and
    // picture, while the card stays at position 1 with its unsaved text.
    m_operations.PasteRecord1Click(1);
    ASSERT_EQ(recordCount(), 2);
    EXPECT_EQ(nameAt(1), "Anvil, unsaved");
    EXPECT_FALSE(m_store.browse().isEmpty(kPictureColumn));
    EXPECT_EQ(m_card.cardPosition(), 1);
    EXPECT_EQ(cardName(), "Anvil, unsaved");

    // An empty card is not copied.
    m_card.ShowNewRecord();
    m_operations.B_RCopyClick();
    EXPECT_EQ(newMessages(), QStringList{"Empty Record - Not Copied!"});
}

TEST_F(RecordsFixture, PasteIntoTheCardFillsTheEditorsAndUndoTakesThemBack) {
    addRecords({"Anvil", "Bellows"});
    // Copies list row 1, Bellows, without moving the card.
    m_operations.CopyRecord1Click(1);
    EXPECT_EQ(m_bufferFills, 1);
    m_card.ShowRecordAt(0);
    m_operations.PasteRecord1Click(0); // the card's own row: into the editors only
    EXPECT_EQ(cardName(), "Bellows");
    EXPECT_EQ(nameAt(0), "Anvil");
    // Undo restores the editors as they were before the paste.
    m_operations.B_RUndoClick();
    EXPECT_EQ(cardName(), "Anvil");

    m_card.ShowNewRecord();
    // On a new record B_RPaste fills the editors, and undo empties them again.
    m_operations.B_RPasteClick();
    EXPECT_EQ(cardName(), "Bellows");
    m_operations.B_RUndoClick();
    EXPECT_EQ(cardName(), "");
}

TEST_F(RecordsFixture, APicturePastedIntoTheCardIsStoredWithTheCardsRecord) {
    addRecords({"Anvil", "Bellows"});
    m_card.ShowRecordAt(0);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = QString::fromStdString((m_root / "blue.png").string());
    ASSERT_TRUE(image.save(file));
    ASSERT_TRUE(pictureEditor()->loadPictureFile(file));
    // The picture sits in the editor only, not yet stored, and the copy still takes it.
    m_operations.B_RCopyClick();

    m_card.ShowRecordAt(1);
    // The paste fills the card's editors; the record is written only when the card moves on.
    m_operations.B_RPasteClick();
    m_card.ShowRecordAt(0); // leaving the card stores what was pasted
    EXPECT_EQ(nameAt(1), "Anvil");
    EXPECT_FALSE(m_store.browse().isEmpty(kPictureColumn));
}

TEST_F(RecordsFixture, ThePastedRecordMovingPastTheCardMovesItsPosition) {
    addRecords({"Anvil", "Cobalt", "Drill"});
    // Sorted by name without letter tabs, the order is Anvil, Cobalt, Drill, and the card is on
    // Cobalt at position 2.
    sortByName(false);
    m_card.ShowRecordAt(1); // Cobalt
    m_operations.CopyRecord1Click(2);
    m_operations.PasteRecord1Click(0); // Anvil becomes Drill, after the card
    // Anvil, now Drill, sorts after Cobalt, so Cobalt becomes row 0 and the card's position falls
    // to 1.
    EXPECT_EQ(nameAt(0), "Cobalt");
    EXPECT_EQ(m_card.cardPosition(), 1);

    m_operations.PasteRecord1Click(3); // appended after the card
    EXPECT_EQ(m_card.cardPosition(), 1);
    m_card.ShowNewRecord();
    // From the slot at count + 1 = 5, pasting into row 4 appends a fifth record and moves the slot
    // to 6.
    m_operations.PasteRecord1Click(4);
    EXPECT_EQ(recordCount(), 5);
    EXPECT_EQ(m_card.cardPosition(), 6);
}

TEST_F(RecordsFixture, WithLetterTabsThePositionFollowsTheCardsLetter) {
    addRecords({"Cobalt", "Copper", "Anvil"});
    sortByName(true);
    // The host reports letter C while the card is placed and the paste is made.
    m_currentLetter = 'C';
    m_store.ApplyLetterRange(m_store.browse(), 'C');
    m_card.ShowRecordAt(1); // Copper, second of C
    ASSERT_EQ(cardName(), "Copper");
    m_store.ApplyLetterRange(m_store.browse(), 'A');
    m_operations.CopyRecord1Click(0); // Anvil
    m_store.ApplyLetterRange(m_store.browse(), 'C');
    m_operations.PasteRecord1Click(0); // Cobalt becomes Anvil and leaves C
    // Positions count within C: Copper, second behind Cobalt, becomes 1 once the renamed record
    // leaves. recordCount sees only the C range, and the letter counts follow the rename.
    EXPECT_EQ(m_card.cardPosition(), 1);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(m_store.letterCount('A'), 2u);
    EXPECT_EQ(m_store.letterCount('C'), 1u);
}

TEST_F(RecordsFixture, TemplatesFillTodayThroughNewAndThroughReplace) {
    // A fixed clock sets today's date to the one checked below; the previous clock is put back at
    // the end.
    platform::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    const platform::Clock* previous = platform::setClock(&clock);
    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    nameEditor()->setText("From template");
    dateEditor()->setDate(QDate(2020, 1, 1));
    // The checked date box means the template gives back today's date rather than the date typed
    // on the card.
    saveTemplate("Dated", true);
    EXPECT_EQ(m_templateChanges, 1);
    EXPECT_EQ(m_operations.templates().names(), QStringList{"Dated"});

    m_operations.setNewRecordTemplate("Dated");
    // The new record is filled from the chosen template, and focus goes to the first field.
    m_operations.B_NewClick();
    EXPECT_TRUE(m_card.isNewRecord());
    EXPECT_TRUE(m_firstFieldFocused);
    EXPECT_EQ(cardName(), "From template");
    EXPECT_EQ(dateEditor()->date(), QDate(2026, 3, 4));

    m_card.ShowRecordAt(0);
    // "Blank" is not a stored template and empties the card; "Gone" was never saved, so loading it
    // fails with a message.
    m_operations.ReplaceWithTemplate("Blank");
    EXPECT_EQ(cardName(), "");
    m_operations.ReplaceWithTemplate("Dated");
    EXPECT_EQ(dateEditor()->date(), QDate(2026, 3, 4));
    m_operations.ReplaceWithTemplate("Gone");
    EXPECT_EQ(newMessages(),
              QStringList{"Template could not be loaded!\rYou should delete this template"});

    // "Blank" on the template button starts from nothing.
    m_operations.setNewRecordTemplate("Blank");
    m_operations.B_NewClick();
    EXPECT_EQ(cardName(), "");
    platform::setClock(previous);
}

TEST_F(RecordsFixture, DeletedAndOverwrittenTemplatesKeepTheRestReachable) {
    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    for (const char* name : {"One", "Two", "Three"}) {
        nameEditor()->setText(name);
        saveTemplate(name);
    }
    // The dialog deletes a template and is then rejected. The deletion still stands, and each
    // remaining name loads its own record.
    m_fillTemplateForm = [](TRecordTemplateForm& form) {
        form.templateList()->setCurrentRow(1);
        form.deleteSelected();
        form.reject();
    };
    m_operations.SaveToTemplate1Click();
    EXPECT_EQ(m_operations.templates().names(), (QStringList{"Two", "Three"}));
    for (const char* name : {"Two", "Three"}) {
        m_operations.ReplaceWithTemplate(name);
        EXPECT_EQ(cardName(), name);
    }

    nameEditor()->setText("Two, again");
    // Saving under an existing name overwrites that template: the count stays 2 and "Two" loads
    // the new text.
    saveTemplate("Two");
    EXPECT_EQ(m_operations.templates().count(), 2);
    m_operations.ReplaceWithTemplate("Two");
    EXPECT_EQ(cardName(), "Two, again");
    m_operations.ReplaceWithTemplate("Three");
    EXPECT_EQ(cardName(), "Three");
}

TEST_F(RecordsFixture, PrintingOneRecordHandsTheChooserThatRecordOnly) {
    addRecords({"Anvil", "Bellows"});
    // Row 2 is past the two records, so there is nothing to print.
    m_operations.PrintRecord1Click(2);
    EXPECT_EQ(newMessages(), QStringList{"Empty Record cannot be Printed."});
    m_operations.PrintRecord1Click(1);
    EXPECT_EQ(m_printTitle, "Print Record");
    EXPECT_EQ(m_printed.name, "Bellows");
    EXPECT_TRUE(m_printed.currentRecordOnly);

    m_card.ShowRecordAt(0);
    // The card's print command hands over the card's cursor, not the browse cursor.
    m_operations.B_RPrintClick();
    EXPECT_EQ(m_printed.data, m_card.cardCursor());
    EXPECT_EQ(m_printed.name, "Anvil");

    // The whole-list print is titled Print and is not limited to one record.
    m_operations.B_PrintClick();
    EXPECT_EQ(m_printTitle, "Print");
    EXPECT_FALSE(m_printed.currentRecordOnly);
}

namespace {

// Menu texts in order, with "-" standing for each separator.
QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// The first action whose text matches exactly, or null when none does.
QAction* actionNamed(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

TEST_F(RecordsFixture, TemplateMenusOfferBlankThenTheTemplates) {
    QWidget window;
    // Before any template exists, the button reads Blank and the replace menu offers only Blank.
    RecordTemplateMenus menus(m_operations, &window);
    EXPECT_EQ(menus.templateButton()->text(), "Blank");
    EXPECT_EQ(
        actionTexts(menus.templateMenu()),
        (QStringList{"&Replace Record With Template", "&Save Record To Template", "-", "&Help"}));
    QMenu cardMenu;
    QMenu* replace = menus.addReplaceMenu(&cardMenu, "R&eplace Record With Template");
    EXPECT_EQ(actionTexts(replace), QStringList{"Blank"});

    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    saveTemplate("Tools");
    // rebuild adds the new template to the replace menu.
    menus.rebuild();
    EXPECT_EQ(actionTexts(replace), (QStringList{"Blank", "Tools"}));

    // The chooser starts with a disabled heading, then Blank and the templates; triggering one
    // sets both the button text and the template for new records.
    std::unique_ptr<QMenu> chooser(menus.createChooserMenu(&window));
    EXPECT_EQ(actionTexts(chooser.get()),
              (QStringList{"Templates For Adding New Records:", "Blank", "Tools"}));
    EXPECT_FALSE(chooser->actions().front()->isEnabled());
    actionNamed(chooser.get(), "Tools")->trigger();
    EXPECT_EQ(menus.templateButton()->text(), "Tools");
    EXPECT_EQ(m_operations.newRecordTemplate(), "Tools");

    // Items of the replace menu load their template into the card: Blank empties it, and Tools
    // gives back Anvil.
    actionNamed(replace, "Blank")->trigger();
    EXPECT_EQ(cardName(), "");
    actionNamed(replace, "Tools")->trigger();
    EXPECT_EQ(cardName(), "Anvil");
}

TEST_F(RecordsFixture, TheLabelsChoiceOpensTheLabelDialogForOneRecord) {
    StandardRecordDialogs dialogs(nullptr);
    QString opened;
    // Runs once the modal dialog's event loop is turning: it takes the active modal dialog's title
    // and closes the dialog so openPrintDialog returns.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    dialogs.openPrintDialog(TPrtDlg::ReportType::Labels, m_store.browse(), true);
    EXPECT_EQ(opened, "Print Labels - One Record");
    EXPECT_FALSE(newMessages().contains("Not available yet."));
}

TEST_F(RecordsFixture, TemplatesAnotherStationChangedAreNeitherWrittenBackNorMixedUp) {
    const QString listPath = QString::fromStdString((m_root / "DATA/records.tml").string());
    addRecords({"Anvil"});
    m_card.ShowRecordAt(0);
    for (const char* name : {"One", "Two", "Three"}) {
        nameEditor()->setText(name);
        saveTemplate(name);
    }
    // A window of this station that read the list before the other station changed it.
    auto older =
        std::make_unique<RecordOperations>(m_card, m_fields, m_store, *this, *this, listPath);
    // A second store and template list on the same files act as another station, which deletes the
    // first template, One.
    store::RecordStore otherStation(m_root / "program");
    otherStation.CreateCursors(dataDirectory(), "data.dbf");
    ASSERT_TRUE(otherStation.OpenDatabase());
    store::RecordTemplates theirs(otherStation, listPath);
    theirs.Load();
    ASSERT_TRUE(theirs.Delete(0)); // its pack waits for exclusive use; the pairs hold anyway

    // The remaining names and their records still pair up, so Two loads Two.
    m_operations.ReplaceWithTemplate("Two");
    EXPECT_EQ(cardName(), "Two");
    // Closing the older window writes none of its stale list back: the file holds the other
    // station's list, each name ending in CR LF.
    older.reset();
    EXPECT_EQ(readWholeFile(listPath), QByteArray("Two\r\nThree\r\n"));

    nameEditor()->setText("Four");
    // A save appends the new name to the list as it stands on disk, and the other station, once it
    // reloads, finds Four at index 2.
    saveTemplate("Four");
    EXPECT_EQ(readWholeFile(listPath), QByteArray("Two\r\nThree\r\nFour\r\n"));
    theirs.Load();
    ASSERT_TRUE(theirs.GoTo(2));
    EXPECT_EQ(otherStation.copy().text(2), "Four");

    // A dialog closed without a change writes nothing over the other station's new template.
    ASSERT_EQ(theirs.Add("Five"), 3);
    // A rejected dialog saves nothing, so Five, added by the other station at index 3, stays in
    // the file.
    m_fillTemplateForm = [](TRecordTemplateForm& form) { form.reject(); };
    m_operations.SaveToTemplate1Click();
    EXPECT_EQ(readWholeFile(listPath), QByteArray("Two\r\nThree\r\nFour\r\nFive\r\n"));
}
