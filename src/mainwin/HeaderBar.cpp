/*
 * Keeps the record list's column sections (caption, pixel width, field index and percentage share)
 * and draws them as a header widget. Through the widget the mouse resizes and reorders sections,
 * and a context menu inserts or removes fields and manages named templates. A section's left edge
 * is the sum of the widths before it, and every change to the widths or to the header width
 * recomputes each share. The widget emits `columnsChanged` after changes and saves or loads the
 * layout in the settings directory. That directory must be set before templates can be used.
 */
#include "HeaderBar.h"

#include "SettingsFile.h"
#include "SettingsStream.h"
#include "TextPrompt.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// Sections to the left of a resized one are never narrower than this after a resize.
constexpr int kMinimumWidth = 4;
constexpr int kDragMargin = 4;
// A press within 3 px of a section's right edge starts a resize instead of a drag.
constexpr int kResizeTolerance = 3;
// `insertField` makes room when the new section would get this many pixels or fewer: it takes half
// of the nearest earlier section that is at least `kGivingWidth` wide.
constexpr int kNoRoomWidth = 3;
constexpr int kGivingWidth = 20;
constexpr int kHeaderHelpTopic = 104;
const QString kDuplicateName = "Duplicate name - Template Not Saved!";
const QString kLoadError = "Error Loading Template.";

} // namespace

// Rounds width × 100 / headerWidth to the nearest integer, with ties going to the even neighbour.
// Width 150 of 400: 37 remainder 200 is a tie and 37 is odd, so the result is 38. Width 130 of
// 400: 32 remainder 200 stays 32. Width −5 of 400: floor gives −2 remainder 300, which rounds to
// −1. A header of 0 or less gives 0, and long long keeps width × 100 from overflowing.
int HeaderSections::share(int width, int headerWidth) {
    if (headerWidth <= 0)
        return 0;
    const long long scaled = static_cast<long long>(width) * 100;
    long long quotient = scaled / headerWidth;
    long long remainder = scaled % headerWidth;
    if (remainder < 0) { // division truncates toward zero; take the floor
        --quotient;
        remainder += headerWidth;
    }
    if (2 * remainder > headerWidth || (2 * remainder == headerWidth && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

void HeaderSections::setHeaderWidth(int width) {
    m_headerWidth = width;
    recompute();
}

void HeaderSections::recompute() {
    for (Section& section : m_sections)
        section.share = share(section.width, m_headerWidth);
}

bool HeaderSections::hasField(int fieldIndex) const {
    for (const Section& section : m_sections)
        if (section.fieldIndex == fieldIndex)
            return true;
    return false;
}

// `left(count())` is the sum of all widths, the right edge of the last section.
int HeaderSections::left(int index) const {
    int edge = 0;
    for (int i = 0; i < index; ++i)
        edge += m_sections.at(i).width;
    return edge;
}

int HeaderSections::sectionAt(int x) const {
    for (int i = 0; i < count(); ++i)
        if (x >= left(i) && x < right(i))
            return i;
    return -1;
}

// The first section whose right edge is within tolerance wins when edges lie close together.
int HeaderSections::boundaryAt(int x, int tolerance) const {
    for (int i = 0; i < count(); ++i)
        if (std::abs(right(i) - x) <= tolerance)
            return i;
    return -1;
}

// No drag starts with fewer than two sections, or within 4 px of any section's edge, not only the
// edges of the section under x.
int HeaderSections::dragSectionAt(int x) const {
    if (count() < 2)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (std::abs(left(i) - x) < kDragMargin || std::abs(right(i) - x) < kDragMargin)
            return -1;
    return sectionAt(x);
}

// The resized section's own width is taken as given; only the sections left of it are raised to
// `kMinimumWidth`.
void HeaderSections::resizeSection(int index, int width) {
    if (index < 0 || index >= count())
        return;
    m_sections[index].width = width;
    for (int i = 0; i < index; ++i)
        m_sections[i].width = std::max(m_sections[i].width, kMinimumWidth);
    recompute();
}

void HeaderSections::dropSection(int index, int x) {
    if (index < 0 || index >= count())
        return;
    // The target is the first section whose right edge reaches x, found in the order before the
    // move; a drop past every edge goes to the end.
    int target = count() - 1;
    for (int i = 0; i < count(); ++i) {
        if (right(i) >= x) {
            target = i;
            break;
        }
    }
    m_sections.move(index, target);
    recompute();
}

bool HeaderSections::insertField(int fieldIndex) {
    // Refused for a field index outside the captions, or when the last section already has a
    // negative width.
    if (fieldIndex < 0 || fieldIndex >= m_captions.size() ||
        (!m_sections.isEmpty() && m_sections.last().width < 0))
        return false;
    // The new section takes what the others leave of the header's width.
    const int room = m_headerWidth - left(count());
    m_sections.append({m_captions.at(fieldIndex), room, fieldIndex, 0});
    Section& added = m_sections.last();
    // Example: a header of 140 with sections of 50 and 100 gives room −10. The 100 section absorbs
    // it and becomes 90, then gives half (45) to the new section, so the widths are 50, 45 and 45.
    if (added.width <= kNoRoomWidth) {
        const int last = count() - 1;
        if (added.width < 0 && last > 0) {
            m_sections[last - 1].width += added.width;
            added.width = 0;
        }
        for (int i = last - 1; i >= 0; --i) {
            if (m_sections[i].width >= kGivingWidth) {
                const int half = m_sections[i].width / 2;
                m_sections[i].width -= half;
                added.width += half;
                break;
            }
        }
    }
    recompute();
    return true;
}

// Only the first section with that caption is removed; shares are recomputed even when nothing
// matched.
void HeaderSections::removeField(const QString& caption) {
    for (int i = 0; i < count(); ++i) {
        if (m_sections.at(i).caption == caption) {
            m_sections.removeAt(i);
            break;
        }
    }
    recompute();
}

// Sections with no field index keep the caption they were loaded with.
void HeaderSections::applyCaptions() {
    for (Section& section : m_sections)
        if (section.fieldIndex >= 0 && section.fieldIndex < m_captions.size())
            section.caption = m_captions.at(section.fieldIndex);
}

void HeaderSections::setDefault() {
    // `value()` gives an empty caption when fewer than two captions exist.
    m_sections = {{m_captions.value(0), 50}, {m_captions.value(1), 100}};
}

bool HeaderSections::saveTo(const QString& path) const {
    // Each item holds a caption and a width; field indices and shares are not written and are
    // rebuilt on load.
    StreamWriter writer;
    writer.BeginList();
    for (const Section& section : m_sections) {
        writer.writeItem([&section](StreamWriter& out) {
            out.writeString(section.caption);
            out.writeInteger(section.width);
        });
    }
    writer.EndList();
    return writeWholeFile(path, writer.bytes());
}

bool HeaderSections::loadFrom(const QString& path) {
    m_sections.clear();
    const bool whole = readStreamFile(path, [this](StreamReader& in) {
        in.readList([this](StreamReader& item) {
            Section section;
            section.caption = item.readString();
            section.width = item.readInteger();
            m_sections.append(section);
        });
    });
    // A partly read file replaces whatever sections were read with the defaults. An empty but
    // whole file also falls back to the defaults, yet still returns true.
    if (!whole || m_sections.isEmpty())
        setDefault();
    for (Section& section : m_sections) {
        section.fieldIndex = -1;
        // Captions are matched regardless of case and the first match wins; a section with no
        // match keeps −1, so `hasField` and `applyCaptions` ignore it.
        for (int i = 0; i < m_captions.size(); ++i) {
            if (m_captions.at(i).compare(section.caption, Qt::CaseInsensitive) == 0) {
                section.fieldIndex = i;
                break;
            }
        }
    }
    // Uses the header width set so far; `LoadHeader` then applies the widget's current width.
    recompute();
    return whole;
}

TVelkaHeader::TVelkaHeader(const QStringList& captions, QWidget* parent)
    : QWidget(parent), m_sections(captions) {
    setObjectName("VelkaHeader1");
    setToolTip(tr("Left Click - Change Order;  Right Click - Menu"));
    setMouseTracking(true);
    // The height is one line of the widget's font plus 8 px.
    setFixedHeight(fontMetrics().height() + 8);
    // The header shows the default sections until `LoadHeader` runs.
    m_sections.setDefault();
}

void TVelkaHeader::setSettingsDirectory(const QString& settingsDirectory) {
    m_settingsDirectory = settingsDirectory;
    // Until this call `m_templates` is null, and every template action returns early or offers no
    // template names.
    m_templates = std::make_unique<THeaderTemplateList>(settingsDirectory, m_sections);
    m_templates->LoadList(THeaderTemplateList::ListFileName);
}

void TVelkaHeader::LoadHeader() {
    m_sections.loadFrom(settingsFilePath(m_settingsDirectory, HeaderSections::FileName));
    // Set after loading, because `loadFrom` computed the shares with the width held before.
    m_sections.setHeaderWidth(width());
    update();
}

void TVelkaHeader::SaveHeader() const {
    // Without a settings directory nothing is written.
    if (!m_settingsDirectory.isEmpty())
        m_sections.saveTo(settingsFilePath(m_settingsDirectory, HeaderSections::FileName));
}

void TVelkaHeader::changed() {
    update();
    emit columnsChanged();
}

void TVelkaHeader::ApplyCaptions() {
    m_sections.applyCaptions();
    update();
}

void TVelkaHeader::InsertField(int fieldIndex) {
    if (m_sections.insertField(fieldIndex))
        changed();
}

void TVelkaHeader::RemoveField(const QString& caption) {
    // `columnsChanged` is emitted even when no section had that caption.
    m_sections.removeField(caption);
    changed();
}

void TVelkaHeader::SaveAsTemplate() {
    const auto name =
        lookup::textPrompt().ask(tr("Save Header As Template"), tr("Template Name:"), {});
    // A cancelled prompt or an empty name does nothing; the prompt is shown even while there is no
    // template list.
    if (!name || name->isEmpty() || !m_templates)
        return;
    // A name already in the list is refused with a message, and nothing is saved.
    if (m_templates->Find(*name) >= 0) {
        platform::error(kDuplicateName);
        return;
    }
    // The list file is rewritten only when the template was added.
    if (m_templates->AddTemplate(*name))
        m_templates->SaveList(THeaderTemplateList::ListFileName);
}

void TVelkaHeader::LoadFromTemplate(const QString& name) {
    if (!m_templates)
        return;
    // A template that cannot be read leaves the header as it was.
    const QList<HeaderSections::Section> before = m_sections.sections();
    // On failure the earlier sections are restored and an error is shown; the width and the change
    // signal are applied either way.
    if (!m_templates->LoadTemplate(name)) {
        m_sections.setSections(before);
        platform::error(kLoadError);
    }
    m_sections.setHeaderWidth(width());
    changed();
}

void TVelkaHeader::DeleteTemplate(const QString& name) {
    if (!m_templates)
        return;
    m_templates->DeleteTemplate(m_templates->Find(name));
    // The list file is rewritten after every delete.
    m_templates->SaveList(THeaderTemplateList::ListFileName);
}

QMenu* TVelkaHeader::headerMenu() {
    // The menu is rebuilt on each call so it shows the current sections and templates; the
    // previous one is deleted first.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName("HeaderMenu");
    const QStringList& captions = m_sections.captions();
    QMenu* insert = m_menu->addMenu(tr("&Insert New Field"));
    QMenu* remove = m_menu->addMenu(tr("&Remove Field"));
    for (int i = 0; i < captions.size(); ++i) {
        // Fields marked false in `m_listable` are left out of both submenus; an index missing from
        // it counts as listable.
        if (!m_listable.value(i, true))
            continue;
        if (m_sections.hasField(i))
            remove->addAction(captions.at(i), this,
                              [this, caption = captions.at(i)] { RemoveField(caption); });
        else
            insert->addAction(captions.at(i), this, [this, i] { InsertField(i); });
    }
    // With a single section the Remove submenu is disabled, so the menu cannot empty the header.
    remove->menuAction()->setEnabled(m_sections.count() > 1);
    m_menu->addSeparator();
    QMenu* load = m_menu->addMenu(tr("&Load From Template"));
    m_menu->addAction(tr("&Save As Template"), this, &TVelkaHeader::SaveAsTemplate);
    QMenu* erase = m_menu->addMenu(tr("&Delete Template"));
    for (int i = 0; m_templates && i < m_templates->Count(); ++i) {
        const QString name = m_templates->Item(i).name;
        load->addAction(name, this, [this, name] { LoadFromTemplate(name); });
        erase->addAction(name, this, [this, name] { DeleteTemplate(name); });
    }
    m_menu->addSeparator();
    m_menu->addAction(tr("&Help"), this, [] { platform::help().showTopic(kHeaderHelpTopic); });
    return m_menu;
}

void TVelkaHeader::PopupHeaderMenu(const QPoint& globalPosition) {
    headerMenu()->popup(globalPosition);
}

void TVelkaHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < m_sections.count(); ++i) {
        const HeaderSections::Section& section = m_sections.sections().at(i);
        QStyleOptionHeader option;
        option.initFrom(this);
        // A negative width is drawn as zero.
        option.rect = QRect(m_sections.left(i), 0, std::max(0, section.width), height());
        option.text = section.caption;
        option.section = i;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.state |= QStyle::State_Raised;
        if (i == m_dragging)
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
    // The space to the right of the last section is drawn as empty header area.
    const int end = m_sections.left(m_sections.count());
    if (end < width()) {
        QStyleOptionHeader rest;
        rest.initFrom(this);
        rest.rect = QRect(end, 0, width() - end, height());
        style()->drawControl(QStyle::CE_HeaderEmptyArea, &rest, &painter, this);
    }
}

void TVelkaHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Pixel widths stay as they are; only the shares change with the new header width.
    m_sections.setHeaderWidth(width());
    emit columnsChanged();
}

void TVelkaHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    // A boundary grab takes precedence; a drag is tried only when the press is not near a
    // boundary.
    m_resizing = m_sections.boundaryAt(x, kResizeTolerance);
    if (m_resizing < 0)
        m_dragging = m_sections.dragSectionAt(x);
    update();
}

void TVelkaHeader::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (m_resizing >= 0) {
        // The width runs from the section's left edge to the pointer; `columnsChanged` waits for
        // the release.
        m_sections.resizeSection(m_resizing, x - m_sections.left(m_resizing));
        update();
        return;
    }
    const bool onBoundary = m_dragging < 0 && m_sections.boundaryAt(x, kResizeTolerance) >= 0;
    // The split cursor appears when hovering near a boundary without dragging; a drag in progress
    // shows the move cursor.
    setCursor(onBoundary        ? Qt::SplitHCursor
              : m_dragging >= 0 ? Qt::DragMoveCursor
                                : Qt::ArrowCursor);
}

void TVelkaHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_resizing >= 0) {
        m_resizing = -1;
        changed();
        return;
    }
    if (m_dragging >= 0) {
        const int from = m_dragging;
        m_dragging = -1;
        setCursor(Qt::ArrowCursor);
        // A release outside the header cancels the move and only repaints, dropping the sunken
        // look.
        if (rect().contains(event->position().toPoint())) {
            m_sections.dropSection(from, event->position().toPoint().x());
            changed();
        } else {
            update();
        }
    }
}

void TVelkaHeader::contextMenuEvent(QContextMenuEvent* event) {
    // A right click anywhere on the header opens the menu.
    PopupHeaderMenu(event->globalPos());
}
