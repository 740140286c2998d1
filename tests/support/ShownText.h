#pragma once

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidget>

// What a button, a check box or a tab shows, as Qt draws it and a screen
// reader reads it: a single "&" is a shortcut marker and disappears.
inline QString shownText(QWidget* widget)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(widget);
    return shown ? shown->text(QAccessible::Name) : QString();
}

// The entries of a menu as it shows them ("—" for a divider).
inline QStringList shownMenuTexts(QMenu* menu)
{
    QStringList texts;
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; shown && i < shown->childCount(); ++i) {
        QAccessibleInterface* entry = shown->child(i);
        texts << (entry->role() == QAccessible::Separator ? QStringLiteral("—") : entry->text(QAccessible::Name));
    }
    return texts;
}
