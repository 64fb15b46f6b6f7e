#pragma once

#include "_BtnEd.h"

// The last part of an attachment's path, whichever separator its system used.
QString attachmentFileName(const QString& path);

// The attachment field: the full path of a file that belongs to the record, shown by its file
// name alone. Typing is ignored; the path is set through the attachment dialog, which the
// button and "Set/Run" open, or emptied with "Clear".
class TMultiMediaEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    static constexpr int helpTopic = 36;

    explicit TMultiMediaEdit(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);

    // The attachment dialog; a locked editor can run its attachment but keeps its path.
    void openAttachmentDialog();

signals:
    // The window's single-line font and colour commands.
    void setFontRequested();
    void setColorRequested();

protected:
    void buttonClick() override { openAttachmentDialog(); }
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_path;
};
