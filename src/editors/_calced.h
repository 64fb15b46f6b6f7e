#pragma once

#include "_Curred.h"

// A total computed from other amount fields; the user does not type into it.
class TCalcEdit : public TCurrencyEdit {
    Q_OBJECT
public:
    explicit TCalcEdit(QWidget* parent = nullptr);

    // "@1*@2": @n stands for the n-th operand field.
    const QString& formula() const { return m_formula; }
    void setFormula(const QString& formula, QList<int> operandFields);
    const QList<int>& operandFields() const { return m_operandFields; }

private:
    QString m_formula;
    QList<int> m_operandFields;
};
