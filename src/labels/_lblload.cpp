/*
 * Builds the label template load dialog: passes its captions to TemplateLoadDialog, keeps its own
 * copy of the templates and the settings directory, then calls showList(0).
 */
#include "_lblload.h"

TLblLoadDlg::TLblLoadDlg(const TLabelList& templates, const QString& settingsDirectory,
                         QWidget* parent)
    : TemplateLoadDialog(
          {tr("Load Label Template"), tr("Label Templates:"), tr("Delete Selected Report Template"),
           tr("Load Selected Report Template"), tr("The label templates could not be saved.")},
          parent),
      m_templates(templates), m_settingsDirectory(settingsDirectory) {
    setObjectName("LblLoadDlg");
    showList(0);
}
