#include "AmountColors.h"

#include <QLineEdit>

void paintAmountEditor(QLineEdit* editor, const QColor& text, const QColor& background) {
    QString rule = QString("QLineEdit { color: %1;").arg(text.name());
    if (background.isValid())
        rule += QString(" background-color: %1;").arg(background.name());
    rule += " }";
    // Setting a style sheet polishes the widget again, so only a change is applied.
    if (editor->styleSheet() != rule)
        editor->setStyleSheet(rule);
}
