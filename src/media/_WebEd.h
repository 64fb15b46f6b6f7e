#pragma once

#include "AddressEdit.h"

// A web address; its button opens the address in the user's browser.
class TWebEdit : public AddressEdit {
    Q_OBJECT
public:
    explicit TWebEdit(QWidget* parent = nullptr);

    // Does nothing without an address.
    void sendAddress();

protected:
    void buttonClick() override { sendAddress(); }
};
