/*
 * Filters what is typed into a phone field: acceptedCharacter checks each printable keystroke,
 * which is then passed on unchanged, inserted in upper case, or refused with a beep. The button
 * opens the dial dialog.
 */
#include "_PhoneEd.h"

#include "_CallDl1.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

const QString kPhoneSigns = QStringLiteral(" #()*+,-0123456789");

} // namespace

TPhoneEdit::TPhoneEdit(QWidget* parent) : TMyBtnEdit(parent) {
    setLockInsteadOfDisable(true);
    setButtonHint(tr("Click here to Dial"));
    setToolTip(tr("Phone Field - Enter Phone Number Here"));
    resize(120, 22);
}

std::optional<QChar> TPhoneEdit::acceptedCharacter(QChar typed, bool lettersAllowed) {
    const QChar upper = typed.toUpper();
    // Codes below 32 pass untouched; anything else is upper-cased first, so 'a' is tested and
    // accepted as 'A'.
    if (upper.unicode() < 32 || kPhoneSigns.contains(upper))
        return upper;
    // No Q: telephone keys did not carry it.
    if (lettersAllowed && upper >= 'A' && upper <= 'Z' && upper != 'Q')
        return upper;
    return std::nullopt;
}

void TPhoneEdit::dial() {
    runDialDialog(text(), window());
    setFocus(Qt::OtherFocusReason);
}

void TPhoneEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Shortcuts and keys that type nothing visible (Delete, arrows) are not characters.
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (shortcut || typed.size() != 1 || !typed[0].isPrint()) {
        TMyBtnEdit::keyPressEvent(event);
        return;
    }
    const auto accepted = acceptedCharacter(typed[0], m_lettersAllowed);
    if (!accepted) {
        QApplication::beep();
        event->accept();
        return;
    }
    // A character that needs no change goes through the line edit's own handling. A changed one,
    // e.g. 'b' arriving as 'B', is inserted here, and only when the field is writable.
    if (*accepted == typed[0]) {
        TMyBtnEdit::keyPressEvent(event);
        return;
    }
    if (!isReadOnly())
        insert(QString(*accepted));
    event->accept();
}
