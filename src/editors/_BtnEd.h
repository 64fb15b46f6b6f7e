#pragma once

#include <QLineEdit>

class QToolButton;

// A one-line editor with a push button at its right edge; the currency, date, phone, e-mail,
// directory, web-address and attachment editors are built on it, each with its own button
// action.
class TMyBtnEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 20;

    explicit TMyBtnEdit(QWidget* parent = nullptr);

    bool buttonVisible() const { return m_buttonVisible; }
    void setButtonVisible(bool visible);
    QString buttonHint() const;
    void setButtonHint(const QString& hint);
    QToolButton* button() const { return m_button; }

    // On entering: select the whole text, or else put the caret at the start.
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }

    // A locked editor refuses typing, cut, paste, clear and undo (copy still works) and opens
    // no context menu of its own, but its button still works.
    void setLocked(bool locked);
    // Disabled or locked: button actions must not change the text then.
    bool isLocked() const { return !isEnabled() || m_locked; }

protected:
    virtual void buttonClick() {}
    // Focus that goes to a menu, the menu bar or another window comes back without the field
    // having been left or entered.
    static bool entersOrLeaves(Qt::FocusReason reason) {
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
               reason != Qt::MenuBarFocusReason;
    }
    // For editors whose button must keep working in a read-only card: disabling the editor
    // locks it instead. setLocked(false) unlocks it again.
    void setLockInsteadOfDisable(bool lock) { m_lockInsteadOfDisable = lock; }

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeButton();

    QToolButton* m_button;
    bool m_buttonVisible = true;
    bool m_autoSelect = true;
    bool m_locked = false;
    bool m_lockInsteadOfDisable = false;
};

// The button edit for general use: the button raises btnClick().
class TClickEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    explicit TClickEdit(QWidget* parent = nullptr);

signals:
    void btnClick();

protected:
    void buttonClick() override { emit btnClick(); }
};
