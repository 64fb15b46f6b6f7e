#include "_Lookup.h"

#include <QLineEdit>

TLookup::TLookup(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(255);
}
