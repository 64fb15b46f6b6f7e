#pragma once

#include "AddressEdit.h"

// What the mail program is handed for the text of an e-mail field: the address as a mailto:
// link, or empty when the field holds no address.
QString mailtoLink(const QString& text);

// An e-mail address; its button hands the address to the user's mail program.
class TEMailEdit : public AddressEdit {
    Q_OBJECT
public:
    explicit TEMailEdit(QWidget* parent = nullptr);

    // Does nothing without an address; says so when no mail program takes it.
    void sendMail();

protected:
    void buttonClick() override { sendMail(); }
};
