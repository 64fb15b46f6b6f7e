/*
 * Wraps a base style as a proxy that changes one style hint and the way focus is drawn, and passes
 * everything else to the base style. The hint for icons on dialog buttons is answered 0 unless the
 * icon theme has both the OK and Cancel pictures. Each of the three draw calls puts a
 * KeyboardFocusShown guard on the option before forwarding. The base style then sees a focused
 * control as focused by the keyboard, and the guard puts the caller's state back once the base
 * returns.
 */
#include "DesktopStyle.h"

#include <QIcon>
#include <QStyleOption>

namespace platform {

namespace {

// Marks a focused control's option as focused by the keyboard while it is drawn, so that the
// style draws its focus frame; the option belongs to the caller and gets its state back.
class KeyboardFocusShown {
public:
    // The option is const in the QStyle interface, so the flag is set through a cast. The state is
    // copied before any change, so the destructor restores exactly what the caller passed. A null
    // option is tolerated: nothing is saved or changed.
    explicit KeyboardFocusShown(const QStyleOption* option)
        : m_option(const_cast<QStyleOption*>(option)),
          m_state(option ? option->state : QStyle::State{}) {
        // Only a focused control gets the flag, so no focus frame appears on any other control.
        if (m_option && (m_option->state & QStyle::State_HasFocus))
            m_option->state |= QStyle::State_KeyboardFocusChange;
    }
    ~KeyboardFocusShown() {
        if (m_option)
            m_option->state = m_state;
    }
    // A copy would restore the option a second time.
    KeyboardFocusShown(const KeyboardFocusShown&) = delete;
    KeyboardFocusShown& operator=(const KeyboardFocusShown&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_state;
};

} // namespace

DesktopStyle::DesktopStyle(QStyle* base) : QProxyStyle(base) {}

// A theme that has only one of the two pictures counts as having none.
bool DesktopStyle::themeHasDialogButtonIcons() {
    return QIcon::hasThemeIcon(QStringLiteral("dialog-ok")) &&
           QIcon::hasThemeIcon(QStringLiteral("dialog-cancel"));
}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // Returning 0 means dialog buttons get no icons at all.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons && !themeHasDialogButtonIcons())
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    // The guard lives until the end of the call, so the flag holds for all of the base's drawing
    // and is reverted before returning.
    const KeyboardFocusShown focus(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const KeyboardFocusShown focus(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DesktopStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const KeyboardFocusShown focus(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace platform
