/*
 * Routes F1 presses to help. The event filter catches plain F1 on any widget and hands that widget
 * to showHelpFor. showHelpFor walks up to the widget's window looking for the help-topic property;
 * failing that, it clicks the window's visible, enabled Help button. setHelpTopic writes the
 * property that the walk reads.
 */
#include "HelpKey.h"

#include "Shell.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace platform {
namespace {

bool isHelpButton(const QAbstractButton* button) {
    return button->isVisible() && button->isEnabled() &&
           button->text().remove('&').trimmed().compare("Help", Qt::CaseInsensitive) == 0;
}

QAbstractButton* helpButtonOf(QWidget* window) {
    // findChildren searches all descendants, so a Help button inside a button box is found too;
    // the first match is used.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (isHelpButton(button))
            return button;
    return nullptr;
}

} // namespace

bool showHelpFor(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant topic = w->property(kHelpTopicProperty);
        if (topic.isValid()) {
            help().showTopic(topic.toInt());
            return true;
        }
        // The walk stops at the window, so a dialog never picks up its parent window's topic.
        if (w->isWindow())
            break;
    }
    if (widget == nullptr)
        return false;
    if (QAbstractButton* button = helpButtonOf(widget->window())) {
        button->click();
        return true;
    }
    return false;
}

void setHelpTopic(QWidget* widget, int topic) {
    widget->setProperty(kHelpTopicProperty, topic);
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // Returning false for unhandled keys lets F1 reach the widget, so a window without help, or
    // one that binds F1 itself, still gets the key.
    return showHelpFor(static_cast<QWidget*>(watched));
}

} // namespace platform
