#pragma once

#include "CardLayout.h"

#include <QObject>
#include <memory>

class FieldModel;
class QWidget;

// Keeps the card's editors and caption labels where the card layout puts them: follows each
// page panel's resizing and the single-line fields' height.
class CardArranger : public QObject {
    Q_OBJECT
public:
    // The editors stand where the product placed them, designed for the panels' present size.
    CardArranger(const FieldModel& fields, QList<QWidget*> pagePanels, QObject* parent = nullptr);
    ~CardArranger() override;

    // Takes the single-line editors' height from their present font.
    void followSingleLineFont();
    const CardLayout& layout() const { return *m_layout; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    const FieldModel& m_fields;
    QList<QWidget*> m_pagePanels;
    std::unique_ptr<CardLayout> m_layout;
};
