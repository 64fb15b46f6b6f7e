/*
 * Drives the report wizard and its helper dialogs through their public controls, checking what
 * they show and what reaches the settings and template files. Each test gets a temporary settings
 * directory, two fake records with three columns, a scripted message stub that records and answers
 * questions, and a recording shell that keeps browser requests instead of carrying them out.
 * Set-ups and templates are saved to the settings directory before a dialog opens and read back
 * after it closes, so the file shows what the dialog wrote.
 */
#include "FakeRecords.h"
#include "HtmlControls.h"
#include "HtmlSetupFiles.h"
#include "QtPrinting.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_DirEd.h"
#include "_MemoWnd.h"
#include "_html2.h"
#include "_htmldlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace html;
using platform::MessageAnswer;

namespace {

// Same count and order as the three column classes given to the fake records.
const QStringList kCaptions = {"Name", "Category", "Cost"};

class WizardDialogs : public ::testing::Test {
protected:
    WizardDialogs() : m_records({ColumnClass::Text, ColumnClass::Text, ColumnClass::Number}) {
        m_records.add({"Anvil", "Tools", 12.5});
        m_records.add({"Kite", "Toys", 3.0});
    }

    // The temporary directory serves as the settings directory that the wizard reads from and
    // writes to.
    QString settings() const { return QString::fromStdString(m_dir.path().string()); }
    QString site() const { return settings() + "/site"; }
    std::unique_ptr<THtmlRepDlg> openWizard() {
        return std::make_unique<THtmlRepDlg>(m_records, kCaptions, settings());
    }
    QByteArray fileBytes(const QString& name) const {
        QFile file(settings() + '/' + name);
        // A file that is absent or cannot be read gives empty bytes, so a comparison with it still
        // runs.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempDir m_dir;
    ScriptedMessages m_messages;
    RecordingShell m_shell;
    FakeRecords m_records;
};

TEST_F(WizardDialogs, TheWizardShowsTheSavedSetUpAndWritesItBackWhenItCloses) {
    THtmlData saved;
    saved.reportDirectory = "/www/shop";
    // Colour is not among the captions, so showing this set-up drops it and leaves only Cost.
    saved.fields << TDataField("Cost") << TDataField("Colour");
    saved.groupBy1 = 1;
    ASSERT_TRUE(SaveCurrentSetup(settings(), saved));

    auto wizard = openWizard();
    EXPECT_EQ(wizard->directory()->text(), "/www/shop");
    EXPECT_EQ(wizard->selectedFields()->count(), 1);
    EXPECT_EQ(wizard->selectedFields()->item(0)->text(), "Cost");
    EXPECT_EQ(wizard->groupBy1()->currentText(), "NONE"); // reset with the gone field
    // With no first group-by, the second one is disabled.
    EXPECT_FALSE(wizard->groupBy2()->isEnabled());
    EXPECT_EQ(wizard->fieldLabel()->text(), "Cost");

    wizard->directory()->setText("/www/new");
    wizard->fieldLabel()->setText("Price");
    // Row 0 of all fields is Name; including it moves the choice in that list down to row 1.
    wizard->allFields()->setCurrentRow(0);
    wizard->includeButton()->click();
    EXPECT_EQ(wizard->allFields()->currentRow(), 1);
    // Even closing with reject writes the set-up back, with the typed directory, label and
    // included field.
    wizard->reject();

    const THtmlData written = LoadCurrentSetup(settings());
    EXPECT_EQ(written.reportDirectory, "/www/new");
    ASSERT_EQ(written.fields.size(), 2);
    // The label typed for Cost was stored into its field before the wizard closed.
    EXPECT_EQ(written.fields[0].label, "Price");
    EXPECT_EQ(written.fields[1].caption, "Name");
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(WizardDialogs, ARefusedReportTypeLeavesTheChoiceAsItWas) {
    auto wizard = openWizard();
    wizard->pages()->setCurrentIndex(2);
    // Button 1 asks for two levels; with no first group-by it is refused with a message and the
    // previous choice stays checked.
    wizard->reportType()->button(1)->click();
    EXPECT_EQ(m_messages.texts(),
              QStringList{"You must select \"GroupBy (1st Level)\" on Data page first!"});
    EXPECT_EQ(wizard->reportType()->checkedId(), 0);
    // The Define button for the level-2 body stays hidden while the report has one level.
    EXPECT_FALSE(
        wizard->defineButton(PageLevel::Level2, PageGroup::Body)->isVisibleTo(wizard.get()));

    wizard->groupBy1()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the test
    // emits it to reach the wizard's handler.
    emit wizard->groupBy1()->activated(2);
    wizard->reportType()->button(1)->click();
    EXPECT_EQ(wizard->reportType()->checkedId(), 1);
    EXPECT_TRUE(
        wizard->defineButton(PageLevel::Level2, PageGroup::Body)->isVisibleTo(wizard.get()));
    // Still one message: the second click was allowed without a word.
    EXPECT_EQ(m_messages.texts().size(), 1);

    // Leaving Include unchecked disables its Define.
    wizard->includeBox(PageLevel::Main, PageGroup::Footer)->setChecked(false);
    EXPECT_FALSE(wizard->defineButton(PageLevel::Main, PageGroup::Footer)->isEnabled());
}

TEST_F(WizardDialogs, PreviousAndNextFollowThePageShown) {
    auto wizard = openWizard();
    // On the first page Previous is hidden and Next is shown.
    EXPECT_TRUE(wizard->previousButton()->isHidden());
    EXPECT_FALSE(wizard->nextButton()->isHidden());
    wizard->nextButton()->click();
    EXPECT_EQ(wizard->pages()->currentIndex(), 1);
    EXPECT_FALSE(wizard->previousButton()->isHidden());
    wizard->pages()->setCurrentIndex(3);
    // Next is hidden on the page at index 3.
    EXPECT_TRUE(wizard->nextButton()->isHidden());
}

TEST_F(WizardDialogs, GoUsesTheControlsAsTheyStand) {
    auto wizard = openWizard();
    wizard->directory()->setText(site());
    wizard->includeAllButton()->click();
    wizard->viewInBrowser()->setChecked(true);
    QString asked;
    // Replaces the file-name question with a lambda that records the directory asked about and
    // answers list.htm, so go() runs without a dialog.
    wizard->setMainFileQuestion([&](const QString& directory) -> std::optional<QString> {
        asked = directory;
        return QStringLiteral("list.htm");
    });
    // go() takes the directory, fields and browser choice straight from the controls as they
    // stand.
    wizard->go();
    EXPECT_EQ(asked, site());
    QFile page(site() + "/list.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    EXPECT_TRUE(text.contains("Anvil") && text.contains("Kite"));
    // Viewing is requested from the shell with a file URL of the main file.
    EXPECT_EQ(m_shell.requests, QStringList{"web file://" + site() + "/list.htm"});
}

// Gives each template a distinct name and a one-line description built from that name.
THtmlData named(const QString& name) {
    THtmlData setup;
    setup.name = name;
    setup.description = QStringList{name + " described"};
    return setup;
}

TEST_F(WizardDialogs, TemplatesReachTheFileOnlyWithOK) {
    ASSERT_TRUE(SaveTemplates(settings(), {named("Shop"), named("Stock")}));
    // Bytes from before any dialog opens, so the file can later be shown unchanged by Cancel.
    const QByteArray before = fileBytes(kTemplateFileName);

    {
        // The first dialog lives in its own scope, so it is gone before the file is compared; Load
        // mode shows the first template's name, read-only, with its description.
        THtmlDlg dialog(THtmlData(), HtmlTemplateModel::Mode::Load, settings());
        EXPECT_EQ(dialog.windowTitle(), "Load Template");
        EXPECT_EQ(dialog.nameBox()->text(), "Shop");
        EXPECT_TRUE(dialog.nameBox()->isReadOnly());
        EXPECT_EQ(dialog.descriptionBox()->toPlainText(), "Shop described");
        // Deleting changes only the dialog's list; reject then throws the change away.
        dialog.deleteTemplate();
        EXPECT_EQ(dialog.templates()->count(), 1);
        dialog.reject();
    }
    EXPECT_EQ(fileBytes(kTemplateFileName), before);

    THtmlDlg dialog(THtmlData(), HtmlTemplateModel::Mode::Load, settings());
    // This time the deletion is kept: accept writes the file, and loaded() hands back the
    // remaining template.
    dialog.deleteTemplate();
    dialog.accept();
    ASSERT_NE(dialog.loaded(), nullptr);
    EXPECT_EQ(dialog.loaded()->name, "Stock");
    const THtmlList left = LoadTemplates(settings());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].name, "Stock");
}

TEST_F(WizardDialogs, ADamagedTemplateFileOffersTheTemplatesBeforeTheDamage) {
    ASSERT_TRUE(SaveTemplates(settings(), {named("Shop"), named("Stock")}));
    QFile file(settings() + '/' + kTemplateFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 40); // the second template is cut short
    file.close();

    THtmlDlg dialog(THtmlData(), HtmlTemplateModel::Mode::Load, settings());
    // Only the template before the cut is offered, with one warning that gives how many were kept.
    ASSERT_EQ(dialog.templates()->count(), 1);
    EXPECT_EQ(dialog.templates()->item(0)->text(), "Shop");
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_TRUE(m_messages.texts()[0].contains("only those before the damage (1)"));
}

TEST_F(WizardDialogs, SavingATemplateTakesTheTypedNameAndDescription) {
    ASSERT_TRUE(SaveTemplates(settings(), {named("Shop")}));
    THtmlData current;
    current.fields << TDataField("Cost");
    THtmlDlg dialog(current, HtmlTemplateModel::Mode::Save, settings());
    EXPECT_EQ(dialog.windowTitle(), "Save Template");
    // Save mode starts with the first saved name in an editable box.
    EXPECT_EQ(dialog.nameBox()->text(), "Shop");
    EXPECT_FALSE(dialog.nameBox()->isReadOnly());
    dialog.nameBox()->setText("Costs");
    dialog.descriptionBox()->setPlainText("What it cost\nBy room");
    // Accept appends a new template with the typed name, the current set-up's fields and the
    // description split into lines.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const THtmlList saved = LoadTemplates(settings());
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].name, "Costs");
    EXPECT_EQ(saved[1].fields, current.fields);
    EXPECT_EQ(saved[1].description, (QStringList{"What it cost", "By room"}));
}

TEST_F(WizardDialogs, TheMenuPageKeepsItemEditsAndItsCancelDropsOnlyTheShownOnes) {
    TPageData page;
    page.page.embedInTable = true;
    // The page starts with a vertical menu of two items, Home and Shop.
    page.page.menu = TPageMenu::Vertical;
    THtmlMenuItem home;
    home.text = "Home";
    THtmlMenuItem shop;
    shop.text = "Shop";
    page.verticalMenu.items << home << shop;
    THtmlAttributesDlg dialog(THtmlData(), page, PageLevel::Main, PageKind::Attributes, site());
    EXPECT_EQ(dialog.windowTitle(), "Define Attributes - Main Page");
    EXPECT_TRUE(dialog.createMenuButton()->isEnabled());
    // Shown so that the visibility checks after reject and accept mean something.
    dialog.show();

    // The menu page opens on the first item.
    dialog.showMenuPage();
    EXPECT_TRUE(dialog.menuVertical()->isChecked());
    EXPECT_EQ(dialog.itemText()->text(), "Home");
    dialog.itemText()->setText("Start");
    // Changing rows keeps the edit to Home; only the shown item's unsaved text is lost to Cancel.
    dialog.menuItems()->setCurrentRow(1);
    EXPECT_EQ(dialog.itemText()->text(), "Shop");
    dialog.itemText()->setText("Store");
    dialog.reject(); // the menu page's Cancel: back to the page, Store forgotten
    EXPECT_FALSE(dialog.menuPageShown());
    EXPECT_TRUE(dialog.isVisible());

    dialog.showMenuPage();
    // A new item starts with the default text Menu Item.
    dialog.addItemButton()->click();
    EXPECT_EQ(dialog.itemText()->text(), "Menu Item");
    dialog.accept(); // the menu page's OK: back to the page
    dialog.pageTitle()->setText("Welcome");
    // The dialog's own OK closes it, and its page copy holds every kept edit.
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TPageData& result = dialog.pageCopy();
    QStringList texts;
    for (const THtmlMenuItem& item : result.verticalMenu.items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"Start", "Shop", "Menu Item"}));
    EXPECT_EQ(result.page.title, "Welcome");
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(WizardDialogs, GroupHeaderAttributesShowOnlyWhenRecordsAreGrouped) {
    THtmlData setup;
    // Without a first group-by, the body dialog hides the group-header attributes.
    THtmlAttributesDlg flat(setup, setup.mainPage, PageLevel::Main, PageKind::Body, site());
    EXPECT_TRUE(flat.groupHeaderBox()->isHidden());
    setup.groupBy1 = 1;
    THtmlAttributesDlg grouped(setup, setup.mainPage, PageLevel::Main, PageKind::Body, site());
    EXPECT_FALSE(grouped.groupHeaderBox()->isHidden());
}

TEST_F(WizardDialogs, TheHeaderTextBoxInsertsTagsThroughTheClipboard) {
    THtmlTextBox box("Expanded Header", false);
    box.setLines({"a word here"});
    QTextCursor cursor = box.textCursor();
    // Selects "word", characters 2 to 6, so the tag wraps it.
    cursor.setPosition(2);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    // The tagged selection goes through the clipboard, which is left holding the tagged text.
    box.insertTag(HtmlTag{"<B>", "</B>"});
    EXPECT_EQ(box.lines(), QStringList{"a <B>word</B> here"});
    EXPECT_EQ(QApplication::clipboard()->text(), "<B>word</B>");

    box.moveCursor(QTextCursor::End);
    // With no selection, both parts of the tag go in side by side at the cursor.
    box.insertTag(HtmlTag{"<IMG SRC=\"", "\">", true});
    EXPECT_EQ(box.lines(), QStringList{"a <B>word</B> here<IMG SRC=\"\">"});

    // clearText asks first; with no scripted answer queued, the stub's answer lets the clear go
    // ahead.
    box.clearText();
    EXPECT_EQ(m_messages.texts(), QStringList{"Are you sure you want to Clear all text?"});
    EXPECT_TRUE(box.lines().isEmpty());
}

TEST_F(WizardDialogs, TheHeaderTextIsSavedOnlyOverAnExistingFileWhenTheUserSaysSo) {
    THtmlTextBox box("Expanded Footer", false);
    box.setLines({"<P>Made by me</P>"});
    const QString path = settings() + "/footer.htm";
    // The first save goes to a new file and asks nothing.
    box.saveToFile(path);
    THtmlTextBox other("Expanded Footer", false);
    other.loadFromFile(path);
    EXPECT_EQ(other.lines(), QStringList{"<P>Made by me</P>"});

    other.setLines({"changed"});
    // The question whether to overwrite is answered No, so the file keeps the first text.
    m_messages.answerNext(MessageAnswer::No);
    other.saveToFile(path);
    box.loadFromFile(path);
    EXPECT_EQ(box.lines(), QStringList{"<P>Made by me</P>"});
    EXPECT_EQ(m_messages.texts(), QStringList{"File Exists! Overwrite?"});
}

} // namespace
