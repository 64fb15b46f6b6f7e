#pragma once

#include "Commands.h"

#include <QFrame>
#include <QStyle>

class QLabel;
class QToolButton;

// The record speed bar `Panel2` under the card: the record commands from the left, and at
// the right edge Previous, Next and the position labels.
class RecordSpeedBar : public QFrame {
    Q_OBJECT
public:
    RecordSpeedBar(const CommandActions& commands, QWidget* parent = nullptr);

    QToolButton* button(Command command) const;
    QLabel* positionLabel() const { return m_position; }
    QLabel* percentLabel() const { return m_percent; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* addButton(const CommandActions& commands, Command command, const char* hint,
                           QStyle::StandardPixmap icon);
    void layOutButtons();

    QList<QToolButton*> m_recordButtons;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_percent = nullptr;
};
