#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordTableModel;
class TDbMultiImgControl;

// What the field editor keeps for the rest of the run: its last size (0 until it was first
// closed) and whether memos wrap their lines.
struct FieldEditorState {
    int width = 0;
    int height = 0;
    bool autoWrap = true;
};
FieldEditorState& fieldEditorState();

// "Edit Field": one value of the table view in an editor of its own: a memo in a multi-line
// editor, a picture in a picture editor, anything else in a single line. OK stores the value
// through the table's model, which refuses what does not fit; the window then stays open with
// the value as typed.
class TFieldDlg : public QDialog {
    Q_OBJECT
public:
    TFieldDlg(RecordTableModel& model, int row, int column, QWidget* parent = nullptr);
    ~TFieldDlg() override;

    // Only the editor for the field's kind exists; the others are null.
    QLineEdit* lineEditor() const { return m_line; }
    QPlainTextEdit* memoEditor() const { return m_memo; }
    QCheckBox* autoWrapBox() const { return m_autoWrap; }
    TDbMultiImgControl* pictureEditor() const { return m_picture; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Whether the value can be changed here: not in read-only mode, not for a record that
    // another user holds, not for a total.
    bool editable() const { return m_editable; }

    void accept() override;
    void done(int result) override;

private:
    void applyWrap(bool wrap);
    bool storeValue();

    RecordTableModel& m_model;
    int m_row;
    int m_column;
    bool m_editable = false;
    bool m_locked = false;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QCheckBox* m_autoWrap = nullptr;
    TDbMultiImgControl* m_picture = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
