#pragma once

#include "ColorScheme.h"
#include "FieldModel.h"
#include "RecordCard.h"

#include <QMainWindow>
#include <QStyle>
#include <memory>

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QSplitter;

namespace store {
class RecordStore;
}

// The engine's main window: an open book with the record list on the left page and the
// record card on the right. It knows no field of its own: the product's window places the
// editors on the card pages, and the window finds them there.
class TForm1 : public QMainWindow, public CardView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int kCardPages = 4;
    QWidget* cardPage(int index) const { return m_pagePanels.at(index); }
    const FieldModel& fields() const { return m_fields; }
    QTabWidget* notebook() const { return m_notebook; }
    // Null until the database is open.
    RecordCard* card() const { return m_card.get(); }
    bool databaseOpen() const { return m_databaseOpen; }

    void setPositionLabels(const QString& position, const QString& percentage) override;
    void setStatusText(const QString& text) override;
    void setNavigationEnabled(bool previous, bool next) override;
    void setEditorsEnabled(bool enabled) override;
    void applyColors(const ColorScheme& colors);

protected:
    // Called by the product's window once its editors are on the card pages.
    void finishCreation();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createLeftPage();
    QWidget* createRightPage();
    QWidget* createRecordSpeedBar();
    void createMenus();
    QToolButton* speedBarButton(QStyle::StandardPixmap icon, const QString& hint);
    void applyCaptions();
    void applyDateFormats();
    bool openDatabase();
    void updateCaption();
    void restorePlacement();
    void saveSettings();
    QString pageOrderPath() const;

    FieldModel m_fields;
    ColorScheme m_colors;
    std::unique_ptr<store::RecordStore> m_store;
    std::unique_ptr<RecordCard> m_card;
    bool m_databaseOpen = false;
    bool m_shownOnce = false;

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
