/*
 * Implements the Define Attributes dialog's rules without its widgets: heading style and font size
 * exclude each other, one of a page's two menus is edited through MenuEditModel, and the "HTML
 * Tags:" menu gives the text a chosen tag inserts. MenuEditModel holds a reference to the page and
 * acts on whichever menu m_kind selects. Each method that takes the shown controls stores them
 * into the current item first, so nothing typed is lost when the current item or menu changes. A
 * current index of -1 means no item is current. The tag menu is built on first use and then
 * shared.
 */
#include "PageAttributesModel.h"

namespace html {

// Example: style 3 with size 5 gives size 0, because a style other than Normal (0) clears the
// size. Style 0 leaves size 5 as it is.
int sizeAfterStyleChosen(int style, int size) {
    return style != 0 ? 0 : size;
}

// The mirror rule: size 4 resets the style to 0, and size 0 keeps the style that was shown.
int styleAfterSizeChosen(int size, int style) {
    return size != 0 ? 0 : style;
}

// Both overloads pick the menu by m_kind, so every item operation below acts on the menu last
// shown.
THtmlMenu& MenuEditModel::menu() {
    return m_kind == MenuKind::Vertical ? m_page.verticalMenu : m_page.horizontalMenu;
}

const THtmlMenu& MenuEditModel::menu() const {
    return m_kind == MenuKind::Vertical ? m_page.verticalMenu : m_page.horizontalMenu;
}

// Only resets the current index. The controls of the menu being left must already be stored;
// switchMenu does that before calling here.
void MenuEditModel::showMenu(MenuKind kind) {
    m_kind = kind;
    m_current = menu().items.isEmpty() ? -1 : 0;
}

QStringList MenuEditModel::itemTexts() const {
    QStringList texts;
    for (const THtmlMenuItem& item : menu().items)
        texts << item.text;
    return texts;
}

// value() gives a default item for an index past the end, so a stale index yields an empty item
// instead of reading outside the list.
THtmlMenuItem MenuEditModel::currentItem() const {
    return m_current >= 0 ? menu().items.value(m_current) : THtmlMenuItem{};
}

// Ignored when nothing is current or the index lies outside the menu, for example after the menu
// was emptied.
void MenuEditModel::storeItem(const THtmlMenuItem& shown) {
    if (m_current >= 0 && m_current < menu().items.size())
        menu().items[m_current] = shown;
}

// An out-of-range index keeps the old current item, but the store has already happened.
void MenuEditModel::chooseItem(int index, const THtmlMenuItem& shown) {
    storeItem(shown);
    if (index >= 0 && index < menu().items.size())
        m_current = index;
}

// The shown controls are stored before the append, so they go into the item that was current. The
// new item gets only its default text and becomes current: a third item makes current 2.
void MenuEditModel::addItem(const THtmlMenuItem& shown) {
    storeItem(shown);
    THtmlMenuItem item;
    item.text = QStringLiteral("Menu Item");
    menu().items << item;
    m_current = static_cast<int>(menu().items.size()) - 1;
}

// Stores nothing, because the current item is about to go. Afterwards the first remaining item is
// current, not its neighbour.
void MenuEditModel::deleteItem() {
    if (m_current < 0 || m_current >= menu().items.size())
        return;
    menu().items.removeAt(m_current);
    m_current = menu().items.isEmpty() ? -1 : 0;
}

// The first item cannot move up. Example: current 2 swaps with 1 and current becomes 1, so the
// selection follows the item.
void MenuEditModel::moveUp(const THtmlMenuItem& shown) {
    storeItem(shown);
    if (m_current <= 0 || m_current >= menu().items.size())
        return;
    menu().items.swapItemsAt(m_current, m_current - 1);
    --m_current;
}

// The last item cannot move down, because current + 1 must still be inside the list.
void MenuEditModel::moveDown(const THtmlMenuItem& shown) {
    storeItem(shown);
    if (m_current < 0 || m_current + 1 >= menu().items.size())
        return;
    menu().items.swapItemsAt(m_current, m_current + 1);
    ++m_current;
}

// The attributes are written into the menu being left, before showMenu changes m_kind, so they
// belong to the old menu.
void MenuEditModel::switchMenu(MenuKind kind, const TTextAttributes& attributes,
                               const THtmlMenuItem& shown) {
    menu().attributes = attributes;
    storeItem(shown);
    showMenu(kind);
}

// Example: Bold with selection "x" gives <B>x</B>, and without a selection only <B>. Picture
// without a selection gives <IMG SRC=""> whole. A single tag such as <BR> with "x" gives <BR>x.
QString tagInsertion(const HtmlTag& tag, const QString& selection) {
    if (tag.closing.isEmpty())
        return tag.opening + selection;
    if (!selection.isEmpty() || tag.pairWithoutSelection)
        return tag.opening + selection + tag.closing;
    return tag.opening;
}

namespace {

HtmlTagItem pair(const char* text, const QString& opening, const QString& closing) {
    return {QString::fromLatin1(text), {opening, closing}};
}

HtmlTagItem single(const char* text, const QString& tag) {
    return {QString::fromLatin1(text), {tag, {}}};
}

// The groups come in this order: text attributes, headings, two kinds of list, font sizes, then
// the loose items. The loose items have an empty group text, so they stand in the menu directly.
QList<HtmlTagGroup> buildMenu() {
    HtmlTagGroup attributes{"Text Attributes", {}};
    const QList<std::pair<const char*, const char*>> emphasis = {
        {"Bold", "B"}, {"Italic", "I"}, {"Underlined", "U"}, {"Blink", "BLINK"}};
    for (const auto& [name, tag] : emphasis)
        attributes.items << pair(name, QStringLiteral("<%1>").arg(tag),
                                 QStringLiteral("</%1>").arg(tag));
    // The End entries are single tags made of the closing part only, for closing a tag opened
    // earlier.
    for (const auto& [name, tag] : emphasis)
        attributes.items << single(QByteArray("End ").append(name).constData(),
                                   QStringLiteral("</%1>").arg(tag));

    HtmlTagGroup headings{"Heading Styles", {}};
    for (int level = 1; level <= 6; ++level)
        headings.items << HtmlTagItem{
            QStringLiteral("Heading %1").arg(level),
            {QStringLiteral("<H%1>").arg(level), QStringLiteral("</H%1>").arg(level)}};
    for (int level = 1; level <= 6; ++level)
        headings.items << HtmlTagItem{QStringLiteral("End Heading %1").arg(level),
                                      {QStringLiteral("</H%1>").arg(level), {}}};

    const HtmlTagGroup definitions{"Definition Lists",
                                   {pair("Begin List", "<DL>", "</DL>"),
                                    single("End List", "</DL>"), single("Definition Item", "<DT>"),
                                    single("Definition Data", "<DD>")}};
    const HtmlTagGroup ordered{"Ordered Lists",
                               {pair("Begin List", "<OL>", "</OL>"), single("End List", "</OL>"),
                                single("List Item", "<LI>")}};

    // Normal comes first, then sizes 1 to 7, with the smallest and largest labelled.
    HtmlTagGroup sizes{"Font Size", {single("Normal", "<FONT SIZE=BASELINE>")}};
    for (int size = 1; size <= 7; ++size) {
        QString text = QStringLiteral("Size %1").arg(size);
        if (size == 1)
            text += " (Smallest)";
        else if (size == 7)
            text += " (Largest)";
        sizes.items << HtmlTagItem{text, {QStringLiteral("<FONT SIZE=%1>").arg(size), {}}};
    }

    const HtmlTagGroup loose{
        {},
        {single("New Line", "<BR>"),
         single("Horizontal Rule", "<HR>"),
         {QStringLiteral("Picture"), {"<IMG SRC=\"", "\">", true}},
         {QStringLiteral("Hyperlink"), {"<A HREF=\"http://www.\">", "</A>", true}}}};
    return {attributes, headings, definitions, ordered, sizes, loose};
}

} // namespace

// A function-local static is initialised once, on the first call, and every later call gets the
// same list by reference.
const QList<HtmlTagGroup>& htmlTagMenu() {
    static const QList<HtmlTagGroup> menu = buildMenu();
    return menu;
}

} // namespace html
