/*
 * Load dialog for label templates that works on its own copy of the list: names, deletions and
 * saves go to that copy, saving writes the whole copy to the settings file, and templates()
 * returns the result.
 */
#pragma once

#include "TemplateLoadDialog.h"
#include "_Lbls.h"

// "Load Label Template": the saved label definitions by name.
class TLblLoadDlg : public TemplateLoadDialog {
    Q_OBJECT
public:
    TLblLoadDlg(const TLabelList& templates, const QString& settingsDirectory,
                QWidget* parent = nullptr);

    const TLabelList& templates() const { return m_templates; }

protected:
    QStringList names() const override { return m_templates.names(); }
    void deleteAt(int index) override { m_templates.DeleteAt(index); }
    bool save() override { return m_templates.SaveLabels(m_settingsDirectory); }

private:
    TLabelList m_templates;
    QString m_settingsDirectory;
};
