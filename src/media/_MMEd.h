#pragma once

#include <QLineEdit>

// The attachment field: the path of a file that belongs to the record.
class TMultiMediaEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMultiMediaEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};
