#pragma once

#include <QLineEdit>

// An amount field: a number shown right-aligned in its display format.
class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    // ",0" for whole numbers, ",0.00" for two decimals.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    int decimals() const;

    double value() const;
    void setValue(double value);

private:
    QString m_displayFormat = ",0.00";
};
