/*
 * Turns sort and filter choices into store::SortColumns changes and shows them as a three-part bar
 * of primary, secondary and filter buttons. SortChoices holds the sortable fields and applies one
 * choice to an order, returning whether anything changed. Column values below kFirstUserColumn
 * stand for entry order or no secondary field. When both sort columns are text fields, the
 * secondary direction follows the primary one. TSortButton rebuilds each right-click menu as it
 * opens; its sort actions copy the shown order, let SortChoices change the copy, and emit
 * sortOrderChosen only on a change, and the bar shows the new order only after setSortOrder is
 * called.
 */
#include "SortBar.h"

#include "TemplateLayout.h"
#include "platform/Shell.h"

#include <QActionGroup>
#include <QMenu>
#include <QStyle>

namespace {

constexpr int kSortHelpTopic = 103;
using store::kFirstUserColumn;

bool isField(int column) {
    return column >= kFirstUserColumn;
}

} // namespace

// A column that is not in the field list, such as entry order 0, counts as not text.
bool SortChoices::isString(int column) const {
    for (const SortField& field : m_fields)
        if (field.column == column)
            return field.text;
    return false;
}

QString SortChoices::captionOf(int column) const {
    for (const SortField& field : m_fields)
        if (field.column == column)
            return field.name;
    return {};
}

// The captions come from the field list, so a field column that is missing from it gets an empty
// label.
QString SortChoices::primaryLabel(const store::SortColumns& order) const {
    return isField(order.primaryColumn) ? captionOf(order.primaryColumn) : "Entry Order";
}

QString SortChoices::secondaryLabel(const store::SortColumns& order) const {
    return isField(order.secondaryColumn) ? captionOf(order.secondaryColumn) : "NONE";
}

// Only two text fields are tied together; any other pair keeps its own secondary direction.
void SortChoices::alignDirections(store::SortColumns& order) const {
    if (isString(order.primaryColumn) && isString(order.secondaryColumn))
        order.secondaryDescending = order.primaryDescending;
}

bool SortChoices::choosePrimary(store::SortColumns& order, int column) const {
    // Entry order drops the secondary field as well; when the primary is already entry order,
    // nothing changes.
    if (!isField(column)) {
        if (!isField(order.primaryColumn))
            return false;
        order.primaryColumn = 0;
        order.secondaryColumn = 0;
        return true;
    }
    if (column == order.primaryColumn)
        return false;
    order.primaryColumn = static_cast<std::uint8_t>(column);
    // One column cannot be both keys: with primary 5 and secondary 7, choosing 7 gives primary 7
    // and no secondary.
    if (order.secondaryColumn == column)
        order.secondaryColumn = 0;
    alignDirections(order);
    return true;
}

bool SortChoices::chooseSecondary(store::SortColumns& order, int column) const {
    // Every non-field value counts as 0, so "NONE" is refused as no change whenever no secondary
    // field is set.
    const int chosen = isField(column) ? column : 0;
    const int current = isField(order.secondaryColumn) ? order.secondaryColumn : 0;
    if (chosen == current)
        return false;
    order.secondaryColumn = static_cast<std::uint8_t>(chosen);
    alignDirections(order);
    return true;
}

bool SortChoices::choosePrimaryDirection(store::SortColumns& order, bool descending) const {
    if ((order.primaryDescending != 0) == descending)
        return false;
    order.primaryDescending = descending ? 1 : 0;
    // Aligning after the change makes a text secondary follow the new primary direction.
    alignDirections(order);
    return true;
}

bool SortChoices::chooseSecondaryDirection(store::SortColumns& order, bool descending) const {
    // Refused when no secondary field is set. There is no alignment here; for two text fields,
    // secondaryMenu leaves only the current direction enabled.
    if (!isField(order.secondaryColumn) || (order.secondaryDescending != 0) == descending)
        return false;
    order.secondaryDescending = descending ? 1 : 0;
    return true;
}

SortChoices::SecondaryMenu SortChoices::secondaryMenu(const store::SortColumns& order) const {
    SecondaryMenu menu;
    menu.directionEnabled = isField(order.secondaryColumn);
    // Without a primary field, the whole secondary menu is off.
    if (!isField(order.primaryColumn)) {
        menu.fieldEnabled = false;
        menu.directionEnabled = false;
    }
    if (isString(order.primaryColumn) && isString(order.secondaryColumn)) {
        // Two text fields follow the primary direction: only the current one stays.
        menu.ascendingEnabled = order.secondaryDescending == 0;
        menu.descendingEnabled = order.secondaryDescending != 0;
    }
    return menu;
}

TNoFocusBitBtn::TNoFocusBitBtn(QWidget* parent) : QPushButton(parent) {
    // NoFocus keeps keyboard focus where it was when the button is clicked, and the custom policy
    // lets a right click open the bar's own menus.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

TSortButton::TSortButton(QWidget* parent) : QWidget(parent) {
    setObjectName("SortButton1");
    m_primary = new TNoFocusBitBtn(this);
    m_primary->setObjectName("SortPrimary");
    m_primary->setToolTip(
        tr("[Primary Sort Field]: Left Click - Sort Options; Right Click - Menu"));
    m_secondary = new TNoFocusBitBtn(this);
    m_secondary->setObjectName("SortSecondary");
    m_secondary->setToolTip(
        tr("[Secondary Sort Field]: Left Click - Sort Options; Right Click - Menu"));
    m_filter = new TNoFocusBitBtn(this);
    m_filter->setObjectName("B_Filter");
    m_filter->setToolTip(tr("Left Click - Set Filter;  Right Click - Menu"));
    m_filter->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(m_primary, &QPushButton::clicked, this, &TSortButton::sortDialogRequested);
    connect(m_secondary, &QPushButton::clicked, this, &TSortButton::sortDialogRequested);
    connect(m_filter, &QPushButton::clicked, this, &TSortButton::filterDialogRequested);
    connect(m_primary, &QWidget::customContextMenuRequested, this, [this] { PopupPrimaryMenu(); });
    connect(m_secondary, &QWidget::customContextMenuRequested, this,
            [this] { PopupSecondaryMenu(); });
    connect(m_filter, &QWidget::customContextMenuRequested, this, [this] { PopupFilterMenu(); });
    setFixedHeight(m_primary->sizeHint().height());
    // Sets labels and arrows from a default order before any choices arrive.
    setSortOrder({});
    setFilterState(0);
}

void TSortButton::setChoices(const SortChoices& choices) {
    m_choices = choices;
    // Reapplies the shown order, so the labels pick up the new captions.
    setSortOrder(m_order);
}

void TSortButton::setSortOrder(const store::SortColumns& order) {
    m_order = order;
    const auto arrow = [this](bool descending) {
        return style()->standardIcon(descending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
    };
    m_primary->setText(m_choices.primaryLabel(order));
    m_primary->setIcon(arrow(order.primaryDescending != 0));
    m_secondary->setText(m_choices.secondaryLabel(order));
    m_secondary->setIcon(arrow(order.secondaryDescending != 0));
}

void TSortButton::setFilterState(int state) {
    static const char* const texts[] = {"All Records", "Normal Filter", "Reversed Filter"};
    // Clamping keeps the index inside texts; state 5 shows as "Reversed Filter".
    m_filterState = std::clamp(state, 0, 2);
    m_filter->setText(tr(texts[m_filterState]));
}

QString TSortButton::primaryText() const {
    return m_primary->text();
}

QString TSortButton::secondaryText() const {
    return m_secondary->text();
}

QString TSortButton::filterText() const {
    return m_filter->text();
}

void TSortButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Width 100 gives thirds of 33: the primary button spans 0–33 and the secondary 33–66, and the
    // filter button takes the remaining 34 from 66.
    const int third = width() / 3;
    m_primary->setGeometry(0, 0, third, height());
    m_secondary->setGeometry(third, 0, third, height());
    m_filter->setGeometry(2 * third, 0, width() - 2 * third, height());
}

QMenu* TSortButton::freshMenu(const char* name) {
    // Only one popup exists at a time; deleting the previous menu also closes it if it is still
    // open.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(name);
    return m_menu;
}

void TSortButton::choose(bool (SortChoices::*choice)(store::SortColumns&, int) const, int column) {
    store::SortColumns order = m_order;
    // The shown order itself is not changed; only the emitted copy carries the choice.
    if ((m_choices.*choice)(order, column))
        emit sortOrderChosen(order);
}

void TSortButton::chooseDirection(bool (SortChoices::*choice)(store::SortColumns&, bool) const,
                                  bool descending) {
    store::SortColumns order = m_order;
    if ((m_choices.*choice)(order, descending))
        emit sortOrderChosen(order);
}

void TSortButton::addDirectionMenu(QMenu* menu, const QString& title, bool descending,
                                   bool (SortChoices::*choice)(store::SortColumns&, bool) const) {
    QMenu* directions = menu->addMenu(title);
    directions->setObjectName("Direction");
    // The action group makes the two directions exclusive, and the checked one is the current
    // direction.
    auto* group = new QActionGroup(directions);
    for (const bool down : {false, true}) {
        QAction* item =
            directions->addAction(down ? tr("Descending") : tr("Ascending"), this,
                                  [this, choice, down] { chooseDirection(choice, down); });
        item->setCheckable(true);
        item->setChecked(down == descending);
        group->addAction(item);
    }
}

QMenu* TSortButton::primaryMenu() {
    QMenu* menu = freshMenu("PrimaryMenu");
    QMenu* fields = menu->addMenu(tr("&Primary Sort Field"));
    QAction* entry = fields->addAction(tr("Entry Order"), this,
                                       [this] { choose(&SortChoices::choosePrimary, 0); });
    entry->setCheckable(true);
    // Entry order is checked when the primary column is not a field.
    entry->setChecked(!isField(m_order.primaryColumn));
    for (const SortField& field : m_choices.fields()) {
        QAction* item = fields->addAction(field.name, this, [this, column = field.column] {
            choose(&SortChoices::choosePrimary, column);
        });
        item->setCheckable(true);
        item->setChecked(field.column == m_order.primaryColumn);
        // Fields that are not listed stay visible but cannot be picked.
        item->setEnabled(field.listed);
    }
    addDirectionMenu(menu, tr("&Sort Direction"), m_order.primaryDescending != 0,
                     &SortChoices::choosePrimaryDirection);
    menu->addSeparator();
    menu->addAction(tr("&Help"), this, [] { platform::help().showTopic(kSortHelpTopic); });
    return menu;
}

QMenu* TSortButton::secondaryMenu() {
    QMenu* menu = freshMenu("SecondaryMenu");
    const SortChoices::SecondaryMenu state = m_choices.secondaryMenu(m_order);
    QMenu* fields = menu->addMenu(tr("&Secondary Sort Field"));
    fields->menuAction()->setEnabled(state.fieldEnabled);
    QAction* none =
        fields->addAction(tr("NONE"), this, [this] { choose(&SortChoices::chooseSecondary, 0); });
    none->setCheckable(true);
    none->setChecked(!isField(m_order.secondaryColumn));
    for (const SortField& field : m_choices.fields()) {
        QAction* item = fields->addAction(field.name, this, [this, column = field.column] {
            choose(&SortChoices::chooseSecondary, column);
        });
        item->setCheckable(true);
        item->setChecked(field.column == m_order.secondaryColumn);
        // The primary column is disabled here, because chooseSecondary itself does not refuse it.
        item->setEnabled(field.listed && field.column != m_order.primaryColumn);
    }
    addDirectionMenu(menu, tr("Sort &Direction"), m_order.secondaryDescending != 0,
                     &SortChoices::chooseSecondaryDirection);
    // The fresh menu holds only the one submenu that addDirectionMenu just named "Direction". Its
    // actions stand in loop order: ascending first, then descending.
    QMenu* directions = menu->findChild<QMenu*>("Direction");
    directions->menuAction()->setEnabled(state.directionEnabled);
    directions->actions().at(0)->setEnabled(state.ascendingEnabled);
    directions->actions().at(1)->setEnabled(state.descendingEnabled);
    menu->addSeparator();
    menu->addAction(tr("&Help"), this, [] { platform::help().showTopic(kSortHelpTopic); });
    return menu;
}

QMenu* TSortButton::filterMenu() {
    QMenu* menu = freshMenu("FilterMenu");
    static const char* const states[] = {"All Records", "Normal Filter", "Reversed Filter"};
    for (int state = 0; state < 3; ++state) {
        QAction* item = menu->addAction(tr(states[state]), this, [this, state] {
            setFilterState(state);
            emit filterStateChosen(state);
        });
        // The current state is disabled, so every enabled entry makes a change, and the bar
        // updates at once before emitting.
        item->setEnabled(state != m_filterState);
    }
    menu->addSeparator();
    // Without a template-list callback, the load and delete submenus are empty and disabled.
    const QStringList templates = m_filterTemplates ? m_filterTemplates() : QStringList();
    const auto templateMenu = [&](const QString& title, void (TSortButton::*chosen)(int)) {
        QMenu* names = menu->addMenu(title);
        for (int i = 0; i < templates.size(); ++i)
            names->addAction(templates.at(i), this, [this, chosen, i] { emit(this->*chosen)(i); });
        names->menuAction()->setEnabled(!templates.isEmpty());
    };
    templateMenu(tr("&Load From Template"), &TSortButton::filterTemplateLoadChosen);
    menu->addAction(tr("&Save As Template"), this, &TSortButton::filterTemplateSaveRequested);
    templateMenu(tr("&Delete Template"), &TSortButton::filterTemplateDeleteChosen);
    menu->addSeparator();
    menu->addAction(tr("&Help"), this, [] { platform::help().showTopic(kSortHelpTopic); });
    return menu;
}

void TSortButton::popup(QMenu* menu, QWidget* button, const std::optional<QPoint>& at) {
    // With no point given, the menu opens under the button's bottom-left corner.
    menu->popup(at.value_or(button->mapToGlobal(QPoint(0, button->height()))));
}

void TSortButton::PopupPrimaryMenu(const std::optional<QPoint>& at) {
    // The context-menu connections pass no point, so a right click opens the menu under the button
    // rather than at the pointer.
    popup(primaryMenu(), m_primary, at);
}

void TSortButton::PopupSecondaryMenu(const std::optional<QPoint>& at) {
    popup(secondaryMenu(), m_secondary, at);
}

void TSortButton::PopupFilterMenu(const std::optional<QPoint>& at) {
    popup(filterMenu(), m_filter, at);
}
