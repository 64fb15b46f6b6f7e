#include "FormatedButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {
constexpr int kTextMargin = 4;
}

TFormatedButton::TFormatedButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true); // a selected row stays down
    setFocusPolicy(Qt::StrongFocus);
}

void TFormatedButton::setSections(const QList<Section>& sections) {
    m_sections = sections;
    update();
}

void TFormatedButton::setTexts(const QStringList& texts) {
    m_texts = texts;
    update();
}

void TFormatedButton::setColors(const QColor& text, const QColor& background,
                                const QColor& selectedText, const QColor& selectedBackground) {
    m_text = text;
    m_background = background;
    m_selectedText = selectedText;
    m_selectedBackground = selectedBackground;
    update();
}

void TFormatedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isChecked() || isDown();
    painter.fillRect(rect(), down ? m_selectedBackground : m_background);
    qDrawShadePanel(&painter, rect(), palette(), down, 1);
    painter.setPen(down ? m_selectedText : m_text);
    const QRect inner = rect().adjusted(kTextMargin, 1, -kTextMargin, -1);
    int left = inner.left();
    for (int i = 0; i < m_sections.size() && i < m_texts.size(); ++i) {
        const Section& section = m_sections.at(i);
        const int width = inner.width() * section.widthPercent / 100;
        const QRect cell(left, inner.top(), width - kTextMargin, inner.height());
        const Qt::Alignment alignment =
            Qt::AlignVCenter | (section.alignRight ? Qt::AlignRight : Qt::AlignLeft);
        painter.drawText(cell, alignment,
                         fontMetrics().elidedText(m_texts.at(i), Qt::ElideRight, cell.width()));
        left += width;
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
