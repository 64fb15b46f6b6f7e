#pragma once

#include <QString>

class TFilterList;
class TFilterTemplateList;

// What the filter dialog and the sort bar's filter menu do with filter templates; each says
// what went wrong through the program's messages.

// Replaces the filter with the template's conditions. A template that cannot be read leaves
// the filter as it was: "Error Loading Template.".
bool loadFilterTemplate(TFilterTemplateList& templates, TFilterList& filter, const QString& name);
// Asks for a name and keeps the filter under it; false when nothing was saved.
bool saveFilterTemplate(TFilterTemplateList& templates);
// Removes template `index` and its file.
void deleteFilterTemplate(TFilterTemplateList& templates, int index);
