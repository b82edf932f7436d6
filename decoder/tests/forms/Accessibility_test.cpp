#include "testing/AccessibleTree.h"
#include "tests/forms/MainWindowFixture.h"
#include <QDebug>
namespace {
class AccessibilityTest : public MainWindowTest {};
TEST_F(AccessibilityTest, Dump)
{
    for (const auto& n : AccessibleTree(MainForm))
        qInfo().noquote() << QString(n.depth * 2, u' ') << n.role << n.name << "|" << n.description << "|" << n.text << (n.object ? n.object->metaObject()->className() : "") << (n.object ? n.object->objectName() : QString());
    qInfo().noquote() << AccessibilityFaults(MainForm).join(u'\n');
}
}
