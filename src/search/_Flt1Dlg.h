#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TFilterTemplateList;

// "Load Filter Template": the filter templates by name, the first one selected. "&Delete"
// removes the selected template and its file at once, after asking.
class TFilterLoadDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 100;

    explicit TFilterLoadDlg(TFilterTemplateList& templates, QWidget* parent = nullptr);

    // The selected template's name; empty when there is none.
    QString selectedName() const;
    QListWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    void DeleteBtnClick();

private:
    void fill();

    TFilterTemplateList& m_templates;
    QListWidget* m_list;
    QPushButton* m_ok;
};
