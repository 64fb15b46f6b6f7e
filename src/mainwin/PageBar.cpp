/*
 * Measures the four page buttons with full captions and asks PageBarLayout::place where everything
 * fits in the bar's width. It then sets each button's geometry, centred vertically in the bar.
 */
#include "PageBar.h"

#include <QAbstractButton>
#include <QObject>
#include <QWidget>

void layOutPageBar(QWidget* bar,
                   const std::array<QAbstractButton*, PageBarLayout::ButtonCount>& buttons,
                   QAbstractButton* siteButton) {
    static const std::array<const char*, PageBarLayout::ButtonCount> captions{"First", "PgUp",
                                                                              "PgDn", "Last"};
    std::array<int, PageBarLayout::ButtonCount> fullWidths{};
    int height = 0;
    for (int i = 0; i < PageBarLayout::ButtonCount; ++i) {
        // Captions are set back before measuring on every run, so the widths come from the full
        // text even after an earlier narrow run cleared it.
        buttons[i]->setText(QObject::tr(captions[i]));
        const QSize size = buttons[i]->sizeHint();
        fullWidths[i] = size.width();
        height = std::max(height, size.height());
    }
    const int siteWidth = siteButton ? siteButton->sizeHint().width() : 0;
    const PageBarLayout::Placement placement =
        PageBarLayout::place(bar->width(), fullWidths, height, siteWidth);
    // A bar shorter than the buttons puts them at the top rather than at a negative offset.
    const int top = std::max(0, (bar->height() - height) / 2);
    for (int i = 0; i < PageBarLayout::ButtonCount; ++i) {
        // Captions are cleared only after measuring, so restoring them on a wider bar works from
        // the same measurements.
        if (placement.narrow)
            buttons[i]->setText(QString());
        buttons[i]->setGeometry(placement.lefts[i], top, placement.widths[i], height);
    }
    if (siteButton)
        siteButton->setGeometry(placement.siteLeft, top, siteWidth, height);
}
