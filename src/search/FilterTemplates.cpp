/*
 * Wraps the template list's load, add and delete operations and reports failures through the
 * program's messages. A load first copies the filter's conditions and puts them back when
 * LoadTemplate fails. A save asks for a name through the text prompt and refuses an empty or
 * duplicate name. The list file is written after each successful add or delete.
 */
#include "FilterTemplates.h"

#include "TextPrompt.h"
#include "_Filter.h"
#include "_Templ.h"
#include "platform/Messages.h"

namespace {

// The template list is written at once, so that a template outlives a run that does not end
// normally.
void saveList(const TFilterTemplateList& templates) {
    if (!templates.SaveList(TFilterTemplateList::ListFileName))
        platform::error(QObject::tr("Error Saving Filter to a file."));
}

} // namespace

bool loadFilterTemplate(TFilterTemplateList& templates, TFilterList& filter, const QString& name) {
    // The copy is taken before LoadTemplate runs, so a failed load can restore exactly these
    // conditions.
    const QList<TFilter> before = filter.conditions();
    if (templates.LoadTemplate(name))
        return true;
    filter.setConditions(before);
    platform::error(QObject::tr("Error Loading Template."));
    return false;
}

bool saveFilterTemplate(TFilterTemplateList& templates) {
    const auto name = lookup::textPrompt().ask(QObject::tr("Save Filter As Template"),
                                               QObject::tr("Template Name:"), {});
    if (!name || name->isEmpty())
        return false;
    // Find answers a negative index when no template has this name.
    if (templates.Find(*name) >= 0) {
        platform::error(QObject::tr("Duplicate name - Template Not Saved!"));
        return false;
    }
    if (!templates.AddTemplate(*name)) {
        platform::error(QObject::tr("Error Saving Filter to a file."));
        return false;
    }
    saveList(templates);
    return true;
}

void deleteFilterTemplate(TFilterTemplateList& templates, int index) {
    // An index outside the list does nothing, and the list file is not rewritten.
    if (index < 0 || index >= templates.Count())
        return;
    templates.DeleteTemplate(index);
    saveList(templates);
}
