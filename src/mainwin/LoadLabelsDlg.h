#pragma once

#include <QDialog>

class QListWidget;
class TLabelTemplateList;

// "Load Labels From Template": chooses a field-caption template; "&Delete" removes the
// selected one at once, with its file.
class TLoadLabelsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 100;

    explicit TLoadLabelsDlg(TLabelTemplateList& templates, QWidget* parent = nullptr);

    // The selected template's name; empty when the list is empty.
    QString selectedName() const;
    void selectRow(int row);
    void DeleteBtnClick();

private:
    void fill();

    TLabelTemplateList& m_templates;
    QListWidget* m_list = nullptr;
};
