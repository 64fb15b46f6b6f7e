/*
 * Keeps the template dialog's list of saved set-ups and the index chosen in it, and builds the
 * lines of the details window. m_chosen is -1 while the list is empty and otherwise the index of
 * an entry. deleteChosen and saveAs set it again after they change the list. templateDetails uses
 * a set-up's report type to decide how many page levels to describe. Questions and warnings go
 * through platform messages. Nothing in this code writes a file.
 */
#include "HtmlTemplates.h"

#include "HtmlWizardModel.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <algorithm>

namespace html {
namespace {

// Texts are translated in the "THtmlDlg" context.
QString tr(const char* text) {
    return QCoreApplication::translate("THtmlDlg", text);
}

// Five spaces of indent, then each item's text followed by one space. Items "Home" and "News" give
// "     Home News ", and an empty menu gives only the indent.
QString menuLine(const THtmlMenu& menu) {
    QString line = QStringLiteral("     ");
    for (const THtmlMenuItem& item : menu.items)
        line += item.text + ' ';
    return line;
}

// The title is always listed. Margins and menus appear only for a page embedded in a table, and a
// margin only when it is positive. A Both menu lists the horizontal menu and then the vertical
// one.
void addPageOptions(QStringList& lines, const TPageData& page) {
    const TPageBlock& block = page.page;
    lines << "   Title: " + block.title;
    if (!block.embedInTable)
        return;
    if (block.leftMargin > 0)
        lines << "   Left Page Margin: " + QString::number(block.leftMargin);
    if (block.topMargin > 0)
        lines << "   Top Page Margin: " + QString::number(block.topMargin);
    if (block.menu == TPageMenu::None) {
        lines << "   No Menu";
        return;
    }
    if (block.menu == TPageMenu::Horizontal || block.menu == TPageMenu::Both)
        lines << "   Horizontal Menu:" << menuLine(page.horizontalMenu);
    if (block.menu == TPageMenu::Vertical || block.menu == TPageMenu::Both)
        lines << "   Vertical Menu:" << menuLine(page.verticalMenu);
}

// Any format other than Tabular is shown as "Plain".
QString bodyLine(const TBodySettings& body) {
    return "   Body Format: " + QString(body.format == TBodyFormat::Tabular ? "Tabular" : "Plain");
}

} // namespace

HtmlTemplateModel::HtmlTemplateModel(THtmlList templates, Mode mode)
    : m_templates(std::move(templates)), m_mode(mode), m_chosen(m_templates.isEmpty() ? -1 : 0) {}

QStringList HtmlTemplateModel::names() const {
    QStringList names;
    for (const THtmlData& setup : m_templates)
        names << setup.name;
    return names;
}

// An index out of range is ignored and the previous choice stays.
void HtmlTemplateModel::choose(int index) {
    if (index >= 0 && index < m_templates.size())
        m_chosen = index;
}

const THtmlData* HtmlTemplateModel::chosenTemplate() const {
    return m_chosen >= 0 && m_chosen < m_templates.size() ? &m_templates[m_chosen] : nullptr;
}

// With no chosen template this answers false without asking. After a removal the first template is
// chosen, not a neighbour of the removed one.
bool HtmlTemplateModel::deleteChosen() {
    if (!chosenTemplate() ||
        !platform::confirm(tr("Are you sure you want to Delete selected Template?")))
        return false;
    m_templates.removeAt(m_chosen);
    m_chosen = m_templates.isEmpty() ? -1 : 0;
    return true;
}

bool HtmlTemplateModel::saveAs(const THtmlData& current, const QString& name,
                               const QStringList& description) {
    if (name.isEmpty()) {
        platform::warning(tr("You must enter Template Name!"));
        return false;
    }
    // Names are matched ignoring case. A replaced entry is erased here and the new one is
    // appended, so a replaced template moves to the end of the list.
    const auto existing = std::find_if(m_templates.cbegin(), m_templates.cend(), [&](auto& t) {
        return t.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (existing != m_templates.cend()) {
        if (!platform::confirm(tr("Template already exists! Do you want to Replace it?"),
                               platform::MessageKind::Warning))
            return false;
        m_templates.erase(existing);
    }
    THtmlData saved;
    // copySetup into a fresh THtmlData keeps that fresh value's generateImageFiles, not the one in
    // current.
    copySetup(saved, current);
    saved.name = name;
    saved.description = description;
    m_templates << saved;
    // The newly saved template becomes the chosen one.
    m_chosen = static_cast<int>(m_templates.size()) - 1;
    return true;
}

QStringList templateDetails(const THtmlData& setup) {
    QStringList lines;
    lines << "Report Name: " + setup.name;
    lines << "Report Directory: " + setup.reportDirectory;
    // The report type's underlying value plus one, kept within 1 to 3. A value of 1 gives
    // "2-Level", and any value from 2 upward gives 3.
    const int levels = std::clamp(static_cast<int>(setup.reportType) + 1, 1, 3);
    lines << "Report Type: " + QString::number(levels) + "-Level";
    // Grouping is "None" whenever groupBy1 is 0. groupBy2 is looked at only when groupBy1 is set.
    if (setup.groupBy1 == 0)
        lines << "Grouping: None";
    else
        lines << (setup.groupBy2 != 0 ? "Grouping: 2-Level" : "Grouping: 1-Level");
    lines << "Data Fields:";
    for (const TDataField& field : setup.fields)
        lines << "   " + field.caption;
    lines << "Main Page Options:";
    addPageOptions(lines, setup.mainPage);
    // The body format is listed once, after the options of the deepest page level.
    if (levels == 1)
        lines << bodyLine(setup.body);
    if (levels >= 2) {
        lines << "Level-2 Page Options:";
        addPageOptions(lines, setup.level2Page);
        if (levels == 2)
            lines << bodyLine(setup.body);
    }
    if (levels == 3) {
        lines << "Level-3 Page Options:";
        addPageOptions(lines, setup.level3Page);
        lines << bodyLine(setup.body);
    }
    return lines;
}

} // namespace html
