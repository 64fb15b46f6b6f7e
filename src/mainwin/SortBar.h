#pragma once

#include "SortDialogModel.h"
#include "_Index.h"

#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;

// What the sort bar's menus do to the sort state. Each choice answers whether it changed
// anything: choosing what is already chosen does nothing.
class SortChoices {
public:
    explicit SortChoices(QList<SortField> fields = {}) : m_fields(std::move(fields)) {}

    const QList<SortField>& fields() const { return m_fields; }
    QString primaryLabel(const store::SortColumns& order) const;
    QString secondaryLabel(const store::SortColumns& order) const;

    // A column below the first user column: entry order (primary) or none (secondary).
    bool choosePrimary(store::SortColumns& order, int column) const;
    bool chooseSecondary(store::SortColumns& order, int column) const;
    bool choosePrimaryDirection(store::SortColumns& order, bool descending) const;
    bool chooseSecondaryDirection(store::SortColumns& order, bool descending) const;

    // What the secondary menu offers for the current state.
    struct SecondaryMenu {
        bool fieldEnabled = true;
        bool directionEnabled = true;
        bool ascendingEnabled = true;
        bool descendingEnabled = true;
    };
    SecondaryMenu secondaryMenu(const store::SortColumns& order) const;

private:
    bool isString(int column) const;
    QString captionOf(int column) const;
    // Two text fields sort in one direction.
    void alignDirections(store::SortColumns& order) const;

    QList<SortField> m_fields;
};

// A button of the sort bar: it never takes the keyboard focus from the list.
class TNoFocusBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TNoFocusBitBtn(QWidget* parent = nullptr);
};

// The sort bar over the record list: the primary and the secondary sort field with their
// directions, and the filter state. A left click asks for the sort or filter dialog, a right
// click opens the button's menu.
class TSortButton : public QWidget {
    Q_OBJECT
public:
    explicit TSortButton(QWidget* parent = nullptr);

    // The labels name the sort fields by their captions, so they follow new choices.
    void setChoices(const SortChoices& choices);
    const SortChoices& choices() const { return m_choices; }
    // Shows the sort state on the two sort buttons.
    void setSortOrder(const store::SortColumns& order);
    // 0 all records, 1 normal filter, 2 reversed filter.
    void setFilterState(int state);
    // The filter template names the filter menu offers, asked for as it opens.
    void setFilterTemplateSource(std::function<QStringList()> names) {
        m_filterTemplates = std::move(names);
    }
    int filterState() const { return m_filterState; }
    QString primaryText() const;
    QString secondaryText() const;
    QString filterText() const;

    // The three menus, built for the current state.
    QMenu* primaryMenu();
    QMenu* secondaryMenu();
    QMenu* filterMenu();
    // Each menu opens below its button, or at `at` (global) when the keyboard asks for it.
    void PopupPrimaryMenu(const std::optional<QPoint>& at = std::nullopt);
    void PopupSecondaryMenu(const std::optional<QPoint>& at = std::nullopt);
    void PopupFilterMenu(const std::optional<QPoint>& at = std::nullopt);

signals:
    void sortDialogRequested();
    void filterDialogRequested();
    // The state the user chose; the window applies it.
    void sortOrderChosen(const store::SortColumns& order);
    void filterStateChosen(int state);
    // Filter template choices, by the template's place in the list.
    void filterTemplateLoadChosen(int index);
    void filterTemplateSaveRequested();
    void filterTemplateDeleteChosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMenu* freshMenu(const char* name);
    void choose(bool (SortChoices::*choice)(store::SortColumns&, int) const, int column);
    void chooseDirection(bool (SortChoices::*choice)(store::SortColumns&, bool) const,
                         bool descending);
    void addDirectionMenu(QMenu* menu, const QString& title, bool descending,
                          bool (SortChoices::*choice)(store::SortColumns&, bool) const);
    void popup(QMenu* menu, QWidget* button, const std::optional<QPoint>& at);

    SortChoices m_choices;
    store::SortColumns m_order;
    int m_filterState = 0;
    std::function<QStringList()> m_filterTemplates;
    TNoFocusBitBtn* m_primary = nullptr;
    TNoFocusBitBtn* m_secondary = nullptr;
    TNoFocusBitBtn* m_filter = nullptr;
    QMenu* m_menu = nullptr;
};
