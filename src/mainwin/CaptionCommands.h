#pragma once

#include "_Templ.h"

#include <QStringList>
#include <functional>
#include <optional>

// The message that refuses `text` as a new field caption, or an empty text when the caption
// may be taken: it must hold a visible character and differ, in any letter case, from every
// caption, its own field's included.
QString captionRefusal(const QStringList& captions, const QString& text);

// The caption menu's commands over the program's field caption list: renaming a caption and
// keeping the captions as named templates. Every change is applied and written to labels.dat.
class CaptionCommands {
public:
    // Answers the name of the template the user chose, or nothing.
    using TemplateChooser = std::function<std::optional<QString>(TLabelTemplateList&)>;

    // `defaults` are the product's captions; `apply` shows the caption list wherever fields
    // are named.
    CaptionCommands(QStringList& captions, QStringList defaults, QString settingsDirectory,
                    std::function<void()> apply);

    // "&Text...": asks for field `index`'s new caption.
    bool renameCaption(int index);
    // "&Save As Template...".
    bool saveAsTemplate();
    // "&Load From Template...": the chooser by default is the template dialog.
    bool loadFromTemplate(const TemplateChooser& choose = {});

    TLabelTemplateList& templates() { return m_templates; }
    // Fields the list has no caption for take the product's: a labels.dat or a template
    // from a layout with fewer fields must not leave fields nameless.
    void completeCaptions();

private:
    void captionsChanged();
    bool saveTemplateList();

    QStringList& m_captions;
    const QStringList m_defaults;
    const QString m_settingsDirectory;
    std::function<void()> m_apply;
    TLabelTemplateList m_templates;
};
