/*
 * Turns the caption menu's commands into edits of the shared caption list. Each command asks
 * through the text prompt or a template chooser, checks the answer and changes the list.
 * captionsChanged then fills missing captions from the defaults, calls the apply callback and
 * writes the captions to the settings directory. The template list is read at construction and
 * written again after each added template.
 */
#include "CaptionCommands.h"

#include "FieldSettingsFiles.h"
#include "LoadLabelsDlg.h"
#include "TextPrompt.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QObject>

namespace {

const QString kCouldNotSave = QStringLiteral("Could not Save Options to a File!");

// Every character up to the space, control characters included, counts as invisible; an empty text
// is blank too.
bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

QString captionRefusal(const QStringList& captions, const QString& text) {
    if (isBlank(text))
        return QObject::tr("Empty Labels are not Allowed!");
    // The text is compared with the whole list, the caption being renamed included, so renaming a
    // caption to itself in another letter case is refused.
    if (captions.contains(text, Qt::CaseInsensitive))
        return QObject::tr("Duplicate Labels are not Allowed!");
    return {};
}

CaptionCommands::CaptionCommands(QStringList& captions, QStringList defaults,
                                 QString settingsDirectory, std::function<void()> apply)
    : m_captions(captions), m_defaults(std::move(defaults)),
      m_settingsDirectory(std::move(settingsDirectory)), m_apply(std::move(apply)),
      m_templates(m_settingsDirectory, captions) {
    m_templates.LoadList(TLabelTemplateList::ListFileName);
    completeCaptions();
}

// Only appends: a list longer than the defaults keeps its extra entries, and a caption already
// present is never replaced.
void CaptionCommands::completeCaptions() {
    for (qsizetype i = m_captions.size(); i < m_defaults.size(); ++i)
        m_captions << m_defaults.at(i);
}

void CaptionCommands::captionsChanged() {
    completeCaptions();
    m_apply();
    // Order: missing captions are filled first, then shown, then written.
    SaveFieldCaptions(m_settingsDirectory, m_captions);
}

bool CaptionCommands::renameCaption(int index) {
    if (index < 0 || index >= m_captions.size())
        return false;
    const auto text = lookup::textPrompt().ask(QObject::tr("Change Label Text"),
                                               QObject::tr("Enter New Text:"), m_captions[index]);
    // A cancelled prompt leaves the caption untouched.
    if (!text)
        return false;
    if (const QString refusal = captionRefusal(m_captions, *text); !refusal.isEmpty()) {
        platform::error(refusal);
        return false;
    }
    m_captions[index] = *text;
    captionsChanged();
    return true;
}

bool CaptionCommands::saveTemplateList() {
    if (m_templates.SaveList(TLabelTemplateList::ListFileName))
        return true;
    platform::error(kCouldNotSave);
    return false;
}

bool CaptionCommands::saveAsTemplate() {
    const auto name = lookup::textPrompt().ask(QObject::tr("Save Labels As Template"),
                                               QObject::tr("Template Name:"), {});
    // An empty name counts as cancelled; unlike a caption, a name of spaces alone is not refused
    // here.
    if (!name || name->isEmpty())
        return false;
    // A negative index from Find means no template has this name.
    if (m_templates.Find(*name) >= 0) {
        platform::error(QObject::tr("Duplicate name - Template Not Saved!"));
        return false;
    }
    if (!m_templates.AddTemplate(*name)) {
        platform::error(kCouldNotSave);
        return false;
    }
    // The list is written at once, so that a template outlives a program that does not end
    // normally.
    return saveTemplateList();
}

bool CaptionCommands::loadFromTemplate(const TemplateChooser& choose) {
    const auto dialog = [this](TLabelTemplateList& templates) -> std::optional<QString> {
        TLoadLabelsDlg chooser(templates, QApplication::activeWindow());
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.selectedName();
    };
    // A chooser passed by the caller replaces the dialog; with none, the dialog opens over the
    // active window.
    const auto name = choose ? choose(m_templates) : dialog(m_templates);
    if (!name || name->isEmpty())
        return false;
    if (!m_templates.LoadTemplate(*name)) {
        // The template list read labels.dat back; the labels show those captions again.
        platform::error(QObject::tr("Error Loading Template."));
        // The captions are filled and shown but not saved, so the labels.dat just read back is not
        // written again.
        completeCaptions();
        m_apply();
        return false;
    }
    captionsChanged();
    return true;
}
