/*
 * Builds a second action that mirrors the first: changes flow from the action to the item, and
 * triggers flow back.
 */
#include "forms/widgets/MenuItemLink.h"

#include <QAction>

QAction* NewLinkedMenuItem(QAction* action, QObject* parent, const QString& objectName)
{
    auto* item = new QAction(parent);
    item->setObjectName(objectName);
    // The shortcut is only shown: the action itself answers the key.
    item->setShortcutContext(Qt::WidgetShortcut);
    const auto follow = [item, action] {
        item->setText(action->text());
        item->setIcon(action->icon());
        item->setShortcut(action->shortcut());
        item->setEnabled(action->isEnabled());
    };
    follow();
    // With the item as context, the connection ends when the item is destroyed, so follow can't
    // touch a deleted item.
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
}
