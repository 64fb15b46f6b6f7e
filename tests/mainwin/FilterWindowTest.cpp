// Filters in the product window, as a user drives them: the filter command and its dialogs,
// the sort bar's filter menu and templates, a restart, saving a record, and the ways a pass
// over the records can be refused, stopped or kept from a record.
#include "CaptionPrompt.h"
#include "FormatedButton.h"
#include "PassProgress.h"
#include "ScriptedMessages.h"
#include "SettingsFile.h"
#include "SortBar.h"
#include "Unit3.h"
#include "WindowFilters.h"
#include "WindowFind.h"
#include "WindowFixture.h"
#include "_Filtdlg.h"
#include "_fldfdlg.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Table columns of data.dbf, the category's index among the card fields, and list rows of the
// filter dialog's field list.
constexpr int kCategoryColumn = 4;
constexpr int kCostColumn = 12;
constexpr int kCategoryField = 2;
constexpr int kCategoryItem = 2; // in "All Fields:"
constexpr int kCostItem = 9;

using Names = QStringList;
// Category one of A, B and Cost between 10 and 50.
const Names kMatching{"Item 00", "Item 03", "Item 06", "Item 09"};
// Items 04 (A, 10) and 05 (a, 50) fall outside, so by these lists Between leaves out both ends.
// Item 03's lowercase b counts as B, and Item 08 has no cost.
const Names kOthers{"Item 01", "Item 02", "Item 04", "Item 05", "Item 07", "Item 08"};

// The zero-time shot fires on the next pass of the event loop, which is inside the modal dialog
// opened by the call that follows. It must therefore be set up just before that call. An ASSERT
// inside returns from the lambda only.
void onNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

class FilterWindowTest : public WindowFixture {
protected:
    // The first window creates the tables and is then closed, so the ten records are written
    // directly, named "Item 00" to "Item 09". They are flushed before the window reopens and reads
    // them.
    FilterWindowTest() {
        openWindow(); // creates the tables
        m_window.reset();
        struct Item {
            const char* category;
            const char* cost;
        };
        const Item items[] = {{"A", "20"}, {"B", "60"}, {"C", "20"},    {"b", "49.99"},
                              {"A", "10"}, {"a", "50"}, {"B", "10.01"}, {"D", "30"},
                              {"A", ""},   {"B", "25"}};
        dbase::Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        for (int i = 0; i < 10; ++i) {
            cursor.append();
            cursor.setNumber(0, i + 1);
            cursor.setText(2, QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString());
            cursor.setText(kCategoryColumn, items[i].category);
            cursor.setText(kCostColumn, items[i].cost);
            cursor.post();
        }
        cursor.flush();
        openWindow();
    }

    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(760, 480);
        m_window->show();
        QApplication::processEvents();
    }

    // Names from the first column of the rows that show a record, in screen order.
    Names listed() const {
        Names names;
        for (int row = 0; row < m_window->recordRows().size(); ++row)
            if (m_window->rowShowsRecord(row))
                names << m_window->recordRows().at(row)->texts().value(0);
        return names;
    }

    // One character per record from column 1, blank when empty. After the dialog's filter this
    // reads "2002002002": 2 for Items 00, 03, 06 and 09, and 0 for the rest.
    std::string statuses() const {
        dbase::Cursor table(dataDirectory(), "data.dbf");
        table.open();
        std::string marks;
        for (table.first(); table.hasRecord(); table.next())
            marks += table.text(1).empty() ? ' ' : table.text(1).front();
        return marks;
    }

    WindowFilters& filters() const { return *m_window->filters(); }

    // Category one of A, B and Cost between 10 and 50, set through the dialogs.
    void defineCondition(TFilterDlg* dialog, int fieldItem,
                         const std::function<void(TFieldFilterDlg*)>& fill) {
        // Add puts the selected field into the filter. The field dialog opens on Edit, so the
        // handler is registered between the two clicks.
        dialog->allFields()->setCurrentRow(fieldItem);
        dialog->addButton()->click();
        onNextModal([fill](QWidget* modal) {
            auto* field = qobject_cast<TFieldFilterDlg*>(modal);
            ASSERT_NE(field, nullptr);
            fill(field);
            field->okButton()->click();
        });
        dialog->editButton()->click();
    }
    // Apply applies the two conditions. OK only keeps them, as the template test relies on.
    void setFilterThroughTheDialog(bool apply) {
        onNextModal([this, apply](QWidget* modal) {
            auto* dialog = qobject_cast<TFilterDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            defineCondition(dialog, kCategoryItem, [](TFieldFilterDlg* field) {
                field->operatorBox()->setCurrentIndex(TFilter::OneOf);
                field->linesBox()->setPlainText("A\nB");
            });
            defineCondition(dialog, kCostItem, [](TFieldFilterDlg* field) {
                field->operatorBox()->setCurrentIndex(TFilter::Between);
                field->firstInput()->setText("10");
                field->secondInput()->setText("50");
            });
            (apply ? dialog->applyButton() : dialog->okButton())->click();
        });
        m_window->B_FilterClick();
    }

    // With a submenu name, the last action of that text supplies the menu. If none matches, the
    // top menu is searched instead. A missing item is a test failure, not an abort.
    void chooseFromFilterMenu(const QString& text, const QString& submenu = {}) {
        QMenu* menu = m_window->sortBar()->filterMenu();
        if (!submenu.isEmpty())
            for (QAction* action : menu->actions())
                if (action->text() == submenu)
                    menu = action->menu();
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no " << text.toStdString() << " in the filter menu";
    }

    // The filter's settings files are kept in the data directory.
    QString settingsFile(const char* name) const {
        return QString::fromStdString((dataDirectory() / name).string());
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TForm3> m_window;
};

} // namespace

TEST_F(FilterWindowTest, AnAppliedFilterShowsItsRecordsTheRestWhenReversedAndBothAfterARestart) {
    EXPECT_EQ(listed().size(), 10);
    setFilterThroughTheDialog(true);
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    EXPECT_EQ(listed(), kMatching);
    // Matching records are marked 2 and the others 0.
    EXPECT_EQ(statuses(), "2002002002");
    EXPECT_TRUE(m_window->isEnabled());

    chooseFromFilterMenu("Reversed Filter");
    EXPECT_EQ(listed(), kOthers);

    // The conditions, the state and the applied filter come back with the next run.
    m_window.reset();
    // Closing the window writes filter.dat. The comparison is made in hex so a mismatch prints
    // readable bytes.
    EXPECT_EQ(readWholeFile(settingsFile("filter.dat")).value_or("").toHex(),
              QByteArray::fromHex("01"
                                  "04010006 0600 0600 01 060141 060142 00"
                                  "0c060005 0605 31302e3030 0605 35302e3030 0100"
                                  "00")
                  .toHex());
    openWindow();
    EXPECT_EQ(m_window->sortBar()->filterText(), "Reversed Filter");
    EXPECT_EQ(listed(), kOthers);
    EXPECT_EQ(filters().list().Count(), 2);
    EXPECT_TRUE(filters().list().filtersApplied());
    chooseFromFilterMenu("Normal Filter");
    EXPECT_EQ(listed(), kMatching);

    // OK keeps a changed filter without applying it and takes the chosen scope.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TFilterDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->removeAllButton()->click();
        dialog->scopeButton(0)->click();
        dialog->okButton()->click();
    });
    m_window->B_FilterClick();
    EXPECT_EQ(filters().list().Count(), 0);
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records");
    EXPECT_EQ(statuses(), "2002002002") << "nothing was applied";
    // Cancel puts the filter back as it was.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TFilterDlg*>(modal);
        dialog->allFields()->setCurrentRow(0);
        dialog->addButton()->click();
        dialog->reject();
    });
    m_window->B_FilterClick();
    EXPECT_EQ(filters().list().Count(), 0);
}

// With the filter applied, storing a record evaluates it again. Item 00 becomes C and is marked 0.
TEST_F(FilterWindowTest, ASavedRecordIsEvaluatedAgainUntilANonStopSearchMarksTheRecords) {
    setFilterThroughTheDialog(true);
    ASSERT_EQ(listed(), kMatching);
    m_window->clickRow(0);
    auto* category = m_window->fields().field(kCategoryField).editor;
    auto* categoryText = qobject_cast<QComboBox*>(category);
    ASSERT_NE(categoryText, nullptr);
    categoryText->setEditText("C");
    m_window->clickRow(1); // stores Item 00
    EXPECT_EQ(statuses().front(), '0');

    // After a restart too.
    m_window.reset();
    openWindow();
    // Item 00 is no longer listed, so row 0 is Item 03. Changing it to D makes the first four
    // marks 0.
    m_window->clickRow(0); // Item 03
    qobject_cast<QComboBox*>(m_window->fields().field(kCategoryField).editor)->setEditText("D");
    m_window->clickRow(1);
    EXPECT_EQ(statuses().substr(0, 4), "0000");

    // A non-stop search's marks stay as they are when records are saved.
    m_window->B_SearchClick();
    // Ending a non-stop search clears the applied flag, so a record stored afterwards keeps its
    // mark even when it would match again.
    ASSERT_TRUE(m_window->find()->beginSearch());
    m_window->find()->endSearch(false);
    EXPECT_FALSE(filters().list().filtersApplied());
    m_window->clickRow(0);
    qobject_cast<QComboBox*>(m_window->fields().field(kCategoryField).editor)->setEditText("A");
    m_window->clickRow(1);
    EXPECT_EQ(statuses().front(), '0');
}

TEST_F(FilterWindowTest, FilterTemplatesFromTheSortBarAreSavedLoadedAndAppliedAndDeleted) {
    // OK leaves the marks blank, so no 0 appears.
    setFilterThroughTheDialog(false);
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records") << "OK applies nothing";
    EXPECT_EQ(statuses().find('0'), std::string::npos);
    CaptionPrompt prompt;
    prompt.answerNext("Cheap A and B");
    chooseFromFilterMenu("&Save As Template");
    EXPECT_EQ(prompt.titles(), QStringList{"Save Filter As Template"});
    // The same name a second time is refused with a message.
    prompt.answerNext("Cheap A and B");
    chooseFromFilterMenu("&Save As Template");
    EXPECT_EQ(m_messages.texts().last(), "Duplicate name - Template Not Saved!");

    // The list is emptied so that only the template can bring the two conditions back. Loading
    // from it also applies them.
    filters().list().clear();
    chooseFromFilterMenu("Cheap A and B", "&Load From Template");
    EXPECT_EQ(filters().list().Count(), 2);
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
    EXPECT_EQ(listed(), kMatching);

    chooseFromFilterMenu("Cheap A and B", "&Delete Template");
    QMenu* menu = m_window->sortBar()->filterMenu();
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            EXPECT_FALSE(action->isEnabled()) << "no template is left";
        }
    }
}

TEST_F(FilterWindowTest, ApplyingIsRefusedReadOnlyStoppedOnRequestAndSkipsHeldRecords) {
    // A single condition set directly: Cost less than 30.
    filters().list().setConditions([] {
        TFilter cheap;
        cheap.column = kCostColumn;
        cheap.kind = TFilter::Real;
        cheap.undefined = false;
        cheap.op = TFilter::Less;
        cheap.value1 = "30";
        return QList<TFilter>{cheap};
    }());

    {
        // A user with read-only rights on the public database, as his log-in leaves it.
        loginState().supervisor = false;
        loginState().accessMode = 2;
        EXPECT_FALSE(filters().apply());
        // The log-in is reset inside the block, so the rest of the test runs as the default user.
        loginState() = LoginState();
    }
    EXPECT_TRUE(
        m_messages.texts().last().startsWith("A Filter cannot be applied in Read Only Mode!"));
    EXPECT_EQ(statuses(), std::string(10, ' ')) << "nothing is written";

    // Stop as soon as the progress window lets events through.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<PassProgress*>(top);
                progress && progress->isVisible())
                progress->stopButton()->click();
    });
    EXPECT_FALSE(filters().apply());
    EXPECT_EQ(m_window->sortBar()->filterText(), "All Records");
    const std::string stopped = statuses();
    EXPECT_NE(stopped.find(' '), std::string::npos) << "the records after the stop are unmarked";
    EXPECT_EQ(stopped.front(), '2');

    // Another station holds Item 01, whose mark must change.
    dbase::Cursor station(dataDirectory(), "data.dbf");
    station.open();
    station.first();
    station.next();
    station.edit();
    EXPECT_TRUE(filters().apply());
    station.cancel();
    EXPECT_EQ(m_messages.texts().last(), "1 Record(s) Skipped - In Use By Someone Else.\rTheir "
                                         "status was not changed by this Filter.");
    // Item 07's 30 gets 0, so Less is strict. Item 08's empty Cost gets 2.
    EXPECT_EQ(statuses(), std::string("2") + stopped[1] + "20202022");
    EXPECT_EQ(m_window->sortBar()->filterText(), "Normal Filter");
}

TEST_F(FilterWindowTest, ADamagedFilterFileGivesTheEmptyFilterAndIsKeptAside) {
    setFilterThroughTheDialog(true);
    m_window.reset();
    const QByteArray whole = *readWholeFile(settingsFile("filter.dat"));
    // Cutting the file to its first 9 bytes makes it unreadable. The window must report it, start
    // with no conditions, and keep the same bytes as filter.bad.
    ASSERT_TRUE(writeWholeFile(settingsFile("filter.dat"), whole.left(9)));
    openWindow();
    EXPECT_TRUE(
        m_messages.texts().last().startsWith("The Filter could not be read from filter.dat"));
    EXPECT_EQ(filters().list().Count(), 0);
    EXPECT_EQ(readWholeFile(settingsFile("filter.bad")), whole.left(9));
    // The marks in the table are untouched, so the last applied filter's records still show.
    EXPECT_EQ(listed(), kMatching) << "the marks of the last run are still shown";
}
