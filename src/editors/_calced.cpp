#include "_calced.h"

TCalcEdit::TCalcEdit(QWidget* parent) : TCurrencyEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
}

void TCalcEdit::setFormula(const QString& formula, QList<int> operandFields) {
    m_formula = formula;
    m_operandFields = std::move(operandFields);
}
