/*
 * Builds a narrow vertical bar of the letter tabs A to Z in an exclusive button group and reports
 * a clicked letter through letterClicked. showState recolours, enables and checks each tab from
 * the LetterTabs looks and the colour scheme. The tabs are placed by hand, overlapping by one
 * pixel; when the bar is too short for all of them, up and down buttons appear at its ends and
 * scroll the tabs by an offset that layoutTabs keeps in range.
 */
#include "LetterBar.h"

#include "ColorButton.h"

#include <QButtonGroup>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int kLetterCount = 26;
constexpr int kBarWidth = 22;
constexpr int kScrollButtonHeight = 14;
} // namespace

LetterBar::LetterBar(QWidget* parent) : QWidget(parent) {
    setObjectName("LetterBar");
    setToolTip(tr("If Letter Tabs are disabled select Primary Sort Field"));
    setFixedWidth(kBarWidth);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true); // one selected tab per bar
    for (int i = 0; i < kLetterCount; ++i) {
        auto* tab = new TColorButton(this);
        const char letter = static_cast<char>('A' + i);
        tab->setObjectName(QString("ColorButton%1").arg(i + 1));
        tab->setText(QString(QChar(letter)));
        tab->setStayDown(true);
        tab->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(tab);
        // Each tab's lambda captures its own letter, so the signal carries the letter and not the
        // button.
        connect(tab, &QAbstractButton::clicked, this,
                [this, letter] { emit letterClicked(letter); });
        m_tabs << tab;
    }
    // The step is -1 for the up button and 1 for the down button; scrollBy turns it into pixels.
    const auto scrollButton = [this](const char* name, const QString& hint,
                                     QStyle::StandardPixmap icon, int step) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, step] { scrollBy(step); });
        return button;
    };
    m_up = scrollButton("SpeedButton2", tr("Scroll Letter Bar Up"), QStyle::SP_ArrowUp, -1);
    m_down = scrollButton("SpeedButton1", tr("Scroll Letter Bar Down"), QStyle::SP_ArrowDown, 1);
}

void LetterBar::showState(const LetterTabs& letters, const ColorScheme& colors) {
    using R = ColorScheme;
    for (int i = 0; i < kLetterCount; ++i) {
        const char letter = static_cast<char>('A' + i);
        TColorButton* button = m_tabs[i];
        // Empty tabs get their own unselected colours; every tab shares the selected colours, and
        // a disabled tab cannot be clicked.
        const LetterTabs::Look look = letters.look(letter);
        const bool empty = look == LetterTabs::Look::Empty;
        button->setColors(
            colors.color(empty ? R::EmptyLetterTabText : R::LetterTabText),
            colors.color(empty ? R::EmptyLetterTabBackground : R::LetterTabBackground),
            colors.color(R::SelectedLetterTabText), colors.color(R::SelectedLetterTabBackground));
        button->setEnabled(look != LetterTabs::Look::Disabled);
        button->setChecked(look == LetterTabs::Look::Selected);
    }
}

int LetterBar::tabHeight() const {
    // The tabs share the height evenly, but never below kMinimumTabHeight; e.g. a 390-pixel bar
    // gives 15-pixel tabs when that minimum allows it.
    return std::max(kMinimumTabHeight, height() / kLetterCount);
}

void LetterBar::scrollBy(int tabs) {
    // One step is one tab's pitch, its height less the shared border line; the offset may
    // overshoot here and layoutTabs clamps it.
    m_offset += tabs * (tabHeight() - 1);
    layoutTabs();
}

void LetterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTabs();
}

void LetterBar::layoutTabs() {
    const int tab = tabHeight();
    // Neighbouring tabs share their border line.
    const int needed = kLetterCount * (tab - 1) + 1;
    const bool scrolling = needed > height();
    const int top = scrolling ? kScrollButtonHeight : 0;
    const int room = height() - (scrolling ? 2 * kScrollButtonHeight : 0);
    // The offset runs from 0 to the part that does not fit, e.g. 365 needed and 272 of room allow
    // 0 to 93; without scrolling it is reset to 0.
    m_offset = scrolling ? std::clamp(m_offset, 0, needed - room) : 0;
    for (int i = 0; i < kLetterCount; ++i)
        m_tabs[i]->setGeometry(0, top + i * (tab - 1) - m_offset, width(), tab);
    m_up->setVisible(scrolling);
    m_down->setVisible(scrolling);
    if (scrolling) {
        m_up->setGeometry(0, 0, width(), kScrollButtonHeight);
        m_down->setGeometry(0, height() - kScrollButtonHeight, width(), kScrollButtonHeight);
        m_up->setEnabled(m_offset > 0);
        m_down->setEnabled(m_offset < needed - room);
        // Raised so tabs scrolled under the ends are drawn below the scroll buttons.
        m_up->raise();
        m_down->raise();
    }
}
