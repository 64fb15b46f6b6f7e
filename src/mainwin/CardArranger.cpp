/*
 * Bridges the field model's widgets and the geometry-only CardLayout. The constructor copies every
 * editor's and label's present geometry and each panel's size into the layout and watches the
 * panels. Panel resizes and font changes update the layout, and place() writes its rectangles back
 * onto the widgets. Items are built in field order, so layout item i belongs to field i.
 */
#include "CardArranger.h"

#include "FieldModel.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {

// Every kind other than multi-line text and picture is laid out as a single line.
CardLayout::Shape shapeOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::MultiLineText:
        return CardLayout::Shape::MultiLine;
    case FieldKind::Picture:
        return CardLayout::Shape::Picture;
    default:
        return CardLayout::Shape::SingleLine;
    }
}

} // namespace

CardArranger::CardArranger(const FieldModel& fields, QList<QWidget*> pagePanels, QObject* parent)
    : QObject(parent), m_fields(fields), m_pagePanels(std::move(pagePanels)) {
    QList<CardLayout::Item> items;
    for (const FieldModel::Field& field : fields.fields())
        items << CardLayout::Item{field.page, shapeOf(field.kind), field.editor->geometry(),
                                  field.label ? field.label->geometry() : QRect()};
    QList<QSize> sizes;
    for (QWidget* panel : m_pagePanels) {
        sizes << panel->size();
        // The panels' resize and show events reach eventFilter below.
        panel->installEventFilter(this);
    }
    m_layout = std::make_unique<CardLayout>(items, sizes);
}

CardArranger::~CardArranger() = default;

void CardArranger::followSingleLineFont() {
    // The tallest size hint among the single-line editors sets the row height; with no single-line
    // field the layout is left alone.
    int height = 0;
    for (const FieldModel::Field& field : m_fields.fields())
        if (shapeOf(field.kind) == CardLayout::Shape::SingleLine)
            height = std::max(height, field.editor->sizeHint().height());
    if (height == 0)
        return;
    m_layout->setSingleLineHeight(height);
    place();
}

bool CardArranger::eventFilter(QObject* watched, QEvent* event) {
    // A page follows its size only while it is on screen and not empty: a window being built
    // passes through sizes that mean nothing, and a picture that a page too narrow pushed to
    // its left edge would no longer follow the page back.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        // indexOf gives -1 for an object that is not one of the panels.
        const int page = static_cast<int>(m_pagePanels.indexOf(watched));
        if (page >= 0 && m_pagePanels[page]->isVisible() && !m_pagePanels[page]->size().isEmpty() &&
            m_pagePanels[page]->size() != m_layout->pageSize(page)) {
            m_layout->resizePage(page, m_pagePanels[page]->size());
            place();
        }
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

void CardArranger::place() {
    // Relies on layout items matching field indexes one to one.
    for (int i = 0; i < m_fields.count(); ++i) {
        const FieldModel::Field& field = m_fields.field(i);
        const CardLayout::Item& item = m_layout->items().at(i);
        field.editor->setGeometry(item.editor);
        if (field.label)
            field.label->setGeometry(item.label);
    }
}
