#pragma once
// A menu item of its own bound to an action: it shows the action's caption, picture, shortcut and
// state, and triggering it runs the action. It can be hidden without hiding the action elsewhere.

class QAction;
class QObject;
class QString;

QAction* NewLinkedMenuItem(QAction* action, QObject* parent, const QString& objectName);
