#pragma once

#include "_Templ.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QMenu;

// The sections of the record list's header: which fields the rows show, in which order and
// how wide. Each section's share of the header's width is what its row column gets.
// Saved as a list of captions and widths ("header.dat" and the header templates).
class HeaderSections : public TemplateContent {
public:
    struct Section {
        QString caption;
        int width = 0;
        int fieldIndex = -1; // in the caption list; -1 when no field has the caption
        int share = 0;       // percent of the header's width
    };
    static constexpr const char* FileName = "header.dat";

    // `captions` is the program's field-caption list; it is read whenever sections are matched.
    explicit HeaderSections(const QStringList& captions) : m_captions(captions) {}

    const QList<Section>& sections() const { return m_sections; }
    void setSections(const QList<Section>& sections) {
        m_sections = sections;
        recompute();
    }
    const QStringList& captions() const { return m_captions; }
    int count() const { return static_cast<int>(m_sections.size()); }
    int headerWidth() const { return m_headerWidth; }
    void setHeaderWidth(int width);
    bool hasField(int fieldIndex) const;
    // The section's left edge, the sections before it laid side by side from 0.
    int left(int index) const;
    int right(int index) const { return left(index) + m_sections.at(index).width; }
    // The section under x, or -1.
    int sectionAt(int x) const;
    // The section whose right edge is within `tolerance` pixels of x, or -1.
    int boundaryAt(int x, int tolerance) const;
    // The section a press at x starts dragging, or -1: dragging needs two sections and a
    // press well inside one.
    int dragSectionAt(int x) const;

    // Width and order changes by the mouse.
    void resizeSection(int index, int width);
    void dropSection(int index, int x);
    // The header menu's changes.
    bool insertField(int fieldIndex);
    void removeField(const QString& caption);
    // Each section takes the current caption of its field.
    void applyCaptions();
    // Two sections: the first two fields.
    void setDefault();

    bool saveTo(const QString& path) const override;
    // A file that cannot be read whole gives the default header and false.
    bool loadFrom(const QString& path) override;
    void clear() override { m_sections.clear(); }

    // Percent of `headerWidth`, halves to the even neighbour; 0 without a width.
    static int share(int width, int headerWidth);

private:
    void recompute();

    const QStringList& m_captions;
    QList<Section> m_sections;
    int m_headerWidth = 0;
};

// The header bar over the record list: its sections are the list's columns. Sections are
// resized at their right edge, dragged to another place, and changed by the header menu.
class TVelkaHeader : public QWidget {
    Q_OBJECT
public:
    TVelkaHeader(const QStringList& captions, QWidget* parent = nullptr);

    HeaderSections& sections() { return m_sections; }
    const HeaderSections& sections() const { return m_sections; }
    // Which fields the menu offers: memo and picture fields are never columns.
    void setListableFields(const QList<bool>& listable) { m_listable = listable; }
    // Templates live in `settingsDirectory`; the header itself in its "header.dat".
    void setSettingsDirectory(const QString& settingsDirectory);
    void LoadHeader();
    void SaveHeader() const;

    // The header menu, built for the current sections and templates.
    QMenu* headerMenu();
    void PopupHeaderMenu(const QPoint& globalPosition);

    // Each section takes its field's current caption (after the captions changed).
    void ApplyCaptions();
    void InsertField(int fieldIndex);
    void RemoveField(const QString& caption);
    void SaveAsTemplate();
    void LoadFromTemplate(const QString& name);
    void DeleteTemplate(const QString& name);

signals:
    // Sections were resized, moved, added or removed: the rows need new columns.
    void columnsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void changed();

    HeaderSections m_sections;
    QList<bool> m_listable;
    QString m_settingsDirectory;
    std::unique_ptr<THeaderTemplateList> m_templates;
    QMenu* m_menu = nullptr;
    int m_resizing = -1;
    int m_dragging = -1;
};
