#include "testing/AccessibleTree.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace {

void walk(QAccessibleInterface* node, QAccessible::Role parentRole, int depth, std::vector<AccessibleNode>& nodes)
{
    if (!node || !node->isValid())
        return;
    AccessibleNode entry;
    entry.role = node->role();
    entry.parentRole = parentRole;
    entry.name = node->text(QAccessible::Name);
    entry.description = node->text(QAccessible::Description);
    if (QAccessibleTextInterface* text = node->textInterface())
        entry.text = text->text(0, text->characterCount());
    entry.object = node->object();
    entry.depth = depth;
    nodes.push_back(entry);
    // What the window has put out of sight (a page of a stack, a panel switched off) is not read out;
    // a menu not open yet is.
    if (const auto* widget = qobject_cast<const QWidget*>(entry.object); widget && widget->isHidden() && !widget->isWindow())
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), entry.role, depth + 1, nodes);
}

// What a label shows: rich text as plain text, a mnemonic's ampersand as the underline it draws.
QString visibleText(const QLabel& label)
{
    QString text = label.text();
    if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    if (label.buddy())
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ProgressBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table: return true;
    default: return false;
    }
}

QString describe(const AccessibleNode& node)
{
    QString what = node.object ? QString::fromLatin1(node.object->metaObject()->className()) : QStringLiteral("?");
    if (node.object && !node.object->objectName().isEmpty())
        what += u' ' + node.object->objectName();
    return what;
}

} // namespace

std::vector<AccessibleNode> AccessibleTree(QWidget* window)
{
    std::vector<AccessibleNode> nodes;
    walk(QAccessible::queryAccessibleInterface(window), QAccessible::NoRole, 0, nodes);
    return nodes;
}

QStringList AccessibleMenuItems(const std::vector<AccessibleNode>& tree, size_t item)
{
    // A menu bar's item has the menu it opens as its child, whose children are the menu's items.
    QStringList items;
    const int depth = tree.at(item).depth;
    for (size_t i = item + 1; i < tree.size() && tree[i].depth > depth; ++i)
        if (tree[i].depth == depth + 2 && tree[i].role == QAccessible::MenuItem)
            items << tree[i].name;
    return items;
}

QStringList AccessibilityFaults(QWidget* window)
{
    QStringList faults;
    for (const AccessibleNode& node : AccessibleTree(window)) {
        if (const auto* label = qobject_cast<const QLabel*>(node.object)) {
            const QString shown = visibleText(*label);
            if (!shown.isEmpty() && node.name != shown && node.text != shown)
                faults << QStringLiteral("%1 shows \"%2\" but reads \"%3\"").arg(describe(node), shown, node.name);
        } else if (needsName(node.role) && node.parentRole != QAccessible::ComboBox && node.name.trimmed().isEmpty()) {
            // (A combo box's list is its popup, read out as the box.)
            faults << QStringLiteral("%1 has no name").arg(describe(node));
        } else if (node.role == QAccessible::MenuItem && node.name.trimmed().isEmpty()) {
            const auto* action = qobject_cast<const QAction*>(node.object);
            if (!action || !action->isSeparator())
                faults << QStringLiteral("menu item %1 has no name").arg(describe(node));
        }
    }
    return faults;
}
