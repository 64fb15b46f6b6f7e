#pragma once

#include "AmountColors.h"

#include <QLineEdit>
#include <QPointer>
#include <array>

// A total computed from up to three other editors of the card by a small formula such as
// "@1*@2" and recomputed whenever one of them changes. The user cannot type into it, and
// text set from outside is replaced by the computed total at once.
class TCalcEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kOperandCount = 3;

    explicit TCalcEdit(QWidget* parent = nullptr);

    const QString& formula() const { return m_formula; }
    void setFormula(const QString& formula);

    // The editors behind "@1", "@2" and "@3". Only line edits and drop-down lists are taken;
    // anything else leaves the operand unset.
    void setFields(QWidget* field1, QWidget* field2, QWidget* field3 = nullptr);
    void setField(int operand, QWidget* editor);
    QWidget* field(int operand) const { return m_fields.at(operand - 1); }

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // Shown for a total of exactly zero, and for an empty formula.
    const QString& emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);
    // Shown when the formula cannot be evaluated.
    const QString& errorText() const { return m_errorText; }
    void setErrorText(const QString& text);

    const AmountColors& colors() const { return m_colors; }
    void setColors(const AmountColors& colors);
    bool isNegative() const { return m_negative; }
    const QColor& textColor() const { return m_colors.forSign(m_negative); }

    // Until this is called the editor is inert: text set on it stays and nothing is computed.
    // Writes the empty text with the system decimal separator and computes the total.
    void layoutLoaded();
    void recalculate();

    // A zero total counts as an empty field, like an editor without text.
    bool showsEmptyText() const { return !m_recalculating && text() == m_emptyText; }
    // The amount to store in a numeric column: the shown total with its sign, 0 for the
    // error text.
    double storedValue() const;

private:
    void recalculateWhenIdle();
    void updateColors();
    std::optional<QString> operandText(int operand) const;

    QString m_formula;
    std::array<QPointer<QWidget>, kOperandCount> m_fields;
    std::array<QMetaObject::Connection, kOperandCount> m_fieldConnections;
    int m_decimals = 2;
    QString m_emptyText = "0.0";
    QString m_errorText = "****";
    AmountColors m_colors;
    bool m_negative = false;
    bool m_recalculating = true; // inert until the layout is loaded
};
