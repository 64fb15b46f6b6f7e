#pragma once

#include "ColorScheme.h"
#include "LetterTabs.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class TColorButton;

// The thumb index between the pages: one tab per letter, coloured by whether its letter holds
// records. When the bar is too short for all 26 tabs, two buttons scroll them.
class LetterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumTabHeight = 14;

    explicit LetterBar(QWidget* parent = nullptr);

    // Colours, enables and selects the tabs for the letter tabs' state.
    void showState(const LetterTabs& letters, const ColorScheme& colors);
    TColorButton* tab(char letter) const { return m_tabs.at(letter - 'A'); }
    int tabHeight() const;
    void scrollBy(int tabs);

signals:
    void letterClicked(char letter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTabs();

    QList<TColorButton*> m_tabs;
    QButtonGroup* m_group = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_offset = 0; // pixels the tabs are scrolled up
};
