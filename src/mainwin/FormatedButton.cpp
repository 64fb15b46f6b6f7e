#include "FormatedButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {
constexpr int kFirstColumnLeft = 6;
constexpr int kSpareWidth = 8;
} // namespace

TFormatedButton::TFormatedButton(QWidget* parent) : TColorButton(parent) {
    setStayDown(true); // a selected row stays down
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

QString TFormatedButton::fitted(const QString& text, const QFontMetrics& metrics, int width) {
    QString shown = text;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > width)
        shown.chop(1);
    return shown;
}

void TFormatedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFace(painter);
    painter.setPen(textColor());
    const QPoint shift = looksDown() ? QPoint(1, 1) : QPoint();
    const QFontMetrics metrics = fontMetrics();
    const int top = std::max(2, (height() - metrics.height()) / 2);
    const int available = width() - kSpareWidth;
    int left = kFirstColumnLeft;
    for (int i = 0; i < m_sections.size() && i < m_texts.size(); ++i) {
        const Section& section = m_sections.at(i);
        const int columnWidth = available * section.widthPercent / 100;
        const QRect cell = QRect(left, top, columnWidth, metrics.height()).translated(shift);
        if (section.alignRight)
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                             fitted(m_texts.at(i) + ' ', metrics, columnWidth));
        else
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                             fitted(m_texts.at(i), metrics, columnWidth));
        left += columnWidth;
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
