#pragma once

#include "unit1.h"

// The inventory product's window: the 22 fields of an item on the four card pages.
class TForm3 : public TForm1 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};
