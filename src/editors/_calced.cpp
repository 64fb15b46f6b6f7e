/*
 * Computes a read-only total from up to three operand editors. A text change of any operand, and
 * any text change of the total itself, leads to recalculate. It evaluates the formula on the
 * operands' current texts, shows the result, the empty text or the error text, and repaints in the
 * colour for the sign. m_recalculating keeps the editor inert until layoutLoaded, and it stops the
 * editor's own setText from starting another recalculation.
 */
#include "_calced.h"

#include "AmountText.h"
#include "DisplayFormat.h"
#include "Formula.h"
#include "platform/Locale.h"

#include <QComboBox>

TCalcEdit::TCalcEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &TCalcEdit::recalculateWhenIdle);
}

void TCalcEdit::setFormula(const QString& formula) {
    m_formula = formula;
}

void TCalcEdit::setFields(QWidget* field1, QWidget* field2, QWidget* field3) {
    setField(1, field1);
    setField(2, field2);
    setField(3, field3);
}

void TCalcEdit::setField(int operand, QWidget* editor) {
    const int slot = operand - 1;
    // The operand must be 1 to 3, since at() throws otherwise. The old connection is dropped first
    // so a replaced editor no longer triggers recalculation, and an unsupported editor leaves the
    // slot empty.
    disconnect(m_fieldConnections.at(slot));
    m_fields.at(slot) = nullptr;
    m_fieldConnections.at(slot) = {};
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        m_fields.at(slot) = lineEdit;
        m_fieldConnections.at(slot) =
            connect(lineEdit, &QLineEdit::textChanged, this, &TCalcEdit::recalculateWhenIdle);
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        m_fields.at(slot) = list;
        m_fieldConnections.at(slot) =
            connect(list, &QComboBox::currentTextChanged, this, &TCalcEdit::recalculateWhenIdle);
    }
}

void TCalcEdit::setDecimals(int decimals) {
    m_decimals = std::max(decimals, 0);
}

void TCalcEdit::setEmptyText(const QString& text) {
    m_emptyText = text;
}

void TCalcEdit::setErrorText(const QString& text) {
    m_errorText = text;
}

void TCalcEdit::setColors(const AmountColors& colors) {
    m_colors = colors;
    updateColors();
}

void TCalcEdit::layoutLoaded() {
    const qsizetype point = m_emptyText.lastIndexOf('.');
    // Only the last '.' is swapped, so "0.00" becomes "0,00" where the separator is a comma.
    if (point >= 0)
        m_emptyText[point] = platform::locale().decimalSeparator;
    setText(m_emptyText);
    recalculate();
}

void TCalcEdit::recalculate() {
    m_recalculating = true;
    // An empty formula counts as a zero total. An unset operand is handed to the formula as
    // nullopt, not as empty text.
    const std::optional<long double> result =
        m_formula.isEmpty()
            ? 0.0L
            : evaluateFormula(m_formula, [this](int operand) { return operandText(operand); });
    m_negative = false;
    if (!result) {
        setText(m_errorText);
    } else if (*result == 0) {
        setText(m_emptyText);
    } else {
        m_negative = *result < 0;
        // Only a non-zero result can set the sign flag, so the empty and error texts always take
        // the non-negative colour.
        setText(formatNumber(*result, NumberStyle{m_decimals, true, 1}));
    }
    updateColors();
    m_recalculating = false;
}

double TCalcEdit::storedValue() const {
    return signedAmount(text());
}

// For a change of an operand, and for text set from outside, which never stays. Nothing
// happens while the editor is inert or already computing.
void TCalcEdit::recalculateWhenIdle() {
    if (!m_recalculating)
        recalculate();
}

void TCalcEdit::updateColors() {
    paintAmountEditor(this, textColor(), m_colors.background);
}

std::optional<QString> TCalcEdit::operandText(int operand) const {
    QWidget* editor = m_fields.at(operand - 1);
    if (!editor)
        return std::nullopt;
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        return lineEdit->text();
    // Any non-null slot that is not a line edit was stored by setField as a combo box.
    return static_cast<QComboBox*>(editor)->currentText();
}
