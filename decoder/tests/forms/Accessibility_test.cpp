// What assistive technology gets from Brisko's windows, through Qt's accessibility interfaces.
#include "testing/AccessibleTree.h"

#include "desktop/Forms.h"
#include "forms/About.h"
#include "forms/ConvProc.h"
#include "forms/MP3Player.h"
#include "forms/MsgDisp.h"
#include "forms/OverwriteConfirm.h"
#include "forms/config.h"
#include "tests/forms/MainWindowFixture.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace {

class AccessibilityTest : public MainWindowTest {
protected:
    static std::string faultsOf(QWidget* window) { return AccessibilityFaults(window).join(u'\n').toStdString(); }
};

TEST_F(AccessibilityTest, EveryWindowReadsOutWhatItShowsAndNamesEveryControl)
{
    EXPECT_EQ(faultsOf(MainForm), "") << "empty list";
    MainForm->AddFiles(someMp3s(2));
    MainForm->MpegInfoAction->trigger(); // the information panel, with the first row's lines
    EXPECT_EQ(faultsOf(MainForm), "") << "rows and the information panel";
    for (QWidget* window : std::initializer_list<QWidget*>{ConvForm, DispForm, PlayerForm, ConfigForm,
                                                           ConfirmOvwrtForm, AboutForm, MainForm->FilePopupMenu})
        EXPECT_EQ(faultsOf(window), "") << window->metaObject()->className();

    std::string addDialog = "not shown";
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            addDialog = faultsOf(dialog);
            dialog->reject();
        }
    });
    MainForm->AddAction->trigger();
    EXPECT_EQ(addDialog, "") << "the Add dialog";
}

TEST_F(AccessibilityTest, TheToolBarsButtonForWhatDoesNotFitIsNamed)
{
    // The toolkit's check button, shown only when the bar is too narrow for its buttons.
    const std::vector<AccessibleNode> tree = AccessibleTree(MainForm->ToolBar1);
    const auto more = std::find_if(tree.begin(), tree.end(),
                                   [](const AccessibleNode& node) { return node.role == QAccessible::CheckBox; });
    ASSERT_NE(more, tree.end());
    EXPECT_EQ(more->name, QStringLiteral("More buttons"));
}

TEST_F(AccessibilityTest, MemosAndFieldsAreNamedByTheLabelsAboveThem)
{
    MainForm->MpegInfoAction->trigger();
    const struct {
        QWidget* window;
        const char* field;
        QString name;
    } fields[] = {
        {MainForm, "MPEGInfoMemo", QStringLiteral("MP3 Info:")},
        {DispForm, "MessageMemo", QStringLiteral("Error Messages:")},
        {ConfigForm, "edtFavoriteBrowsFolder", QStringLiteral("Favorite Brows Folder(For Drag MP3 Files):")},
    };
    for (const auto& field : fields) {
        const std::vector<AccessibleNode> tree = AccessibleTree(field.window);
        const auto node = std::find_if(tree.begin(), tree.end(), [&](const AccessibleNode& n) {
            return n.object && n.object->objectName() == QLatin1String(field.field);
        });
        ASSERT_NE(node, tree.end()) << field.field;
        EXPECT_EQ(node->name, field.name) << field.field;
    }
}

} // namespace
