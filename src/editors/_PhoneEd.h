#pragma once

#include <QLineEdit>

// A phone number; dialing it comes with the modem support.
class TPhoneEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPhoneEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};
