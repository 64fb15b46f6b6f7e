#pragma once

#include <QColor>

class QLineEdit;

// The "Currency Fields" colours: text by the amount's sign, and the background.
struct AmountColors {
    QColor positive = Qt::blue;
    QColor negative = Qt::red;
    QColor background; // invalid: the style's own

    const QColor& forSign(bool negativeAmount) const {
        return negativeAmount ? negative : positive;
    }
};

// Colours an amount editor through a style sheet of its own, which wins over the colours
// the window's style sheet gives every line edit.
void paintAmountEditor(QLineEdit* editor, const QColor& text, const QColor& background);
