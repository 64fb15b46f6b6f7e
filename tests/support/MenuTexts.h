#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

// A menu's items as the user reads them, "-" for a separator.
inline QStringList menuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

inline QAction* menuItem(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}
