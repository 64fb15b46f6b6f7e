#pragma once

#include "_htmlhlp.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the "Define Attributes" dialog that are more than putting a value into a field:
// editing a page's two menus, the pairing of heading style and font size, and the HTML tags
// the header and footer text box inserts.
namespace html {

// A heading style other than Normal and a font size other than Normal exclude each other: the
// one just chosen wins. Each answers the other box's value.
int sizeAfterStyleChosen(int style, int size);
int styleAfterSizeChosen(int size, int style);

enum class MenuKind { Horizontal, Vertical };

// The menu page: one of the page's two menus is shown; one of its items is current, and the
// item's controls are stored into it before another item or menu is shown. Adding, deleting
// and moving items change the page at once.
class MenuEditModel {
public:
    explicit MenuEditModel(TPageData& page) : m_page(page) {}

    MenuKind shownMenu() const { return m_kind; }
    // Shows a menu without storing anything: its first item becomes current.
    void showMenu(MenuKind kind);
    THtmlMenu& menu();

    QStringList itemTexts() const;
    // -1 when the menu has no items.
    int current() const { return m_current; }
    THtmlMenuItem currentItem() const;

    // The item's controls go into the current item.
    void storeItem(const THtmlMenuItem& shown);
    // Stores the shown controls into the current item, then makes `index` current.
    void chooseItem(int index, const THtmlMenuItem& shown);
    // Stores the shown controls, then appends "Menu Item" and makes it current.
    void addItem(const THtmlMenuItem& shown);
    // Removes the current item (the caller asked first); the first item becomes current.
    void deleteItem();
    void moveUp(const THtmlMenuItem& shown);
    void moveDown(const THtmlMenuItem& shown);
    // Stores the menu's attributes and the current item, then shows the other menu.
    void switchMenu(MenuKind kind, const TTextAttributes& attributes, const THtmlMenuItem& shown);

private:
    const THtmlMenu& menu() const;

    TPageData& m_page;
    MenuKind m_kind = MenuKind::Horizontal;
    int m_current = -1;
};

// An entry of the text box's "HTML Tags:" menu: a pair of an opening and a closing part, or a
// single tag (no closing part).
struct HtmlTag {
    QString opening;
    QString closing;
    // Both parts go in even without a selection (a picture, a link).
    bool pairWithoutSelection = false;
};

// What replaces the selection: a pair wraps it, a single tag goes before it; without a
// selection a pair inserts its opening part alone unless it always goes in whole.
QString tagInsertion(const HtmlTag& tag, const QString& selection);

struct HtmlTagItem {
    QString text;
    HtmlTag tag;
};
struct HtmlTagGroup {
    QString text; // empty: the items stand in the menu itself
    QList<HtmlTagItem> items;
};
// The "HTML Tags:" menu in order.
const QList<HtmlTagGroup>& htmlTagMenu();

} // namespace html
