/*
 * Drives the store's Qt dialogs with QTest and direct calls. One is the delete confirmation that
 * accepts only a typed yes. The other is the record template form, which names, chooses, deletes
 * and saves templates held in a RecordTemplates file. The template tests share a fixture that
 * opens a store, adds two templates and marks a date column on the second one. Messages and their
 * queued answers go through the StoreFixture recorder.
 */
#include "DeleteConfirmDialog.h"
#include "RecordTemplateForm.h"
#include "RecordTemplates.h"
#include "StoreFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace store;

TEST(DeleteConfirmation, OnlyTheTypedWordYesConfirms) {
    struct Case {
        const char* typed;
        const char* shown;
        bool confirmed;
    };
    // Typed text is shown in upper case and cut to three characters, and Return accepts only when
    // the entry reads YES; in every case the dialog must end up hidden.
    const Case cases[] = {
        {"yes", "YES", true},   {"YES", "YES", true}, {"yEs", "YES", true}, {"ye", "YE", false},
        {"yesss", "YES", true}, {"", "", false},      {"no", "NO", false},
    };
    for (const Case& c : cases) {
        TDeleteDlg1 dialog("Confirm Action", "If you want to Delete the selected Record please",
                           "WARNING! Record Deletion cannot be Undone!");
        dialog.show();
        QTest::keyClicks(dialog.entry(), c.typed);
        EXPECT_EQ(dialog.entry()->text(), c.shown) << c.typed;
        QTest::keyClick(dialog.entry(), Qt::Key_Return);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.confirmed) << c.typed;
        EXPECT_FALSE(dialog.isVisible());
    }
}

namespace {

// Column passed to MarkToday and offered as the first date field; 99 in dateFields is a second
// column that no template marks.
constexpr int kDate = 8;

class TemplateFormFixture : public StoreFixture {
protected:
    TemplateFormFixture()
        : m_store(openStore()),
          m_templates(*m_store, QString::fromStdString((data() / "records.tml").string())) {
        m_messages.shown();
        for (const char* name : {"Tools", "Books"})
            m_templates.Add(name);
        // Template 1, Books, is the one marked with the date column, which the form later shows as
        // a checked first box.
        m_templates.RecordForWriting(1);
        m_templates.MarkToday(1, {kDate});
    }

    QList<TemplateDateField> dateFields() const {
        return {{"Purchase Date:", kDate}, {"Sold:", 99}};
    }

    std::unique_ptr<RecordStore> m_store;
    RecordTemplates m_templates;
};

} // namespace

TEST_F(TemplateFormFixture, NamesAreCheckedAndAnExistingNameIsOverwritten) {
    const int messagesBefore = static_cast<int>(m_messages.shown().size());
    TRecordTemplateForm form(m_templates, dateFields());
    form.show();
    // The list shows Blank ahead of the two stored templates, and Delete stays disabled until a
    // stored row is selected.
    ASSERT_EQ(form.templateList()->count(), 3);
    EXPECT_EQ(form.templateList()->item(0)->text(), "Blank");
    EXPECT_FALSE(form.deleteButton()->isEnabled());
    form.templateList()->setCurrentRow(2);
    EXPECT_TRUE(form.deleteButton()->isEnabled());

    // An empty name and the reserved Blank both keep the form open, so the same warning appears
    // twice.
    for (const char* name : {"", "Blank"}) {
        form.nameEdit()->setText(name);
        form.accept();
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(m_messages.texts().mid(messagesBefore),
              QStringList(2, "You must enter Template Name (\"Blank\" is not allowed)!"));

    // Choosing an entry brings its name and its date choices.
    form.chooseEntry(2);
    EXPECT_EQ(form.nameEdit()->text(), "Books");
    EXPECT_TRUE(form.dateBoxes().at(0)->isChecked());
    EXPECT_FALSE(form.dateBoxes().at(1)->isChecked());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Accepting the existing name Books overwrites it in place: index 1, and the count stays at
    // two.
    EXPECT_EQ(form.templateIndex(), 1);
    EXPECT_EQ(form.todayColumns(), QList<int>{kDate});
    EXPECT_EQ(m_templates.count(), 2);
}

TEST_F(TemplateFormFixture, ANewNameIsAppendedAndDeletingAsksFirst) {
    TRecordTemplateForm form(m_templates, dateFields());
    // Row 1 is Tools, because row 0 is Blank; the first No answer leaves both templates.
    form.templateList()->setCurrentRow(1);
    m_messages.answerNext(platform::MessageAnswer::No);
    form.deleteSelected();
    EXPECT_EQ(m_templates.names(), (QStringList{"Tools", "Books"}));
    m_messages.answerNext(platform::MessageAnswer::Yes);
    form.deleteSelected();
    EXPECT_EQ(m_messages.texts().last(), "Are you sure you want to Delete selected Template?");
    EXPECT_EQ(m_templates.names(), QStringList{"Books"});
    ASSERT_EQ(form.templateList()->count(), 2);
    EXPECT_EQ(form.templateList()->item(1)->text(), "Books");
    // Once Tools is gone, Books moves to index 0 and keeps its marked date column.
    EXPECT_EQ(m_templates.TodayColumns(0, {kDate}), QList<int>{kDate});

    form.nameEdit()->setText("Garden");
    form.dateBoxes().at(1)->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Garden is appended after Books at index 1, with only the second date box, column 99.
    EXPECT_EQ(form.templateIndex(), 1);
    EXPECT_EQ(form.todayColumns(), QList<int>{99});
    EXPECT_EQ(m_templates.names(), (QStringList{"Books", "Garden"}));
}
