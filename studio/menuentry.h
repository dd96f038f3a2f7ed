// A menu entry with its shortcut, the same with Qt 5 and Qt 6.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>

template<typename Context, typename Slot>
QAction *addEntry(QMenu *menu, const QString &text, const QKeySequence &shortcut, Context *context, Slot slot)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, context, slot);
    return action;
}

template<typename Context, typename Slot>
QAction *addEntry(QMenu *menu, const QString &text, Context *context, Slot slot)
{
    return addEntry(menu, text, QKeySequence(), context, slot);
}
