#pragma once

#include <QProxyStyle>

namespace platform {

// The desktop's own style with two corrections that make the program look at home on any
// Linux desktop:
// - OK, Cancel and the other dialog buttons carry icons only where the desktop's icon theme
//   supplies them (as on KDE); otherwise they carry none (as on GNOME), never the toolkit's
//   built-in fallback pictures.
// - The keyboard focus is marked from the start, not only after the first Tab, because the
//   program itself puts the focus on the record list and on fields.
class DesktopStyle : public QProxyStyle {
public:
    // Over `base` (taken over), or over the desktop's default style.
    explicit DesktopStyle(QStyle* base = nullptr);

    // Whether the icon theme in use has pictures for the standard dialog buttons.
    static bool themeHasDialogButtonIcons();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

} // namespace platform
