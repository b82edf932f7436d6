// What assistive technology gets from Orvello's windows, through Qt's accessibility interfaces.
#include "testing/AccessibleTree.h"

#include "dialogs/AboutDlg.h"
#include "dialogs/CustomFileDlg.h"
#include "dialogs/EncoderDlg.h"
#include "dialogs/PreviewDlg.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dialog.OnInitDialog();
        dialog.show();
    }

    static std::string faultsOf(QWidget* window) { return AccessibilityFaults(window).join(u'\n').toStdString(); }

    QTemporaryDir dir;
    CLayer3Encoder engine;
    QString conversionDir;
    CEncoderDlg dialog{engine, conversionDir};
};

TEST_F(AccessibilityTest, EveryWindowReadsOutWhatItShowsAndNamesEveryControl)
{
    EXPECT_EQ(faultsOf(&dialog), "") << "no input";
    dialog.SelectInput(makeWave(dir, QStringLiteral("song.wav"), 44100, 2, 16, 0.2));
    EXPECT_EQ(faultsOf(&dialog), "") << "input selected";

    CAboutDlg about(&dialog);
    EXPECT_EQ(faultsOf(&about), "");
    CPreviewDlg preview(engine, &dialog);
    EXPECT_EQ(faultsOf(&preview), "");
    for (const auto& chooser :
         {CCustomFileDlg::InputChooser(&dialog, dir.path()),
          CCustomFileDlg::FolderChooser(&dialog, conversionDir, dir.path())}) {
        chooser->show();
        EXPECT_EQ(faultsOf(chooser.get()), "") << chooser->windowTitle().toStdString();
    }
}

TEST_F(AccessibilityTest, TheLinesOfTheFileReadOutTheirTextsAndTellWhatTheyAreFor)
{
    const QString input = makeWave(dir, QStringLiteral("song.wav"), 44100, 2, 16, 0.2);
    dialog.SelectInput(input);
    const struct {
        int id;
        QString name;
        QString description;
    } lines[] = {
        {IdcInputPath, input, QStringLiteral("Input file")},
        {IdcInputFormat, QStringLiteral("44100Hz Stereo PCM"), QStringLiteral("Input format")},
        {IdcOutputPath, dir.filePath(QStringLiteral("song Layer-3.wav")), QStringLiteral("Output file")},
        {IdcOutputFormat, engine.FormatName(dialog.SelectedFormatIndex()), QStringLiteral("Output format")},
    };
    const std::vector<AccessibleNode> tree = AccessibleTree(&dialog);
    for (const auto& line : lines) {
        const auto node = std::find_if(tree.begin(), tree.end(), [&](const AccessibleNode& n) {
            return n.object && n.object->objectName() == ControlName(line.id);
        });
        ASSERT_NE(node, tree.end()) << line.id;
        EXPECT_EQ(node->name, line.name) << line.id;
        EXPECT_EQ(node->description, line.description) << line.id;
    }
}

TEST_F(AccessibilityTest, TheHelpMenuIsTheMenuBarsLastMenuAtItsRightEnd)
{
    const std::vector<AccessibleNode> tree = AccessibleTree(&dialog);
    QStringList menus;
    size_t help = tree.size();
    for (size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].role == QAccessible::MenuItem && tree[i].parentRole == QAccessible::MenuBar) {
            menus << tree[i].name;
            if (tree[i].name == u"Help")
                help = i;
        }
    }
    EXPECT_EQ(menus.join(u'|').toStdString(), "File|Options|Help");
    ASSERT_LT(help, tree.size());
    EXPECT_EQ(AccessibleMenuItems(tree, help).join(u'|').toStdString(),
              "Using Orvello...|Using Help...|About Orvello|About MPEG Layer-3 Audio Codec");

    // Drawn at the right end of the bar, the other menus at its left.
    auto* bar = dialog.findChild<QMenuBar*>(QStringLiteral("menu129"));
    ASSERT_TRUE(bar);
    const QList<QAction*> actions = bar->actions();
    const QRect helpItem = bar->actionGeometry(actions.last());
    const QRect optionsItem = bar->actionGeometry(actions.first()->menu() ? actions.at(1) : actions.first());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("&Help"));
    EXPECT_GT(helpItem.left(), bar->width() / 2);
    EXPECT_GE(helpItem.right(), bar->width() - 2 * helpItem.height());
    EXPECT_LT(optionsItem.right(), bar->width() / 2);
}

} // namespace
