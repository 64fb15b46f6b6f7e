#pragma once

#include "PageView.h"
#include "PrintOutput.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;

namespace reportengine {

// Pages on the screen before they go to paper: zoom in and out, page width, whole page, a
// zoom box, page navigation with a page box, Print, "Save as PDF..." and Done.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // `pages` and `chooser` must outlive the window.
    PreviewWindow(const QString& title, const PageList& pages, RulerUnit unit,
                  OutputChooser& chooser, QWidget* parent = nullptr);

    PageView* view() const { return m_view; }
    QLineEdit* zoomBox() const { return m_zoomBox; }
    QLineEdit* pageBox() const { return m_pageBox; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QAction* action(const QString& objectName) const;

    void zoomIn();
    void zoomOut();
    void previousPage() { m_view->setPageIndex(m_view->pageIndex() - 1); }
    void nextPage() { m_view->setPageIndex(m_view->pageIndex() + 1); }
    void print();
    void saveAsPdf();

private:
    QAction* addCommand(const QString& objectName, const QString& text, const QString& hint,
                        const QKeySequence& keys);
    void applyZoomBox();
    void applyPageBox();
    void showZoom(double percent);
    void showPage(int index);

    const PageList& m_pages;
    OutputChooser& m_chooser;
    PageView* m_view;
    QToolBar* m_toolBar;
    QLineEdit* m_zoomBox = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace reportengine
