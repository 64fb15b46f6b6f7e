// The exchange dialogs as a user clicks and types in them.
#include "ExchangeProgress.h"
#include "QStringPrinter.h"
#include "RecordingShell.h"
#include "TempDir.h"
#include "_Impdlg.h"
#include "_PercDlg.h"
#include "_Percent.h"
#include "_SelFile.h"
#include "_expimp.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using exchange::Charset;
using exchange::Direction;
using exchange::ExchangeField;
using exchange::ValueKind;

namespace {

// Columns are numbered from 2 in order: Item Name 2, Picture 3, Cost 4, Notes 5; moving Cost above
// Item Name therefore yields columns {4, 2}.
std::vector<ExchangeField> fields() {
    std::vector<ExchangeField> result;
    int column = 2;
    for (const auto& [caption, kind] :
         std::vector<std::pair<QString, ValueKind>>{{"Item Name:", ValueKind::Text},
                                                    {"Picture:", ValueKind::Picture},
                                                    {"Cost:", ValueKind::Number},
                                                    {"Notes:", ValueKind::Memo}}) {
        ExchangeField field;
        field.caption = caption;
        field.column = column++;
        field.kind = kind;
        result.push_back(field);
    }
    return result;
}

QStringList texts(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TEST(TExpImpDlg, ButtonsMoveFieldsBetweenTheListsAndOkWaitsForOne) {
    TExpImpDlg dialog(Direction::Export, fields(), Charset::Windows1252);
    EXPECT_EQ(dialog.windowTitle(), "Export Options");
    // The picture field is never offered, leaving three entries.
    EXPECT_EQ(texts(dialog.allFields()), QStringList({"Item Name:", "Cost:", "Notes:"}));
    // OK and Exclude start disabled because nothing is included yet, and tabs, no delimiter and
    // the given character set are the starting choices.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_FALSE(dialog.excludeButton()->isEnabled());
    EXPECT_TRUE(dialog.tabs()->isChecked());
    EXPECT_TRUE(dialog.nothing()->isChecked());
    EXPECT_TRUE(dialog.windows1252()->isChecked());

    // Including row 0 moves the selection to row 1, so the second click includes Cost.
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.allFields()->currentRow(), 1) << "the selection moves on";
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    EXPECT_EQ(texts(dialog.includedFields()), QStringList({"Item Name:", "Cost:"}));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.excludeButton()->isEnabled());
    EXPECT_EQ(dialog.includedFields()->currentRow(), 1);
    QTest::mouseClick(dialog.upButton(), Qt::LeftButton);
    EXPECT_EQ(texts(dialog.includedFields()), QStringList({"Cost:", "Item Name:"}));
    // Columns follow the included order: Cost (4) before Item Name (2).
    EXPECT_EQ(dialog.options().columns, (std::vector<int>{4, 2}));

    QTest::mouseClick(dialog.excludeAllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.includedFields()->count(), 0);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // With no field included, OK is disabled and the label says why.
    EXPECT_EQ(dialog.problemLabel()->text(), "Include at least one field.");
    QTest::mouseClick(dialog.includeAllButton(), Qt::LeftButton);
    EXPECT_EQ(texts(dialog.includedFields()), texts(dialog.allFields()));
}

TEST(TExpImpDlg, TypingUnderOtherChoosesItAndTheFixedChoicesEmptyTheBox) {
    TExpImpDlg dialog(Direction::Import, fields(), Charset::Utf8);
    EXPECT_EQ(dialog.windowTitle(), "Import Options");
    EXPECT_TRUE(dialog.utf8()->isChecked());
    QTest::mouseClick(dialog.includeAllButton(), Qt::LeftButton);

    // Typing into an Other box selects its radio button without a click.
    QTest::keyClicks(dialog.separatorText(), ";");
    EXPECT_TRUE(dialog.separatorOther()->isChecked());
    QTest::keyClicks(dialog.delimiterText(), ";");
    EXPECT_TRUE(dialog.delimiterOther()->isChecked());
    // Both boxes now hold ";", and the same character for both disables OK.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.problemLabel()->text(), "The separator and the delimiter must differ.");

    // Choosing Quotes empties the delimiter box, which removes the clash.
    QTest::mouseClick(dialog.quotes(), Qt::LeftButton);
    EXPECT_TRUE(dialog.delimiterText()->text().isEmpty());
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.options().separator, ';');
    EXPECT_EQ(dialog.options().delimiter, '"');

    // Choosing Commas likewise empties the separator box.
    QTest::mouseClick(dialog.commas(), Qt::LeftButton);
    EXPECT_TRUE(dialog.separatorText()->text().isEmpty());
    QTest::mouseClick(dialog.windows1252(), Qt::LeftButton);
    EXPECT_EQ(dialog.options().separator, ',');
    EXPECT_EQ(dialog.options().charset, Charset::Windows1252);
}

TEST(TExpImpDlg, HelpOpensTheTopicOfExportOrImport) {
    RecordingShell shell;
    for (Direction direction : {Direction::Export, Direction::Import}) {
        TExpImpDlg dialog(direction, fields(), Charset::Windows1252);
        QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
    }
    // The loop opens export first, then import, so the topics arrive as 26, then 25.
    EXPECT_EQ(shell.helpTopics(), QList<int>({26, 25}));
}

TEST(TSelectFileDlg, ListsTheTablesAndTakesOnlyANameThatCanBeOne) {
    TempDir directory;
    // The list should show only the two .dbf names in either letter case, leaving out the .txt
    // file and the .DBT file.
    for (const char* name : {"STOCK.DBF", "older.dbf", "notes.txt", "STOCK.DBT"}) {
        QFile file(QString::fromStdString((directory / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecordingShell shell;
    TSelectFileDlg dialog(QString::fromStdString(directory.path().string()));
    EXPECT_EQ(dialog.windowTitle(), "Select File");
    EXPECT_EQ(texts(dialog.files()), QStringList({"older.dbf", "STOCK.DBF"}));
    // The name box starts with the wildcard, and OK stays disabled while it holds it.
    EXPECT_EQ(dialog.fileName(), "*.*");
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    // Selecting a row copies its name into the box and enables OK.
    dialog.files()->setCurrentRow(1);
    EXPECT_EQ(dialog.fileName(), "STOCK.DBF");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.nameEdit()->clear();
    // A typed name that matches no listed file, even with a space, also enables OK.
    QTest::keyClicks(dialog.nameEdit(), "new list");
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // The help topic follows the window title: the export title opens 26, the import title 25.
    dialog.setWindowTitle("Enter/Select Export File Name");
    QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
    dialog.setWindowTitle("Enter/Select Import File Name");
    QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
    EXPECT_EQ(shell.helpTopics(), QList<int>({26, 25}));
}

TEST(TImportSourceDlg, OffersATextFileFirstAndADbfFile) {
    TImportSourceDlg exporting(Direction::Export);
    EXPECT_EQ(exporting.windowTitle(), "Export Target");
    // A text file is the starting choice.
    EXPECT_EQ(exporting.choice(), TImportSourceDlg::Choice::TextFile);
    QTest::mouseClick(exporting.dbfFile(), Qt::LeftButton);
    EXPECT_EQ(exporting.choice(), TImportSourceDlg::Choice::DbfFile);
    TImportSourceDlg importing(Direction::Import);
    EXPECT_EQ(importing.windowTitle(), "Import Source");
    // The ASSERT stops the test before the next line could dereference a null pointer.
    ASSERT_NE(importing.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(importing.findChild<QGroupBox*>()->title(), "Import From:");
}

TEST(ProgressWindow, ShowsTheBarOfEachTotalOrTheRecordCountAndClosesAtTheEnd) {
    QWidget owner;
    exchange::ProgressWindow window(&owner);
    // Bar mode with a total of 4, so one step shows 25%.
    window.start("Exporting. Please Wait...", 4, exchange::ExchangeProgress::Mode::Bar);
    auto* shown = owner.findChild<TPercentDlg*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Exporting. Please Wait...");
    window.step();
    EXPECT_EQ(shown->bar()->text(), "25%");
    // The next letter counts afresh.
    window.setCaption("Exporting. Please Wait... (B)");
    // A new total restarts the bar at 0; one step of 2 then shows 50%.
    window.setTotal(2);
    EXPECT_EQ(shown->bar()->percent(), 0);
    window.step();
    EXPECT_EQ(shown->bar()->percent(), 50);
    EXPECT_EQ(shown->windowTitle(), "Exporting. Please Wait... (B)");
    window.finish();
    // finish() removes the dialog from its owner, so no child is found.
    EXPECT_EQ(owner.findChild<TPercentDlg*>(), nullptr);

    // Counter mode with a total of 0 shows the record number, not a percentage.
    window.start("Importing. Please Wait...", 0, exchange::ExchangeProgress::Mode::Counter);
    EXPECT_EQ(owner.findChild<TPercentDlg*>()->bar()->text(), "Record #: 0");
    EXPECT_EQ(owner.findChild<TPercentDlg*>()->bar()->percent(), 0);
    window.finish();
}

} // namespace
