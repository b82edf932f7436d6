// The run over several players: one file a player, entries in row order, what is told in row order.
#include "tests/support/RunFakes.h"

#include <gtest/gtest.h>

namespace {

class JobsTest : public ::testing::Test {
protected:
    EntryFolder& make(int count, RunOptions options = {})
    {
        files = std::make_unique<EntryFolder>(count);
        run = std::make_unique<ConversionRun>(std::vector<ConversionPlayer*>{&players[0], &players[1], &players[2]},
                                              view, report, overwritePrompt, options);
        run->SetRunList(files->list());
        return *files;
    }
    QString openedOn(int player) const
    {
        const QStringList inputs = players[size_t(player)].calls.filter("InputOpen ");
        return inputs.isEmpty() ? QString() : QFileInfo(inputs.last().mid(10)).fileName();
    }
    void end(int player)
    {
        run->NotifyInputState(XA_INPUT_OPENED, player);
        run->NotifyPlayerState(XA_PLAYER_EOF, player);
    }

    FakePlayer players[3];
    FakeView view;
    ErrorLines report;
    bool overwritePrompt = true;
    std::unique_ptr<ConversionRun> run;
    std::unique_ptr<EntryFolder> files;
};

TEST_F(JobsTest, EachPlayerTakesTheNextEntryAndWhatIsToldKeepsRowOrder)
{
    EntryFolder& f = make(5);
    run->StartRun();
    EXPECT_EQ(QStringList({openedOn(0), openedOn(1), openedOn(2)}), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(f[3].State, fsIdle) << "no fourth player";

    end(2); // c ends first: its player takes d; c is told after a and b
    EXPECT_EQ(f[2].State, fsDone);
    EXPECT_EQ(openedOn(2), "d.mp3");
    EXPECT_TRUE(view.settled.isEmpty());
    run->NotifyError({}, 1); // b fails: its line waits for a
    EXPECT_EQ(openedOn(1), "e.mp3");
    EXPECT_TRUE(report.lines.isEmpty());

    end(0);
    EXPECT_EQ(view.settled, QStringList({"1 a.mp3=3", "2 b.mp3=0", "3 c.mp3=3"}));
    EXPECT_EQ(report.lines, QStringList({"decoder error : " + f[1].FullPath}));
    EXPECT_EQ(view.closesScheduled, 0);
    end(1);
    EXPECT_EQ(view.closesScheduled, 0) << "d still runs";
    end(2);
    EXPECT_EQ(view.settled.size(), 5);
    EXPECT_EQ(view.closesScheduled, 1);
    EXPECT_EQ(run->GetDoneCount(), 4);
    EXPECT_EQ(run->GetStartedCount(), 5);
}

TEST_F(JobsTest, QuestionsComeInRowOrderAndACancelLetsTheFilesUnderWayFinish)
{
    EntryFolder& f = make(5);
    f.existingWave(1);
    f.existingWave(3);
    view.overwriteReplies = {msgbox::mrYes, msgbox::mrCancel};
    run->StartRun();
    EXPECT_EQ(view.asked, QStringList({f[1].WaveFile})) << "b is asked about before it starts";
    EXPECT_EQ(QStringList({openedOn(0), openedOn(1), openedOn(2)}), QStringList({"a.mp3", "b.mp3", "c.mp3"}));

    end(1); // d is asked about next, and cancelled: nothing more starts
    EXPECT_EQ(view.asked, QStringList({f[1].WaveFile, f[3].WaveFile}));
    EXPECT_EQ(openedOn(1), "b.mp3");
    EXPECT_EQ(view.closesScheduled, 0) << "a and c still run";
    end(0);
    end(2);
    EXPECT_EQ(view.closesScheduled, 1);
    EXPECT_EQ(std::vector<int>({f[0].State, f[1].State, f[2].State, f[3].State, f[4].State}),
              std::vector<int>({fsDone, fsDone, fsDone, fsIdle, fsIdle}));
    EXPECT_EQ(view.settled, QStringList({"1 a.mp3=3", "2 b.mp3=3", "3 c.mp3=3", "4 d.mp3=1"}))
        << "e, never come to, is not told";
}

TEST_F(JobsTest, AbortKeepsEveryFileUnderWayAndCloseStopsEveryPlayer)
{
    EntryFolder& f = make(4);
    run->StartRun();
    end(1);
    view.abortAnswer = msgbox::mrNo;
    ASSERT_TRUE(run->CloseQuery());
    for (int player : {0, 1, 2})
        EXPECT_EQ(players[player].calls.filter("Pause").size(), 1) << player;
    EXPECT_EQ(std::vector<int>({f[0].State, f[1].State, f[2].State, f[3].State}),
              std::vector<int>({fsAborted, fsDone, fsAborted, fsAborted}))
        << "d had started on b's player";
    run->Close();
    for (const FakePlayer& player : players)
        EXPECT_EQ(player.calls.mid(player.calls.size() - 3), QStringList({"Stop", "InputClose", "OutputClose"}));
    EXPECT_TRUE(run->IsOutputClosing());
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 0);
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 2);
    EXPECT_TRUE(run->IsOutputClosing()) << "player 1 has not closed yet";
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 1);
    EXPECT_FALSE(run->IsOutputClosing());
}

TEST_F(JobsTest, WithOutputsVerifiedAFileIsDoneOnlyWhenItsClosedWaveFileHoldsWhatWasDecoded)
{
    RunOptions options;
    options.verifyOutputs = true;
    options.tags = false;
    EntryFolder& f = make(3, options);
    run->StartRun();
    EXPECT_EQ(players[0].calls.first(), "OutputOpen wav:" + f[0].WaveFile + " without tags");
    for (int player : {0, 1, 2}) {
        run->NotifyInputState(XA_INPUT_OPENED, player);
        run->NotifyInputDecoded(1152, 4, player);
        run->NotifyPlayerState(XA_PLAYER_EOF, player);
        EXPECT_EQ(players[player].calls.last(), "OutputClose") << "closed to be looked at";
        EXPECT_EQ(files->entries[size_t(player)]->State, fsConverting) << "not done before it is checked";
    }
    // What the library read back of the files it closed: a's whole, b's short of its last frames;
    // c's failed its check and was not put in place.
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 1, {1000, 4, 44100, {}});
    EXPECT_EQ(f[1].State, fsError);
    EXPECT_TRUE(report.lines.isEmpty()) << "b's line waits for a";
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 2, {0, 0, 0, "Cannot finish the output: it failed its check."});
    EXPECT_EQ(f[2].State, fsError);
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 0, {1152, 4, 44100, {}});
    EXPECT_EQ(f[0].State, fsDone);
    EXPECT_EQ(report.lines,
              QStringList({" '" + f[1].WaveFile + "' holds 4000 bytes of samples, but 4608 were decoded!",
                           "decoder error : " + f[2].FullPath + " (Cannot finish the output: it failed its check)"}));
    EXPECT_DOUBLE_EQ(run->GetSecondsWritten(), 1152.0 / 44100);
    EXPECT_EQ(run->GetDoneCount(), 1);
    EXPECT_EQ(view.closesScheduled, 1);
}

TEST_F(JobsTest, APlayerTakesTheNextFileWhileItsLastOneIsChecked)
{
    RunOptions options;
    options.verifyOutputs = true;
    options.playAtOnce = true;
    EntryFolder& f = make(4, options);
    run->StartRun();
    EXPECT_EQ(players[0].calls, QStringList({"OutputOpen wav:" + f[0].WaveFile, "InputOpen " + f[0].FullPath, "Play"}))
        << "played with its input";
    run->NotifyInputState(XA_INPUT_OPENED, 0);
    EXPECT_EQ(players[0].calls.last(), "Play") << "not played twice";
    run->NotifyInputDecoded(10, 4, 0);
    run->NotifyPlayerState(XA_PLAYER_EOF, 0);
    EXPECT_EQ(players[0].calls.mid(3),
              QStringList({"OutputClose", "OutputOpen wav:" + f[3].WaveFile, "InputOpen " + f[3].FullPath, "Play"}));
    EXPECT_EQ(f[0].State, fsConverting) << "checked once closed";
    run->NotifyOutputState(XA_OUTPUT_CLOSED, 0); // a's wave file isn't there: it fails, d runs on
    EXPECT_EQ(f[0].State, fsError);
    EXPECT_EQ(f[3].State, fsConverting);
    EXPECT_EQ(report.lines.size(), 1);
    EXPECT_EQ(view.closesScheduled, 0);
}

} // namespace
