#pragma once

#include "_htmlhlp.h"

#include <QString>
#include <QStringList>

// The saved set-ups as the template dialog edits them: choosing, deleting and saving under a
// name. Nothing reaches "htmls1.dat" until the dialog ends with OK; the dialog writes
// templates() then.
namespace html {

class HtmlTemplateModel {
public:
    enum class Mode { Load, Save };

    HtmlTemplateModel(THtmlList templates, Mode mode);

    Mode mode() const { return m_mode; }
    const THtmlList& templates() const { return m_templates; }
    QStringList names() const;

    // The chosen template, -1 for none; the first one is chosen at the start.
    int chosen() const { return m_chosen; }
    void choose(int index);
    const THtmlData* chosenTemplate() const;

    // After the question; the first template is chosen afterwards. False when nothing went.
    bool deleteChosen();

    // Save mode's OK: the current set-up as a template named `name`, appended at the end of
    // the list. A name in use (in any letter case) is replaced after the question. False, after
    // the message, when the dialog must stay open.
    bool saveAs(const THtmlData& current, const QString& name, const QStringList& description);

private:
    THtmlList m_templates;
    Mode m_mode;
    int m_chosen = -1;
};

// The lines of the "View Template Details" window.
QStringList templateDetails(const THtmlData& setup);

} // namespace html
