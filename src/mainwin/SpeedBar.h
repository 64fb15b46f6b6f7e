#pragma once

#include "Commands.h"

#include <QTabWidget>

class QMainWindow;
class QToolBar;
class THotBtn;

// The speed bar `PageControl1`: the pages "Standard" and "Advanced" with a hot button per
// command. The buttons are placed by hand, so that they can turn square when the bar gets
// narrow.
class SpeedBar : public QTabWidget {
    Q_OBJECT
public:
    SpeedBar(const CommandActions& commands, QWidget* parent = nullptr);

    // Puts a speed bar into `window`, in a tool bar of its own that the display settings
    // show, hide and move.
    static SpeedBar* addTo(QMainWindow* window, const CommandActions& commands);
    QToolBar* host() const;

    THotBtn* button(Command command) const;
    // Per page, in their recorded order.
    QList<QList<THotBtn*>> pageButtons() const { return m_buttons; }
    bool isNarrow() const { return m_narrow; }
    void layOutButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int buttonHeight() const;
    // The button with its caption.
    static QSize fullSize(THotBtn* button);

    QList<QList<THotBtn*>> m_buttons;
    bool m_narrow = false;
};
