#pragma once

#include <QComboBox>

// A text field that offers the values of its lookup list table.
class TLookup : public QComboBox {
    Q_OBJECT
public:
    explicit TLookup(QWidget* parent = nullptr);

    const QString& listTableName() const { return m_listTableName; }
    void setListTableName(const QString& name) { m_listTableName = name; }

private:
    QString m_listTableName;
};
