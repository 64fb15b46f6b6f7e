#pragma once

#include <QObject>

class CommandTarget;
class QMainWindow;
class QTabWidget;
class QToolBar;
struct GeneralOptions;

// The choices of the display settings menu, group by group.
enum class DisplayChoice {
    ShowBoth,
    ShowOnlyMenus,
    ShowOnlySpeedBars,
    SpeedBarAtTop,
    SpeedBarAtBottom,
    LetterTabsEnabled,
    LetterTabsDisabled,
    LetterTabsInCenter,
    LetterTabsOnRight,
    ShowHints,
    HideHints,
    AskBeforeDelete,
    DeleteImmediately,
};

namespace DisplaySettings {

// Whether `choice` is the one in force in `options`.
bool isCurrent(const GeneralOptions& options, DisplayChoice choice);
// Stores `choice` in `options`, except the letter tabs setting, which the window changes
// once the card is stored.
void store(GeneralOptions& options, DisplayChoice choice);

} // namespace DisplaySettings

// Keeps tool tips from showing while the hint messages are switched off.
class HintSwitch : public QObject {
    Q_OBJECT
public:
    explicit HintSwitch(QObject* parent = nullptr);
    ~HintSwitch() override;
    void setHintsShown(bool shown) { m_shown = shown; }
    bool hintsShown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = true;
};

// Applies the display settings of the options to the main window: the menu, the speed bar
// and where it sits, the hints, staying on top.
class DisplayModes : public QObject {
    Q_OBJECT
public:
    // `speedBarHost` carries the speed bar `speedBar` in the window.
    DisplayModes(QMainWindow* window, QToolBar* speedBarHost, QTabWidget* speedBar,
                 CommandTarget& target);

    // Applies every setting as it stands, without changing the window's size: at creation
    // and after the options dialog.
    void applyAll();
    // A choice of the display settings menu. Choosing what is in force changes nothing;
    // answers whether anything changed.
    bool choose(DisplayChoice choice);

private:
    void applyMenusAndSpeedBars(bool keepClientArea);
    void applySpeedBarLocation();
    void applyStayOnTop();

    QMainWindow* m_window;
    QToolBar* m_speedBarHost;
    QTabWidget* m_speedBar;
    CommandTarget& m_target;
    HintSwitch m_hints;
};
