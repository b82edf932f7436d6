#include "desktop/BriskoApplication.h"
#include "forms/config.h"
#include "settings/BriskoComm.h"
#include "testing/Recorders.h"
#include "testing/TempSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The form is a plain member, so it is built before SetUp makes Config and destroyed after
// TearDown has dropped it. Its constructor and destructor must therefore do without Config.
class ConfigFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        Config = std::make_unique<TConfig>();
        // Points at a folder that exists, so pressOk passes the folder check without a question
        // unless a test types something else.
        Config->OutputFolder = folders.path() + QStringLiteral("/");
    }
    void TearDown() override { Config.reset(); }

    QString path(const QString& name) const { return folders.filePath(name); }
    void pressOk() { form.Button1->click(); }

    TempSettings env;
    QTemporaryDir folders;
    MessageBoxRecorder boxes;
    TConfigForm form;
};

TEST_F(ConfigFormTest, EveryShowLoadsTheControlsFromConfig)
{
    // The flags are set to the opposite of their defaults, so a control that was never loaded
    // cannot match by accident.
    Config->SpecifyOutputFolder = true;
    Config->OpenOutputFolder = false;
    Config->FavoriteBrowsFolder = QStringLiteral("/fav/");
    Config->NormalizeVolume = true;
    Config->NormalizeFactor = 250;
    Config->OverwritePrompt = false;
    Config->ShowErrorMessage = false;
    Config->PlaySound = true;
    Config->PromptCheckOption = true;
    form.show();
    EXPECT_FALSE(form.rabSameInputFolder->isChecked());
    EXPECT_TRUE(form.rabSpecifyOutputFolder->isChecked());
    EXPECT_EQ(form.edtOutputFolder->text(), Config->OutputFolder);
    EXPECT_EQ(form.edtFavoriteBrowsFolder->text(), QStringLiteral("/fav/"));
    EXPECT_FALSE(form.chkbOpenOutputFolder->isChecked());
    EXPECT_TRUE(form.chkbOpenOutputFolder->isEnabled());
    EXPECT_TRUE(form.chkbNormalizeVolume->isChecked());
    // Loading shows the number as stored, even above 100; the limit is applied when the dialog
    // closes.
    EXPECT_EQ(form.edtNormalizeFactor->text(), QStringLiteral("250"));
    EXPECT_FALSE(form.chkbOverwritePrompt->isChecked());
    EXPECT_FALSE(form.chkbShowErrorMessage->isChecked());
    EXPECT_TRUE(form.chkbPlaySound->isChecked());
    EXPECT_TRUE(form.chkbPromptCheckOption->isChecked());
    // The normalize controls are there but never seen.
    EXPECT_FALSE(form.chkbNormalizeVolume->isVisible());
    EXPECT_FALSE(form.edtNormalizeFactor->isVisible());
    EXPECT_FALSE(form.UpDown1->isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configuration"));
    form.reject();

    // Must come after reject(), which stores the controls and would overwrite it. The second show
    // then proves that Config is read each time and not just once.
    Config->SpecifyOutputFolder = false;
    form.show();
    EXPECT_TRUE(form.rabSameInputFolder->isChecked());
    EXPECT_FALSE(form.chkbOpenOutputFolder->isEnabled());
    form.reject();
}

TEST_F(ConfigFormTest, EveryCloseStoresTheControlsWithBlanksStripped)
{
    const std::pair<const char*, std::function<void(TConfigForm&)>> ways[] = {
        {"Cancel", [](TConfigForm& f) { f.Button2->click(); }},
        {"Escape", [](TConfigForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close box", [](TConfigForm& f) { f.close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        form.show();
        // Blanks and tabs around the path are dropped on storing: "  /out/wave  " becomes
        // "/out/wave".
        form.edtOutputFolder->setText(QStringLiteral("  /out/wave  "));
        form.edtFavoriteBrowsFolder->setText(QStringLiteral("\t/fav/ "));
        form.chkbPlaySound->setChecked(true);
        close(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), msgbox::mrCancel);
        EXPECT_EQ(Config->OutputFolder, QStringLiteral("/out/wave"));
        EXPECT_EQ(Config->FavoriteBrowsFolder, QStringLiteral("/fav/"));
        EXPECT_TRUE(Config->PlaySound);
        // The typed folder need not exist, yet nothing is asked, because only OK checks it.
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(ConfigFormTest, SameAsInputGreysOutOpenOutputFolderAndKeepsItsTick)
{
    Config->SpecifyOutputFolder = true;
    Config->OpenOutputFolder = true;
    form.show();
    // The choice of folder only enables or disables the box. Its tick is left alone, so switching
    // back restores the earlier setting.
    form.rabSameInputFolder->click();
    EXPECT_FALSE(form.rabSpecifyOutputFolder->isChecked());
    EXPECT_FALSE(form.chkbOpenOutputFolder->isEnabled());
    EXPECT_TRUE(form.chkbOpenOutputFolder->isChecked());
    form.rabSpecifyOutputFolder->click();
    EXPECT_TRUE(form.chkbOpenOutputFolder->isEnabled());
    EXPECT_TRUE(form.chkbOpenOutputFolder->isChecked());
    form.reject();
}

TEST_F(ConfigFormTest, OkWithAnExistingFolderClosesWithOk)
{
    form.show();
    pressOk();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), msgbox::mrOk);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConfigFormTest, OkWithAMissingFolderAsksWithTheTextAsTypedAndCreatesIt)
{
    // Asked whichever radio button is chosen.
    for (const bool specify : {false, true}) {
        SCOPED_TRACE(specify);
        boxes.shown.clear();
        // Each pass needs a name of its own: OK creates the folder, so a second pass with the same
        // one would find it and ask nothing.
        const QString folder = path(specify ? "specified" : "same");
        Config->SpecifyOutputFolder = specify;
        form.show();
        // The blanks show which text is used where: the question quotes the field as typed, with a
        // blank inside each quote mark, while the folder created and the path stored are stripped.
        form.edtOutputFolder->setText(QStringLiteral(" ") + folder + QStringLiteral(" "));
        pressOk();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("The output folder ' %1 ' not existing, Do you want create it?").arg(folder));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(form.result(), msgbox::mrOk);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(Config->OutputFolder, folder);
    }
}

TEST_F(ConfigFormTest, DeclinedCreationKeepsTheDialogOpenAndStoresNothing)
{
    form.show();
    form.edtOutputFolder->setText(path("new"));
    form.chkbPlaySound->setChecked(true);
    // Queues the reply to the next box. Without a queued reply, as in the test above, the question
    // counts as confirmed.
    boxes.answers = {msgbox::mrCancel};
    pressOk();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFileInfo::exists(path("new")));
    // The question comes before anything is stored, so even a setting that has nothing to do with
    // the folder stays unchanged.
    EXPECT_FALSE(Config->PlaySound);
    EXPECT_EQ(Config->OutputFolder, folders.path() + QStringLiteral("/"));
    form.reject();
}

TEST_F(ConfigFormTest, AFolderThatCannotBeCreatedKeepsTheDialogOpenWithFocusOnTheField)
{
    // Only the last level of a path is created, so a missing parent makes creation fail, as does
    // an empty field. Both get the question first and the error after it.
    const std::pair<const char*, QString> cases[] = {
        {"parent missing", path("missing/parent/out")},
        {"empty", QString()},
    };
    for (const auto& [name, typed] : cases) {
        SCOPED_TRACE(name);
        boxes.shown.clear();
        form.show();
        form.edtOutputFolder->setText(typed);
        // Moves the focus elsewhere first, so that finding it on the folder field afterwards shows
        // that the error put it there.
        form.Button3->setFocus();
        pressOk();
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("The output folder '%1' not existing, Do you want create it?").arg(typed));
        EXPECT_EQ(boxes.shown[1].text,
                  QStringLiteral("The output folder '%1' incorrect, choose one again, please.").arg(typed));
        EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Error);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), form.edtOutputFolder);
        EXPECT_FALSE(QFileInfo::exists(path("missing")));
        // Closes the dialog so that the next pass starts with a real show and freshly loaded
        // controls.
        form.reject();
    }
}

TEST_F(ConfigFormTest, NormalizeFactorIsClampedWhenTheDialogCloses)
{
    // The range is 0 to 100 with both ends allowed. 250 is loaded as it is and stored as 100 on
    // OK, -5 is stored as 0, and 75, 100 and 0 come back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{250, 100}, {-5, 0}, {75, 75}, {100, 100}, {0, 0}};
    for (const auto& [stored, kept] : cases) {
        SCOPED_TRACE(stored);
        Config->NormalizeFactor = stored;
        form.show();
        pressOk();
        EXPECT_EQ(Config->NormalizeFactor, kept);
    }
}

TEST_F(ConfigFormTest, ABadNormalizeNumberIsReportedAndKeepsTheDialogOpen)
{
    form.show();
    // The field is never visible but is still checked on OK. The check precedes storing, so
    // PlaySound keeps its old value.
    form.edtNormalizeFactor->setText(QStringLiteral("1x"));
    form.chkbPlaySound->setChecked(true);
    pressOk();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("'1x' is not a valid integer value"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Config->PlaySound);
}

TEST_F(ConfigFormTest, ChooseButtonsFillTheirFieldAndCancelChangesNothing)
{
    form.show();
    {
        FolderBrowserStandIn browser(QStringLiteral("/chosen/out"));
        form.btnOutFolderBrows->click();
        EXPECT_EQ(form.edtOutputFolder->text(), QStringLiteral("/chosen/out"));
        EXPECT_EQ(browser.titles, std::vector<QString>{QStringLiteral("Select Directory")});
    }
    {
        FolderBrowserStandIn browser(QStringLiteral("/chosen/fav"));
        form.Button3->click();
        EXPECT_EQ(form.edtFavoriteBrowsFolder->text(), QStringLiteral("/chosen/fav"));
    }
    // No value stands for a cancelled dialog. The two titles prove that both buttons did ask, so
    // the unchanged fields are not just the result of clicks that did nothing.
    FolderBrowserStandIn cancelled(std::nullopt);
    form.btnOutFolderBrows->click();
    form.Button3->click();
    EXPECT_EQ(cancelled.titles.size(), 2u);
    EXPECT_EQ(form.edtOutputFolder->text(), QStringLiteral("/chosen/out"));
    EXPECT_EQ(form.edtFavoriteBrowsFolder->text(), QStringLiteral("/chosen/fav"));
    form.reject();
}

TEST_F(ConfigFormTest, FolderFieldsLimitTypingButKeepLongerPathsWhole)
{
    // 308 characters, 7 + 300 + 1, so longer than the 255 that may be typed. A line edit cuts text
    // set beyond its maximum length, so the form has to make room for a stored path or closing
    // would save a shortened one.
    const QString longPath = QStringLiteral("/music/") + QString(300, u'x') + QStringLiteral("/");
    Config->FavoriteBrowsFolder = longPath;
    form.show();
    EXPECT_EQ(form.edtFavoriteBrowsFolder->text(), longPath);
    form.reject();
    EXPECT_EQ(Config->FavoriteBrowsFolder, longPath);

    // With a short path loaded the limit is back to 255, although the show before had to allow
    // more: of 300 typed characters 255 remain.
    Config->FavoriteBrowsFolder = QStringLiteral("/m/");
    form.show();
    form.edtFavoriteBrowsFolder->clear();
    QTest::keyClicks(form.edtFavoriteBrowsFolder, QString(300, u'y'));
    EXPECT_EQ(form.edtFavoriteBrowsFolder->text().size(), 255);
    form.reject();
}

TEST_F(ConfigFormTest, HelpOpensTheConfigurationSectionOfTheGuide)
{
    const QString guide = path("brisko.html");
    // An empty file is enough, since help only needs the guide to exist before opening it.
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Application::SetHelpFile(guide);
    ShellRecorder shell;
    form.show();
    form.btnHelp->click();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].toLocalFile(), guide);
    // The dialog opens the guide at this section; the UserGuide test below checks that the real
    // guide has it.
    EXPECT_EQ(shell.opened[0].fragment(), QStringLiteral("configuration"));
    EXPECT_TRUE(form.isVisible());
    form.reject();
}

TEST(UserGuide, HasTheSectionThatContextOneOpens)
{
    // The copy beside the programs, as the main window finds it.
    QFile guide(QCoreApplication::applicationDirPath() + QStringLiteral("/brisko.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    // Looks for the exact bytes, double quotes included. Renaming the id in the guide would leave
    // the Help button's link without a target, so the two must change together.
    EXPECT_TRUE(guide.readAll().contains("id=\"configuration\""));
}

} // namespace
