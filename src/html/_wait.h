#pragma once

#include <QWidget>

// The window that stands in for the hidden wizard while the report is written.
class TWaitDlg : public QWidget {
    Q_OBJECT
public:
    explicit TWaitDlg(QWidget* parent = nullptr);

    // Shows the window with the wait cursor and lets it paint before the work starts.
    void showNow();
    // Hides it and gives the cursor back.
    void finish();

private:
    bool m_waitCursor = false;
};
