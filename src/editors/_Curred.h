#pragma once

#include "AmountColors.h"
#include "_BtnEd.h"

// An amount field: typing takes digits, a minus sign and the decimal separator; on leaving,
// the text is read into Value and shown again in the display format, negative amounts in
// their own colour. The button pops up the calculator.
class TCurrencyEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    static constexpr int kMaxDisplayFormatLength = 20;

    explicit TCurrencyEdit(QWidget* parent = nullptr);

    // ",0" for whole numbers, ",0.00" for two decimals; cut to 20 characters.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    int decimals() const;

    // The amount, which the record card stores; typing changes it only once the field is
    // left (or parsed on demand). Infinities and NaN are not amounts and are ignored.
    double value() const { return m_value; }
    void setValue(double value);

    const AmountColors& colors() const { return m_colors; }
    void setColors(const AmountColors& colors);
    // The text colour in use, by the sign of Value.
    const QColor& textColor() const { return m_colors.forSign(m_value < 0); }

    // Reads the text into Value (a "-" or "(" anywhere makes it negative) and shows Value in
    // the display format. A text that is no number beeps and keeps the old Value.
    void parseAndFormat();

protected:
    void buttonClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void parse();
    void format();
    void paintColors();
    bool acceptsCharacter(QChar ch) const;

    QString m_displayFormat = ",0.00";
    double m_value = 0;
    AmountColors m_colors;
};
