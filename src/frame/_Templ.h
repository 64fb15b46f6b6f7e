#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A named-template list: a list file ("*.tml") of templates, each a name as the user typed it
// and the name of the file in the settings directory that holds the template's content. The
// kinds decide the content's file extension and how it is saved and loaded.
class TTemplateList {
public:
    struct Template {
        QString name;
        QString fileName;
    };

    explicit TTemplateList(QString settingsDirectory)
        : m_settingsDirectory(std::move(settingsDirectory)) {}
    virtual ~TTemplateList() = default;
    TTemplateList(const TTemplateList&) = delete;
    TTemplateList& operator=(const TTemplateList&) = delete;

    // Replaces the templates with those of the list file `fileName` in the settings directory.
    // A missing file gives an empty list; a damaged one keeps the templates before the damage.
    // True when the whole file was read.
    bool LoadList(const QString& fileName);
    bool SaveList(const QString& fileName) const;

    int Count() const { return static_cast<int>(m_templates.size()); }
    const Template& Item(int index) const { return m_templates.at(index); }
    // The index of the template named exactly `name`, or -1.
    int Find(const QString& name) const;

    // Saves the current content under a new template; false for a name already in use, when
    // no content file name is free, or when the content cannot be saved.
    bool AddTemplate(const QString& name);
    bool LoadTemplate(const QString& name);
    // Removes the template and deletes its content file.
    void DeleteTemplate(int index);

    const QString& settingsDirectory() const { return m_settingsDirectory; }

protected:
    virtual QString ContentExtension() const = 0;
    virtual bool SaveContent(const QString& path) = 0;
    virtual bool LoadContent(const QString& path) = 0;

private:
    QString freeContentFileName() const;
    QString contentPath(const QString& fileName) const;

    QString m_settingsDirectory;
    QList<Template> m_templates;
};

// The field-caption templates: the content is the caption list in the text format of
// labels.dat.
class TLabelTemplateList : public TTemplateList {
public:
    static constexpr const char* ListFileName = "labels.tml";

    // `captions` is the program's field-caption list, which templates save and replace.
    TLabelTemplateList(QString settingsDirectory, QStringList& captions)
        : TTemplateList(std::move(settingsDirectory)), m_captions(captions) {}

protected:
    QString ContentExtension() const override { return ".lab"; }
    bool SaveContent(const QString& path) override;
    // When the template cannot be read, the captions of labels.dat come back.
    bool LoadContent(const QString& path) override;

private:
    QStringList& m_captions;
};

// What a filter or header template saves and loads: the owner's content in its own file format.
class TemplateContent {
public:
    virtual ~TemplateContent() = default;
    virtual bool saveTo(const QString& path) const = 0;
    virtual bool loadFrom(const QString& path) = 0;
    virtual void clear() = 0;
};

// Filter and header templates: the content is cleared before a template is loaded into it.
class TContentTemplateList : public TTemplateList {
public:
    TContentTemplateList(QString settingsDirectory, TemplateContent& content)
        : TTemplateList(std::move(settingsDirectory)), m_content(content) {}

protected:
    bool SaveContent(const QString& path) override { return m_content.saveTo(path); }
    bool LoadContent(const QString& path) override;

private:
    TemplateContent& m_content;
};

class TFilterTemplateList : public TContentTemplateList {
public:
    static constexpr const char* ListFileName = "filters.tml";
    using TContentTemplateList::TContentTemplateList;

protected:
    QString ContentExtension() const override { return ".flt"; }
};

class THeaderTemplateList : public TContentTemplateList {
public:
    static constexpr const char* ListFileName = "headers.tml";
    using TContentTemplateList::TContentTemplateList;

protected:
    QString ContentExtension() const override { return ".hdr"; }
};
