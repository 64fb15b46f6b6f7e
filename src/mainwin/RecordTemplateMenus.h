#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QPushButton;
class QWidget;
class RecordOperations;

// The template button of the status line and the template menus: the button names the
// template New starts from (left click chooses it, right click opens the template menu),
// and every "Replace Record With Template" submenu lists "Blank" and the templates.
class RecordTemplateMenus : public QObject {
    Q_OBJECT
public:
    RecordTemplateMenus(RecordOperations& operations, QWidget* parent);

    QPushButton* templateButton() const { return m_button; }
    // The right click menu of the template button.
    QMenu* templateMenu() const { return m_templateMenu; }
    // Adds a replace submenu titled `title` to `menu`; it is kept up to date.
    QMenu* addReplaceMenu(QMenu* menu, const QString& title);
    // After a template change, and as the card menu opens.
    void rebuild();
    // Off in read-only mode and while the card's record is in use.
    void setReplaceEnabled(bool enabled);

    // The chooser of the left click, filled afresh.
    QMenu* createChooserMenu(QWidget* parent);
    void chooseNewRecordTemplate(const QString& name);

private:
    void fillReplaceMenu(QMenu* menu);
    void showChooser();

    RecordOperations& m_operations;
    QPushButton* m_button = nullptr;
    QMenu* m_templateMenu = nullptr;
    QList<QPointer<QMenu>> m_replaceMenus;
};
