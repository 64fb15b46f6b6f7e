#pragma once

#include "ColorScheme.h"
#include "FieldModel.h"

#include <QMainWindow>
#include <QStyle>

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QSplitter;

// The engine's main window: an open book with the record list on the left page and the
// record card on the right. It knows no field of its own: the product's window places the
// editors on the card pages, and the window finds them there.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    static constexpr int kCardPages = 4;
    QWidget* cardPage(int index) const { return m_pagePanels.at(index); }
    const FieldModel& fields() const { return m_fields; }
    QTabWidget* notebook() const { return m_notebook; }

    void setPositionLabels(const QString& position, const QString& percentage);
    void setStatusText(const QString& text);
    void setNavigationEnabled(bool previous, bool next);
    const ColorScheme& colors() const { return m_colors; }
    void applyColors(const ColorScheme& colors);

signals:
    void previousRequested();
    void nextRequested();

protected:
    // Called by the product's window once its editors are on the card pages.
    void finishCreation();

private:
    QWidget* createLeftPage();
    QWidget* createRightPage();
    QWidget* createRecordSpeedBar();
    void createMenus();
    QToolButton* speedBarButton(QStyle::StandardPixmap icon, const QString& hint);

    FieldModel m_fields;
    ColorScheme m_colors;
    QSplitter* m_splitter = nullptr;
    QFrame* m_leftPage = nullptr;
    QFrame* m_rightPage = nullptr;
    QTabWidget* m_notebook = nullptr;
    QList<QWidget*> m_pagePanels;
    QFrame* m_recordSpeedBar = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_status = nullptr;
};
