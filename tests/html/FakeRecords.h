#pragma once

#include "HtmlRecordSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// An in-memory record set: field position p is column p + 2, as in the record table. Values
// are QString (text and dates), double (numbers), QStringList (memo lines) or QByteArray
// (stored pictures); the text "#damaged" makes reading that value fail, as a damaged memo does.
class FakeRecords : public html::HtmlRecordSet {
public:
    explicit FakeRecords(QList<html::ColumnClass> classes) : m_classes(std::move(classes)) {}

    void add(QList<QVariant> values) { m_rows << values; }

    html::ColumnClass columnClass(int column) const override {
        return m_classes.value(column - 2, html::ColumnClass::Other);
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool atEnd() const override { return m_row >= m_rows.size(); }
    QString displayText(int column) const override {
        const QVariant v = value(column);
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble());
        return v.toString();
    }
    double number(int column) const override { return value(column).toDouble(); }
    QStringList memoLines(int column) const override { return value(column).toStringList(); }
    QByteArray pictureData(int column) const override { return value(column).toByteArray(); }

private:
    QVariant value(int column) const {
        const QVariant v = m_rows.at(m_row).value(column - 2);
        if (v.typeId() == QMetaType::QString && v.toString() == "#damaged")
            throw std::runtime_error("damaged value");
        return v;
    }

    QList<html::ColumnClass> m_classes;
    QList<QList<QVariant>> m_rows;
    qsizetype m_row = 0;
};
