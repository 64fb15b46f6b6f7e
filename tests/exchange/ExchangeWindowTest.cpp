// Export and Import as the main window runs them, through its own dialogs.
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "Unit3.h"
#include "WindowFixture.h"
#include "_Impdlg.h"
#include "_Lookup.h"
#include "_SelFile.h"
#include "dbase/Cursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Answers the modal dialogs a command opens, one after the other, each with its own step.
class DialogScript {
public:
    // Polling starts here, so the script must exist before the command that opens the modal
    // dialogs.
    explicit DialogScript(std::vector<std::function<void(QWidget*)>> steps)
        : m_steps(std::move(steps)) {
        poll();
    }
    bool finished() const { return m_next == m_steps.size(); }

private:
    void poll() {
        // Every 5 ms, while the command's modal loop runs, it looks at the active modal widget;
        // m_last makes each widget answered once, even if it is still active at the next poll.
        QTimer::singleShot(5, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_last && m_next < m_steps.size()) {
                m_last = modal;
                m_steps[m_next++](modal);
            }
            // Polling stops only once every step has run; if a dialog never appears, finished()
            // stays false.
            if (!finished())
                poll();
        });
    }

    std::vector<std::function<void(QWidget*)>> m_steps;
    std::size_t m_next = 0;
    QWidget* m_last = nullptr;
};

// Chooses a dBASE table in "Export Target" / "Import Source", then names it.
std::vector<std::function<void(QWidget*)>> tableSteps(const QString& name) {
    return {[](QWidget* source) {
                auto* dialog = qobject_cast<TImportSourceDlg*>(source);
                ASSERT_NE(dialog, nullptr);
                // Choosing a dBASE table and accepting moves the command on to the file chooser.
                dialog->dbfFile()->setChecked(true);
                dialog->accept();
            },
            [name](QWidget* chooser) {
                auto* dialog = qobject_cast<TSelectFileDlg*>(chooser);
                ASSERT_NE(dialog, nullptr);
                dialog->nameEdit()->setText(name);
                dialog->accept();
            }};
}

class ExchangeWindowTest : public WindowFixture {
protected:
    ExchangeWindowTest() {
        // The first window creates the data tables; it is closed so three records can be written
        // directly, then a second window opens over them.
        openWindow(); // makes the tables
        m_window.reset();
        dbase::Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        for (const char* name : {"Hammer", "Saw", "Drill"}) {
            cursor.append();
            cursor.setText(2, name);
            cursor.setText(3, std::string(name) + " Works");
            cursor.post();
        }
        cursor.flush();
        openWindow();
        // Messages from the window's start are counted so commandMessages() returns only those the
        // commands showed.
        m_messagesAtStart = m_messages.shown().size();
    }

    void openWindow() {
        m_window = std::make_unique<TForm3>();
        m_window->resize(900, 600);
        m_window->show();
        QApplication::processEvents();
    }

    int records() const {
        dbase::Cursor cursor(dataDirectory(), "data.dbf");
        cursor.open();
        return static_cast<int>(cursor.recordCount());
    }

    // The messages the commands showed, after those of the window's first start.
    QStringList commandMessages() const { return m_messages.texts().mid(m_messagesAtStart); }

    ScriptedMessages m_messages;
    qsizetype m_messagesAtStart = 0;
    std::unique_ptr<TForm3> m_window;
};

TEST_F(ExchangeWindowTest, ExportedRecordsComeBackThroughImport) {
    {
        DialogScript script(tableSteps("stock"));
        m_window->B_ExportClick();
        EXPECT_TRUE(script.finished());
    }
    ASSERT_EQ(commandMessages().size(), 1);
    EXPECT_TRUE(commandMessages().front().startsWith("Data Exported Successfully to: \r"));

    // The card is moved to the third record so the import can be seen to return it to the first.
    m_window->clickRow(2);
    ASSERT_EQ(m_window->card()->cardPosition(), 3);
    {
        // Export turned "stock" into STOCK.DBF, so import names that file in full.
        DialogScript script(tableSteps("STOCK.DBF"));
        m_window->B_ImportClick();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(commandMessages().back(), "Data Imported Successfully!!!");
    // Three records plus the three exported ones makes 6.
    EXPECT_EQ(records(), 6);
    // The window shows the new set from its first record, and its lookups know the new values.
    EXPECT_TRUE(m_window->isEnabled());
    EXPECT_EQ(m_window->recordList().listTop(), 0);
    EXPECT_EQ(m_window->card()->cardPosition(), 1);
    EXPECT_TRUE(m_window->card()->isCardCursorOpen());
    // Field 1 is the producer lookup, which now must offer an imported value such as "Saw Works".
    auto* producer = qobject_cast<TLookup*>(m_window->fields().field(1).editor);
    ASSERT_NE(producer, nullptr);
    EXPECT_TRUE(producer->items().contains("Saw Works"));
}

TEST_F(ExchangeWindowTest, ImportCancelledLeavesTheCardAsItWas) {
    // Rejecting the first dialog cancels the import; the card cursor stays open, the window stays
    // enabled, and no message appears.
    DialogScript script({[](QWidget* source) { qobject_cast<QDialog*>(source)->reject(); }});
    m_window->B_ImportClick();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(m_window->card()->isCardCursorOpen());
    EXPECT_TRUE(m_window->isEnabled());
    EXPECT_EQ(records(), 3);
    EXPECT_TRUE(commandMessages().isEmpty());
}

} // namespace
