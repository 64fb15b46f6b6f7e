#pragma once

#include "_BtnEd.h"

#include <optional>

// A phone number; its button dials it through the modem.
class TPhoneEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    explicit TPhoneEdit(QWidget* parent = nullptr);

    // Whether letters (as on the keys of a telephone) may be typed besides digits.
    bool lettersAllowed() const { return m_lettersAllowed; }
    void setLettersAllowed(bool allowed) { m_lettersAllowed = allowed; }

    // What a typed character becomes in the field, or nothing when the field refuses it:
    // digits, space and # ( ) * + , -, letters in upper case except Q, and control keys.
    static std::optional<QChar> acceptedCharacter(QChar typed, bool lettersAllowed);

    // Opens "Dial" on the number; the field has the focus again afterwards.
    void dial();

protected:
    void buttonClick() override { dial(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_lettersAllowed = true;
};
