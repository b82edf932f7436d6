#pragma once
// A window as assistive technology sees it: its accessible tree walked through Qt's accessibility
// interfaces, and the checks every window of both programs must pass: each label's visible text is
// what it reads out, and each control has a name.

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class QWidget;

struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::Role parentRole = QAccessible::NoRole;
    QString name;
    QString description;
    QString text; // the text interface's whole text; empty without one
    QObject* object = nullptr;
    int depth = 0;
};

// Depth first from the window's own interface; below a widget that is hidden (not merely in a window
// not shown yet, nor a menu not open), nothing.
std::vector<AccessibleNode> AccessibleTree(QWidget* window);

// The names of the items of the menu that the tree's node `item` (a menu bar's item) opens, separators
// left out.
QStringList AccessibleMenuItems(const std::vector<AccessibleNode>& tree, size_t item);

// What a screen reader would get wrong, one line a fault: a label that doesn't read out its visible
// text (as its name or through its text interface), a button, box, field, list or menu item without a
// name.
QStringList AccessibilityFaults(QWidget* window);
