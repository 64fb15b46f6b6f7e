#pragma once

#include <QObject>

class QWidget;

namespace platform {

// The name of the dynamic property by which a window or a control names its help topic.
inline constexpr char kHelpTopicProperty[] = "helpTopic";

// Gives F1 the same meaning in every window: the help of the control or window it was pressed
// in. A window that binds F1 itself keeps its own binding.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the help that belongs to `widget`: the nearest "helpTopic" property on it or its
// parents, else the Help button of its window. Returns false when neither exists.
bool showHelpFor(QWidget* widget);

// Marks a window or control with its help topic, for F1.
void setHelpTopic(QWidget* widget, int topic);

} // namespace platform
