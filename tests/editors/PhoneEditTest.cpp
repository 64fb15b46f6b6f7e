/*
 * Tests the phone field widget: which typed characters it keeps, that editing keys and shortcuts
 * still work, its hints, how it locks when disabled, and the dial dialog its button opens. The
 * fixture puts the field in an active window next to a plain line edit, so that focus can move
 * away and back. Characters are sent as real key events, so they pass through the widget's key
 * filtering just as typing would.
 */
#include "QStringPrinter.h"
#include "_CallDl1.h"
#include "_PhoneEd.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a phone field that has the focus.
class PhoneEditTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&m_window);
        m_phone = new TPhoneEdit(&m_window);
        layout->addWidget(m_phone);
        // This second field gives the focus somewhere else to go in the dial test.
        layout->addWidget(new QLineEdit(&m_window));
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_phone->setFocus(Qt::TabFocusReason);
    }

    // Each character as a key press that types it (key codes of Latin-1 keys are their upper
    // case).
    QString typed(const QString& keys) {
        m_phone->clear();
        // Each character travels with its upper-case code as the key, so 'é' arrives as the key
        // for 'É' with text "é".
        for (const QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, m_phone, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        return m_phone->text();
    }

    QWidget m_window;
    TPhoneEdit* m_phone = nullptr;
};

} // namespace

TEST_F(PhoneEditTest, TakesPhoneCharactersAndLettersInUpperCaseButNoQ) {
    // Lowercase letters come back in upper case, while digits and the hyphen are kept as typed.
    EXPECT_EQ(typed("1-800-flowers"), "1-800-FLOWERS");
    EXPECT_EQ(typed("q"), "");
    EXPECT_EQ(typed("a"), "A");
    EXPECT_EQ(typed("+1 (555) 12*3#4,5"), "+1 (555) 12*3#4,5");
    // The dot, slash, semicolon, underscore, equals sign, exclamation mark and both cases of Q are
    // all dropped, leaving only digits and X.
    EXPECT_EQ(typed("555.1234/x;_=Qq!"), "5551234X");
    // Accented letters are dropped even though their key codes are Latin-1 keys.
    EXPECT_EQ(typed(QString::fromUtf8("zé9")), "Z9");
}

TEST_F(PhoneEditTest, WithoutLettersTakesOnlyDigitsAndPhoneSigns) {
    m_phone->setLettersAllowed(false);
    EXPECT_EQ(typed("1-800-flowers"), "1-800-");
    EXPECT_EQ(typed(" #()*+,-0123456789"), " #()*+,-0123456789");
    EXPECT_EQ(typed("abcXYZ"), "");
}

TEST_F(PhoneEditTest, EditingKeysAndShortcutsStillWork) {
    QTest::keyClicks(m_phone, "5551234");
    QTest::keyClick(m_phone, Qt::Key_Backspace);
    QTest::keyClick(m_phone, Qt::Key_Home);
    QTest::keyClick(m_phone, Qt::Key_Delete);
    // Typing 5551234 and pressing Backspace gives 555123. Home and Delete then remove the first 5,
    // leaving 55123.
    EXPECT_EQ(m_phone->text(), "55123");
    QTest::keyClick(m_phone, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_phone->selectedText(), "55123");
    QTest::keyClick(m_phone, Qt::Key_Z, Qt::ControlModifier);
    // Undo brings back the 5 that Delete removed, giving 555123.
    EXPECT_EQ(m_phone->text(), "555123");
}

TEST_F(PhoneEditTest, HasItsHintsAndLocksInAReadOnlyCard) {
    EXPECT_EQ(m_phone->toolTip(), "Phone Field - Enter Phone Number Here");
    EXPECT_EQ(m_phone->buttonHint(), "Click here to Dial");
    EXPECT_TRUE(m_phone->buttonVisible());
    EXPECT_TRUE(m_phone->lettersAllowed());
    m_phone->setText("555-1234");
    m_phone->setEnabled(false);
    EXPECT_TRUE(m_phone->isLocked());
    // The dial button stays usable even though the field is locked against typing.
    EXPECT_TRUE(m_phone->button()->isEnabled());
    m_phone->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_phone, "9a");
    EXPECT_EQ(m_phone->text(), "555-1234");
}

TEST_F(PhoneEditTest, TheButtonOpensDialOnTheNumberAndGivesTheFocusBack) {
    m_phone->setText("1-800-FLOWERS");
    QString offered;
    QString title;
    // The timer fires inside the dialog's own event loop, where it reads the dialog and closes it,
    // so the test does not hang on the modal dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TCallDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        offered = dialog->numberEdit()->text();
        dialog->closeButton()->click();
    });
    // The button takes no focus; the card may have put it elsewhere meanwhile.
    m_window.findChildren<QLineEdit*>().last()->setFocus();
    ASSERT_NE(m_window.focusWidget(), m_phone);
    // The click returns only after the dialog has closed, so the values read inside the timer are
    // ready by the next line.
    m_phone->button()->click();
    EXPECT_EQ(title, "Dial");
    EXPECT_EQ(offered, "1-800-FLOWERS");
    // The field has the window's focus, which it gets once the window is active again.
    EXPECT_EQ(m_window.focusWidget(), m_phone);
}
