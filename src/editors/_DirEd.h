#pragma once

#include "_BtnEd.h"

// A directory: its button picks one, and on leaving the field it is checked to exist.
class TDirEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    explicit TDirEdit(QWidget* parent = nullptr);

    // On by default: leaving the field with a text that names no directory is refused.
    bool checkOnExit() const { return m_checkOnExit; }
    void setCheckOnExit(bool check) { m_checkOnExit = check; }

    // Whether the path names an existing directory, found whatever the letter case of its
    // names. The process's current directory is left alone.
    static bool isExistingDirectory(const QString& path);

    // Opens the directory picker at the field's directory (or the nearest one above it that
    // exists); the chosen directory becomes the text. False when the user cancelled.
    bool pickDirectory();

protected:
    void buttonClick() override { pickDirectory(); }
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refuseInvalidDirectory();

    bool m_checkOnExit = true;
};
