// The run over several players: one file a player, entries in row order, what is told in row order,
// each event for the file it belongs to.
#include "tests/support/RunFakes.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class JobsTest : public ::testing::Test, public RunFixture {
protected:
    EntryFolder& make(int count, RunOptions options = {}) { return RunFixture::make(count, 3, options); }
    QString openedOn(int player) const
    {
        const QStringList inputs = players[size_t(player)].calls.filter("InputOpen ");
        return inputs.isEmpty() ? QString() : QFileInfo(inputs.last().mid(10)).fileName();
    }
    void end(int player)
    {
        players[size_t(player)].NotifyInputState(XA_INPUT_OPENED);
        players[size_t(player)].NotifyPlayerState(XA_PLAYER_EOF);
    }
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
    players[1].NotifyError(); // b fails: its line waits for a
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
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsDone, fsDone, fsIdle, fsIdle}));
    EXPECT_EQ(view.settled, QStringList({"1 a.mp3=3", "2 b.mp3=3", "3 c.mp3=3", "4 d.mp3=1"}))
        << "e, never come to, is not told";
}

TEST_F(JobsTest, AbortKeepsEveryFileUnderWayAndCloseStopsEveryPlayer)
{
    make(4);
    run->StartRun();
    end(1);
    view.abortAnswer = msgbox::mrNo;
    ASSERT_TRUE(run->CloseQuery());
    for (int player : {0, 1, 2})
        EXPECT_EQ(players[size_t(player)].calls.filter("Pause").size(), 1) << player;
    EXPECT_EQ(states(), std::vector<int>({fsAborted, fsDone, fsAborted, fsAborted})) << "d had started on b's player";
    bool closed = false;
    run->WhenClosed([&closed] { closed = true; });
    run->Close();
    for (const FakePlayer& player : players)
        EXPECT_EQ(player.calls.mid(player.calls.size() - 3), QStringList({"Stop", "InputClose", "OutputClose"}));
    EXPECT_TRUE(run->IsOutputClosing());
    players[0].NotifyOutputState(XA_OUTPUT_CLOSED);
    players[2].NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_TRUE(run->IsOutputClosing()) << "player 1 has not closed yet";
    EXPECT_FALSE(closed);
    players[1].NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_FALSE(run->IsOutputClosing());
    EXPECT_TRUE(closed);
}

// What the library wrote: a wave file of `frames` sample frames of 16-bit stereo.
QByteArray Wave(quint32 frames)
{
    QByteArray bytes = QByteArray::fromHex("52494646") + QByteArray(4, '\0') + "WAVEfmt "
                     + QByteArray::fromHex("10000000"
                                           "0100"
                                           "0200"
                                           "44ac0000"
                                           "10b10200"
                                           "0400"
                                           "1000")
                     + "data" + QByteArray(4, '\0') + QByteArray(int(frames * 4), '\0');
    qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
    qToLittleEndian(quint32(frames * 4), bytes.data() + 40);
    return bytes;
}

TEST_F(JobsTest, WithOutputsVerifiedAFileIsDoneOnlyWhenItsClosedWaveFileHoldsWhatWasDecoded)
{
    RunOptions options;
    options.verifyOutputs = true;
    options.tags = false;
    EntryFolder& f = make(3, options);
    run->StartRun();
    EXPECT_EQ(players[0].calls.first(), "OutputOpen wav:" + f[0].WaveFile + " without tags");
    // a's file whole, b's short of its last frames; c's failed the library's check and was not put in place.
    EntryFolder::write(f[0].WaveFile, Wave(1152));
    EntryFolder::write(f[1].WaveFile, Wave(1000));
    for (int player : {0, 1, 2}) {
        players[size_t(player)].NotifyInputState(XA_INPUT_OPENED);
        players[size_t(player)].NotifyInputDecoded(1152, 4);
        players[size_t(player)].NotifyPlayerState(XA_PLAYER_EOF);
        EXPECT_EQ(players[size_t(player)].calls.last(), "OutputClose") << "closed to be looked at";
        EXPECT_EQ(files->entries[size_t(player)]->State, fsConverting) << "not done before it is checked";
    }
    players[1].NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_EQ(f[1].State, fsError);
    EXPECT_TRUE(report.lines.isEmpty()) << "b's line waits for a";
    players[2].NotifyOutputState(XA_OUTPUT_CLOSED, {0, 0, 0, "Cannot finish the output: it failed its check."});
    EXPECT_EQ(f[2].State, fsError);
    players[0].NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_EQ(f[0].State, fsDone);
    EXPECT_EQ(report.lines,
              QStringList({" '" + f[1].WaveFile + "' holds 4000 bytes of samples, but 4608 were decoded!",
                           "decoder error : " + f[2].FullPath + " (Cannot finish the output: it failed its check)"}));
    EXPECT_DOUBLE_EQ(run->Told().SecondsWritten(), 1152.0 / 44100);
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
    players[0].NotifyInputState(XA_INPUT_OPENED);
    EXPECT_EQ(players[0].calls.last(), "Play") << "not played twice";
    players[0].NotifyInputDecoded(10, 4);
    players[0].NotifyPlayerState(XA_PLAYER_EOF);
    EXPECT_EQ(players[0].calls.mid(3),
              QStringList({"OutputClose", "OutputOpen wav:" + f[3].WaveFile, "InputOpen " + f[3].FullPath, "Play"}));
    EXPECT_EQ(f[0].State, fsConverting) << "checked once closed";
    players[0].NotifyOutputState(XA_OUTPUT_CLOSED); // a's wave file isn't there: it fails, d runs on
    EXPECT_EQ(f[0].State, fsError);
    EXPECT_EQ(f[3].State, fsConverting);
    EXPECT_EQ(report.lines.size(), 1);
    EXPECT_EQ(view.closesScheduled, 0);
}

TEST_F(JobsTest, LateEventsOfAFileThatEndedNeverReachTheNextFileOnItsPlayer)
{
    // As the command line runs: checked outputs, played at once. a can't open its output (out of
    // file descriptors, say), and the library tells more of a after its player has taken d.
    RunOptions options;
    options.verifyOutputs = true;
    options.playAtOnce = true;
    const AcceptingCheck check;
    options.check = &check;
    EntryFolder& f = make(4, options);
    run->StartRun();
    FakePlayer& player = players[0];
    const quint32 a = player.lastFile;
    player.NotifyError("Cannot open the output: too many open files.");
    ASSERT_EQ(openedOn(0), "d.mp3");
    const QStringList aLine{"decoder error : " + f[0].FullPath + " (Cannot open the output: too many open files)"};
    ASSERT_EQ(report.lines, aLine);
    const quint32 d = player.lastFile;

    player.NotifyError("Cannot open \"" + f[0].FullPath + "\": too many open files.", a);
    player.NotifyInputState(XA_INPUT_OPENED, a);
    player.NotifyInputPosition(1, 2, a);
    player.NotifyInputDecoded(99, 4, a);
    player.NotifyPlayerState(XA_PLAYER_EOF, a);
    EXPECT_EQ(f[3].State, fsConverting) << "d goes on";
    EXPECT_EQ(view.progress, 0) << "a's position is not d's";
    EXPECT_EQ(report.lines, aLine) << "nothing more is said of a, nor charged to d";

    player.NotifyInputState(XA_INPUT_OPENED, d);
    player.NotifyInputDecoded(1152, 4, d);
    player.NotifyPlayerState(XA_PLAYER_EOF, d);
    for (int other : {1, 2})
        end(other);
    for (FakePlayer& each : players)
        each.NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_EQ(states(), std::vector<int>({fsError, fsDone, fsDone, fsDone}));
    EXPECT_EQ(report.lines, aLine);
    EXPECT_DOUBLE_EQ(run->Told().Seconds(3), 1152.0 / 44100) << "d's frames, not a's";
}

} // namespace
