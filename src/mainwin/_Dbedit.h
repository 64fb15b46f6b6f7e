#pragma once

#include "RecordTableModel.h"

#include <QDialog>
#include <QTableView>
#include <array>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class TFieldDlg;

namespace store {
class RecordStore;
}

// The grid of the table view. Editors open on typing or F2; a double click asks for the field
// editor instead.
class TDbGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDbGrid(QWidget* parent = nullptr);

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Stores what the open cell editor holds; false when the value was refused (the editor
    // then opens again with it).
    bool commitEditor();
    void cancelEditor();
    // The cell delegate tells that the value it was to store was refused: the cell's editor
    // opens again once the refused one is closed.
    void noteRefusal(const QModelIndex& index) {
        m_refused = true;
        m_retype = index;
    }

signals:
    void fieldEditorRequested(const QModelIndex& index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool m_refused = false;
    QPersistentModelIndex m_retype;
};

// "Table Viewer": the records of the browse set as a grid over the record table, with a
// navigator. It works on the browse cursor while the main window is hidden and its card cursor
// closed; closing it reopens the browse cursor for the window.
class TDbEditDlg : public QDialog {
    Q_OBJECT
public:
    enum NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kNavigatorButtons = 10;
    static constexpr int kHelpTopic = 234;

    TDbEditDlg(store::RecordStore& store, QList<TableField> fields, bool readOnly,
               QWidget* parent = nullptr);
    ~TDbEditDlg() override;

    TDbGrid* grid() const { return m_grid; }
    // Null when the browse cursor could not be opened.
    RecordTableModel* model() const { return m_model; }
    QAbstractButton* navigatorButton(NavigatorButton button) const {
        return m_navigator.at(button);
    }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusLabel() const { return m_status; }

    // How the field editor is run: modally, unless a test answers it.
    using FieldEditorRunner = std::function<void(TFieldDlg&)>;
    void setFieldEditorRunner(FieldEditorRunner runner) { m_runFieldEditor = std::move(runner); }
    void DBGrid1DblClick(const QModelIndex& index);

    void navigate(NavigatorButton button);
    void done(int result) override;

private:
    QWidget* createNavigator(bool readOnly);
    void sizeColumns();
    void currentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void showRow(int row);
    void updateState();
    bool leaveEditing();

    store::RecordStore& m_store;
    TDbGrid* m_grid;
    RecordTableModel* m_model = nullptr;
    std::array<QAbstractButton*, kNavigatorButtons> m_navigator{};
    QPushButton* m_close;
    QLabel* m_status;
    FieldEditorRunner m_runFieldEditor;
};
