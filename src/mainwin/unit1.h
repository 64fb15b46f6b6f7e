#pragma once

#include "ColorScheme.h"
#include "FieldModel.h"
#include "RecordCard.h"
#include "RecordList.h"

#include <QMainWindow>
#include <QStyle>
#include <array>
#include <memory>

class QAction;
class QFrame;
class QPushButton;
class TFormatedButton;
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
    const RecordList& recordList() const { return m_list; }
    const QList<TFormatedButton*>& recordRows() const { return m_rows; }
    int selectedRow() const { return m_selectedRow; }

    // Page commands of the record list.
    void B_FirstClick();
    void B_PgUpClick();
    void B_PgDnClick();
    void B_LastClick();
    // Brings the record list to the card's record.
    void B_RSynchroClick();
    void clickRow(int row);

    void setPositionLabels(const QString& position, const QString& percentage) override;
    void setStatusText(const QString& text) override;
    void setNavigationEnabled(bool previous, bool next) override;
    void setEditorsEnabled(bool enabled) override;
    void refreshRecordList() override;
    void applyColors(const ColorScheme& colors);

protected:
    // Called by the product's window once its editors are on the card pages.
    void finishCreation();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createLeftPage();
    QWidget* createPageBar();
    QWidget* createRightPage();
    void layoutRows();
    void addRow();
    void applyRowColors(TFormatedButton* row) const;
    int rowHeight() const;
    QList<ListColumn> listColumns() const;
    int recordCount() const;
    void updatePageCommands();
    QWidget* createRecordSpeedBar();
    void createMenus();
    QToolButton* speedBarButton(QStyle::StandardPixmap icon, const QString& hint);
    void applyCaptions();
    void attachEditorMenus();
    void editLookupList(QWidget* editor);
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
    QWidget* m_rowArea = nullptr;
    QList<TFormatedButton*> m_rows;
    RecordList m_list;
    int m_selectedRow = -1;
    int m_clickedRow = -1;
    enum PageCommand { First, PageUp, PageDown, Last, PageCommandCount };
    std::array<QPushButton*, PageCommandCount> m_pageButtons{};
    std::array<QAction*, PageCommandCount> m_pageActions{};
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
