#pragma once

#include "BarLayouts.h"

class QAbstractButton;
class QWidget;

// Places First, PgUp, the site button, PgDn and Last on the left page's bottom bar `bar`
// (which has no layout of its own), dropping and restoring the four captions as the bar's
// width allows. Run it whenever the bar is resized.
void layOutPageBar(QWidget* bar,
                   const std::array<QAbstractButton*, PageBarLayout::ButtonCount>& buttons,
                   QAbstractButton* siteButton);
