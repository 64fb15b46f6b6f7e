#include "FormatedButton.h"

#include <QPainter>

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
    if (showsFocusMark()) {
        // In the row's own text colour, which its colours keep readable on its background,
        // whatever the desktop's style would draw (some draw nothing until the first Tab).
        painter.setPen(QPen(textColor(), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

bool TFormatedButton::showsFocusMark() const {
    // The window's own focus counts, also while no window is active (as without a window
    // manager), so that the row the program focused is marked.
    return window()->focusWidget() == this;
}
