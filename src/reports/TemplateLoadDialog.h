#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

// Saved templates by name, to load one: Delete removes the selected one after a question; OK
// writes the list (so deletions count only with OK) and answers the selection; Cancel forgets
// the deletions. Each kind of template supplies its list.
class TemplateLoadDialog : public QDialog {
    Q_OBJECT
public:
    QListWidget* list() const { return m_list; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* okButton() const { return m_ok; }
    // After OK: the chosen template, or -1 when none is left.
    int chosenIndex() const { return m_chosen; }

    void accept() override;

protected:
    struct Texts {
        QString title;
        QString heading;
        QString deleteHint;
        QString okHint;
        QString saveFailed;
    };
    TemplateLoadDialog(const Texts& texts, QWidget* parent);

    // Shows the names with `selected` chosen; the kind calls it once its list is there.
    void showList(int selected);
    virtual QStringList names() const = 0;
    virtual void deleteAt(int index) = 0;
    virtual bool save() = 0;

private:
    void deleteSelected();

    QString m_saveFailed;
    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_ok;
    int m_chosen = -1;
};
