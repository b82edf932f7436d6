// The main window's steps after a run: rows, sound, report and output folder.
#include "conversion/EndOfRun.h"

#include "tests/support/RunFakes.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the main window and logs each call that shows something as one line of text, so a
// test can compare the whole sequence and its order at once. A row is logged with the number of
// its state.
class RecordingActions : public EndOfRunActions {
public:
    int RowCount() const override { return int(rows.size()); }
    // Not bounds-checked: the caller has to keep `row` below RowCount().
    TFileParam* RowEntry(int row) const override { return rows[size_t(row)]; }
    void ShowRowState(int row, int32_t state) override { log << QStringLiteral("row %1=%2").arg(row).arg(state); }
    void PlayDoneSound() override { log << "sound"; }
    // The count is taken at the moment of the call, so a report that is emptied afterwards still
    // logs the number of errors it was shown with.
    void ShowErrorReport() override { log << QStringLiteral("report %1").arg(report->ErrorCount()); }
    void OpenFolder(const QString& path) override { log << "open " + path; }

    std::vector<TFileParam*> rows;
    const ErrorReport* report = nullptr;
    QStringList log;
};

class EndOfRunTest : public ::testing::Test, public RunFixture {
protected:
    EndOfRunTest()
    {
        make(2);
        actions.rows = files->list();
        actions.report = &report;
        settings.OutputFolder = files->dir.path();
        settings.SpecifyOutputFolder = true;
    }
    void startAndFinishFirst()
    {
        run->StartRun();
        player.NotifyInputState(XA_INPUT_OPENED);
        player.NotifyPlayerState(XA_PLAYER_EOF);
    }
    QStringList finish()
    {
        FinishConversionRun(ResultOf(*run), settings, report, actions);
        return actions.log;
    }

    RecordingActions actions;
    EndOfRunSettings settings;
};

TEST_F(EndOfRunTest, NothingHappensWhenNoFileWasStarted)
{
    files->existingWave(0);
    files->existingWave(1);
    view.overwriteReplies = {msgbox::mrNoToAll};
    settings.PlaySound = true;
    run->StartRun();
    run->Finish();
    EXPECT_TRUE(finish().isEmpty());
}

TEST_F(EndOfRunTest, AFinishedRunWritesRowsPlaysTheSoundAndOpensTheFolder)
{
    settings.PlaySound = true;
    startAndFinishFirst();
    player.NotifyInputState(XA_INPUT_OPENED);
    player.NotifyPlayerState(XA_PLAYER_EOF);
    run->Finish();
    EXPECT_EQ(finish(), QStringList({"row 0=3", "row 1=3", "sound", "open " + files->dir.path()}))
        << "no report without failures";
}

TEST_F(EndOfRunTest, AnAbortedRunPlaysNoSoundButStillOpensTheFolder)
{
    settings.PlaySound = true;
    startAndFinishFirst();
    view.abortAnswer = msgbox::mrNo;
    ASSERT_TRUE(run->CloseQuery());
    EXPECT_EQ(finish(), QStringList({"row 0=3", "row 1=4", "open " + files->dir.path()}));
}

TEST_F(EndOfRunTest, ARunWhoseEveryFileFailedShowsTheReportOnly)
{
    settings.PlaySound = true;
    player.broken = true;
    run->StartRun();
    run->Finish();
    EXPECT_EQ(finish(), QStringList({"row 0=0", "row 1=0", "report 2"}));
    EXPECT_EQ(report.ErrorCount(), 0) << "the report is emptied after it was shown";
}

TEST_F(EndOfRunTest, SettingsSwitchTheActionsOff)
{
    settings.PlaySound = false;
    settings.ShowErrorMessage = false;
    settings.OpenOutputFolder = false;
    player.broken = true;
    run->StartRun();
    player.broken = false;
    run->Finish();
    EXPECT_EQ(finish(), QStringList({"row 0=0", "row 1=0"}));
    EXPECT_EQ(report.ErrorCount(), 2) << "an unshown report keeps its lines until the next run";
}

TEST_F(EndOfRunTest, TheFolderOpensOnlyForAnOutputFolderRun)
{
    settings.SpecifyOutputFolder = false;
    startAndFinishFirst();
    run->Finish();
    EXPECT_FALSE(finish().join(",").contains("open"));
}

TEST_F(EndOfRunTest, AMissingOutputFolderOpensTheHomeFolder)
{
    settings.OutputFolder = files->dir.filePath("gone");
    startAndFinishFirst();
    run->Finish();
    EXPECT_EQ(finish().last(), "open " + QDir::homePath());
}

TEST_F(EndOfRunTest, RowsThatAreGoneAreLeftAlone)
{
    actions.rows.resize(1);
    startAndFinishFirst();
    run->Finish();
    EXPECT_EQ(finish().first(), "row 0=3");
    EXPECT_FALSE(actions.log.join(",").contains("row 1"));
}

} // namespace
