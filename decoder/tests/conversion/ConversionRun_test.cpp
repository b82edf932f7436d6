// The run's state machine against a recording stand-in for the decoding library.
#include "tests/support/RunFakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One fake player is enough here, so the Notify calls leave out the player index. The run is a
// plain member and exists from the start, but has no entries until make() gives it a list.
class RunTest : public ::testing::Test {
protected:
    // Some tests call this once per case with the same run. Each call replaces the folder and its
    // entries, so references from an earlier call are dead afterwards.
    EntryFolder& make(int count)
    {
        files = std::make_unique<EntryFolder>(count);
        run.SetRunList(files->list());
        return *files;
    }
    // The library opens the input, plays it to the end.
    void playToEnd()
    {
        // The input has to be reported open first: an EOF that comes before it does not end the
        // current file.
        run.NotifyInputState(XA_INPUT_OPENED);
        run.NotifyPlayerState(XA_PLAYER_PLAYING);
        run.NotifyPlayerState(XA_PLAYER_EOF);
    }
    QStringList opened() const { return player.calls.filter("InputOpen"); }
    // Plain ints let a test compare the whole list with one literal, row by row.
    std::vector<int> states() const
    {
        std::vector<int> all;
        for (const auto& entry : files->entries)
            all.push_back(entry->State);
        return all;
    }

    FakePlayer player;
    FakeView view;
    ErrorLines report;
    // The run is given this variable itself, not a copy of its value: tests change it after
    // construction, and an answer with "Always overwrite" switches it off.
    bool overwritePrompt = true;
    // Initialised from the four members above, so it must stay declared after them.
    ConversionRun run{player, view, report, overwritePrompt};
    std::unique_ptr<EntryFolder> files;
};

TEST_F(RunTest, ConvertsEveryEntryInOrderThenSchedulesTheClose)
{
    EntryFolder& f = make(3);
    // Put in before the start to show that StartRun clears the report.
    report.AddError("line of an earlier run");
    run.StartRun();
    EXPECT_TRUE(report.lines.isEmpty());
    // The output is opened before the input, and there is no Play yet: that waits until the input
    // is reported open.
    EXPECT_EQ(player.calls, QStringList({"OutputOpen wav:" + f[0].WaveFile, "InputOpen " + f[0].FullPath}));
    EXPECT_EQ(f[0].State, fsConverting);
    EXPECT_EQ(run.GetCurrentIndex(), 0);

    run.NotifyInputState(XA_INPUT_OPENED);
    EXPECT_EQ(player.calls.last(), "Play");
    // 50 of 200 is a quarter, which on a progress span of 400 gives 100.
    run.NotifyInputPosition(50, 200);
    EXPECT_EQ(view.progress, 100);
    run.NotifyPlayerState(XA_PLAYER_EOF);
    EXPECT_EQ(f[0].State, fsDone);
    EXPECT_EQ(view.progress, 0) << "the next file starts at 0";
    playToEnd();
    // Two of three files have ended, so the close must not be scheduled yet; the third end does
    // that.
    EXPECT_EQ(view.closesScheduled, 0);
    playToEnd();

    EXPECT_EQ(states(), std::vector<int>({fsDone, fsDone, fsDone}));
    EXPECT_EQ(opened(),
              QStringList({"InputOpen " + f[0].FullPath, "InputOpen " + f[1].FullPath, "InputOpen " + f[2].FullPath}));
    // The view counts rows from 1, while GetCurrentIndex() counts from 0.
    EXPECT_EQ(view.shownFiles, QStringList({"1 of 3: a.mp3", "2 of 3: b.mp3", "3 of 3: c.mp3"}));
    EXPECT_EQ(view.stateText, "EOF");
    EXPECT_EQ(view.closesScheduled, 1);
    EXPECT_EQ(run.GetStartedCount(), 3);
    EXPECT_EQ(run.GetDoneCount(), 3);
    EXPECT_TRUE(view.asked.isEmpty());

    // Finish() marks the run as over. Without it CloseQuery would still ask, even with all files
    // done.
    run.Finish();
    EXPECT_TRUE(run.CloseQuery()) << "a finished run closes without a question";
    EXPECT_EQ(view.abortQuestions, 0);
    EXPECT_FALSE(run.IsAborted());
    run.Close();
    // The closing calls are made after a complete run too, since the library may still hold the
    // last file.
    EXPECT_EQ(player.calls.mid(player.calls.size() - 3), QStringList({"Stop", "InputClose", "OutputClose"}));
}

TEST_F(RunTest, PlayerStatesNameTheStateLabel)
{
    make(1);
    run.StartRun();
    const std::vector<std::pair<int, QString>> cases = {{XA_PLAYER_STOPPED, "STOPPED"},
                                                        {XA_PLAYER_PLAYING, "Converting in progress"},
                                                        {XA_PLAYER_PAUSED, "Stop"},
                                                        {7, "Stop"}};
    // Paused and the bare 7 share one text, so "Stop" is also what a state without a text of its
    // own shows. EOF is left out because it would end the file.
    for (const auto& [state, text] : cases) {
        run.NotifyPlayerState(state);
        EXPECT_EQ(view.stateText, text) << state;
    }
}

// One row per case: which wave files exist, the answers given in order, "Always overwrite".
struct OverwriteCase {
    const char* name;
    // Row numbers from 0 of the entries whose wave file is there before the run.
    std::vector<int> existing;
    // Taken from the front, one for each question. An empty list goes with a case in which no
    // question may come.
    std::deque<int> answers;
    bool prompt;
    // Whether "Always overwrite" is ticked when the question is answered.
    bool always;
    QStringList expectAsked; // file names asked about
    std::vector<int> expectStates;
    QStringList expectStarted; // file names started
    // The prompt setting after the run: it ends up off if it was off before or if "Always
    // overwrite" was ticked.
    bool expectPromptAfter;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const OverwriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverwriteTest : public RunTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, AnswersDecideWhatIsStarted)
{
    const OverwriteCase& c = GetParam();
    EntryFolder& f = make(4);
    for (int i : c.existing)
        f.existingWave(i);
    overwritePrompt = c.prompt;
    view.overwriteReplies = c.answers;
    view.alwaysOverwrite = c.always;

    run.StartRun();
    // Each pass ends one file, and the run then moves on by itself past skipped entries to the
    // next one it can start. The loop is over when nothing was left to start.
    while (run.IsFileRunning())
        playToEnd();

    QStringList asked;
    for (const QString& wave : view.asked)
        asked << QFileInfo(wave).fileName();
    EXPECT_EQ(asked, c.expectAsked);
    EXPECT_EQ(states(), c.expectStates);
    QStringList started;
    // The ten characters of "InputOpen " are cut off to leave the path.
    for (const QString& call : opened())
        started << QFileInfo(call.mid(10)).fileName();
    EXPECT_EQ(started, c.expectStarted);
    EXPECT_EQ(overwritePrompt, c.expectPromptAfter);
    EXPECT_EQ(view.closesScheduled, 1);
    EXPECT_TRUE(report.lines.isEmpty());
    // Only rows that existed before and were not started are checked; a started one is free to be
    // overwritten.
    for (int i : c.existing) {
        if (!c.expectStarted.contains(f[i].FileName)) {
            EXPECT_EQ(EntryFolder::read(f[i].WaveFile), "old") << "a skipped wave file stays as it was";
        }
    }
}

constexpr int D = fsDone, I = fsIdle;
using msgbox::mrCancel, msgbox::mrNo, msgbox::mrNoToAll, msgbox::mrYes, msgbox::mrYesToAll;

// Values stand in the order of the struct's fields. In the No to all case a, b and d exist: the
// answer at a also skips b and d, and only c, which has no wave file, converts, giving I, I, D, I.
// When "Always overwrite" comes with No, a is still skipped, but the prompt goes off and c is
// overwritten unasked. Cancel at b leaves b, c and d idle, yet a close is scheduled as after a
// full run.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"YesAndNo",
                      {0, 2},
                      {mrYes, mrNo},
                      true,
                      false,
                      {"a.WAV", "c.WAV"},
                      {D, D, I, D},
                      {"a.mp3", "b.mp3", "d.mp3"},
                      true},
        OverwriteCase{"NoToAllSkipsLaterExistingOnesWithoutAsking",
                      {0, 1, 3},
                      {mrNoToAll},
                      true,
                      false,
                      {"a.WAV"},
                      {I, I, D, I},
                      {"c.mp3"},
                      true},
        OverwriteCase{"YesToAllOverwritesTheRest",
                      {0, 1, 3},
                      {mrYesToAll},
                      true,
                      false,
                      {"a.WAV"},
                      {D, D, D, D},
                      {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
                      true},
        OverwriteCase{
            "CancelEndsTheRunLikeAFinishedOne", {1}, {mrCancel}, true, false, {"b.WAV"}, {D, I, I, I}, {"a.mp3"}, true},
        OverwriteCase{"NoQuestionWhenThePromptIsOff",
                      {0, 1},
                      {},
                      false,
                      false,
                      {},
                      {D, D, D, D},
                      {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
                      false},
        OverwriteCase{"AlwaysOverwriteWithNoSkipsThisOneAndAsksNoMore",
                      {0, 2},
                      {mrNo},
                      true,
                      true,
                      {"a.WAV"},
                      {I, D, D, D},
                      {"b.mp3", "c.mp3", "d.mp3"},
                      false},
        OverwriteCase{"AnyOtherAnswerSkipsLikeNo",
                      {0},
                      {0},
                      true,
                      false,
                      {"a.WAV"},
                      {I, D, D, D},
                      {"b.mp3", "c.mp3", "d.mp3"},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, CancelAtTheQuestionKeepsTheRestQueued)
{
    EntryFolder& f = make(3);
    f.existingWave(1);
    view.overwriteReplies = {mrCancel};
    run.StartRun();
    playToEnd();
    // The index is not moved past b, whose question was cancelled, so b and c both stay queued.
    EXPECT_EQ(run.GetNextIndex(), 1) << "the cancelled entry is where the run stopped";
    EXPECT_EQ(run.GetDoneCount(), 1);
    EXPECT_EQ(view.closesScheduled, 1);
    run.Finish();
    // Entries left in the queue do not matter to the close: once Finish() was called, no question
    // comes and the run does not count as aborted.
    EXPECT_TRUE(run.CloseQuery());
    EXPECT_FALSE(run.IsAborted());
    EXPECT_EQ(view.abortQuestions, 0);
}

TEST_F(RunTest, TheQuestionIsAskedAboutTheWavePath)
{
    EntryFolder& f = make(1);
    f.existingWave(0);
    view.overwriteReplies = {mrYes};
    run.StartRun();
    EXPECT_EQ(view.asked, QStringList{f[0].WaveFile});
    // The answer stays readable after the question has been dealt with.
    EXPECT_EQ(run.GetLastAnswer(), mrYes);
}

TEST_F(RunTest, AWaveFileThatCantBeWrittenFailsItsEntryAndTheRunGoesOn)
{
    EntryFolder& f = make(3);
    overwritePrompt = false;
    QDir().mkdir(f[0].WaveFile); // a folder where the wave file should go
    EntryFolder::write(f[1].WaveFile, "held");
    // flock belongs to the open file description, so a lock taken through this descriptor also
    // blocks another open of the same file in this process. That lets the test play the other
    // program.
    const int held = ::open(f[1].WaveFile.toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0); // another program has it locked

    run.StartRun();
    // a and b both fail inside StartRun, which goes on to c in the same call; the library never
    // hears of the two.
    EXPECT_EQ(opened(), QStringList{"InputOpen " + f[2].FullPath});
    // The lock is held until the run is over, so b cannot become writable halfway.
    playToEnd();
    ::close(held);

    EXPECT_EQ(states(), std::vector<int>({fsError, fsError, fsDone}));
    const QString tail = "' can not be create, please checks whether the file in uses by other applications!";
    EXPECT_EQ(report.lines, QStringList({" '" + f[0].WaveFile + tail, " '" + f[1].WaveFile + tail}));
    EXPECT_EQ(EntryFolder::read(f[1].WaveFile), "held") << "testing a wave file doesn't truncate it";
    // Entries that fail before the library is called still count as started, but not as done.
    EXPECT_EQ(run.GetStartedCount(), 3);
    EXPECT_EQ(run.GetDoneCount(), 1);
}

TEST_F(RunTest, CanWriteFile)
{
    QTemporaryDir dir;
    const QString free = dir.filePath("free.WAV");
    // A path with no file yet counts as writable, since that is the normal case for a new wave
    // file.
    EXPECT_TRUE(ConversionRun::CanWriteFile(dir.filePath("missing.WAV")));
    EntryFolder::write(free, "x");
    EXPECT_TRUE(ConversionRun::CanWriteFile(free));
    // A folder is refused although it exists and its owner may write into it.
    EXPECT_FALSE(ConversionRun::CanWriteFile(dir.path()));
    if (geteuid() != 0) { // root may write anything
        QFile(free).setPermissions(QFileDevice::ReadOwner);
        EXPECT_FALSE(ConversionRun::CanWriteFile(free));
    }
}

TEST_F(RunTest, ALibraryThatCantBeUsedFailsEveryEntry)
{
    EntryFolder& f = make(2);
    // The fake's calls now fail with the reason "library not loaded".
    player.broken = true;
    // Each entry fails as soon as it is tried, so the whole list is used up and the close
    // scheduled before this returns.
    run.StartRun();
    EXPECT_EQ(states(), std::vector<int>({fsError, fsError}));
    EXPECT_EQ(report.lines, QStringList({"decoder error : " + f[0].FullPath + " (library not loaded)",
                                         "decoder error : " + f[1].FullPath + " (library not loaded)"}));
    EXPECT_EQ(run.GetStartedCount(), 2);
    EXPECT_EQ(run.GetDoneCount(), 0);
    EXPECT_EQ(view.closesScheduled, 1);
    run.Finish();
    run.Close(); // the closing calls fail quietly
    // The closing calls failed, so no XA_OUTPUT_CLOSED will follow. If the run still counted as
    // closing, whoever waits for the output would wait for ever.
    EXPECT_FALSE(run.IsOutputClosing()) << "no close to wait for";
}

TEST_F(RunTest, ADecoderErrorFailsTheCurrentFileAndTheRunGoesOn)
{
    EntryFolder& f = make(3);
    run.StartRun();
    playToEnd();
    run.NotifyInputState(XA_INPUT_OPENED);
    // The library's reason ends with a full stop, which the report line drops before its closing
    // bracket.
    run.NotifyError("Cannot decode \"" + f[1].FullPath + "\": bad data.");
    EXPECT_EQ(f[1].State, fsError);
    EXPECT_EQ(report.lines,
              QStringList{"decoder error : " + f[1].FullPath + " (Cannot decode \"" + f[1].FullPath + "\": bad data)"})
        << "the line as it stands, the library's reason after it";
    // The error moves the run on to c at once, without waiting for an EOF of b.
    EXPECT_EQ(run.GetCurrentIndex(), 2);

    // c's input has not been reported open yet, so this EOF cannot be its own and is ignored.
    // playToEnd() below reports the opening first, and then the EOF counts.
    run.NotifyPlayerState(XA_PLAYER_EOF); // the failed file's own end comes late
    EXPECT_EQ(f[2].State, fsConverting) << "a late end of the failed file doesn't end the next one";
    EXPECT_EQ(run.GetDoneCount(), 1);
    playToEnd();
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsError, fsDone}));
    EXPECT_EQ(view.closesScheduled, 1);
    // With no file to blame, the error is dropped: the count stays at the one line of b.
    run.NotifyError(); // nothing is running any more
    EXPECT_EQ(report.ErrorCount(), 1);
}

TEST_F(RunTest, AWaveFileThatIsItsOwnSourceIsNeverWritten)
{
    // The wave path is the source itself, a symbolic link to it or a hard link to it.
    const std::vector<std::function<void(const QString& source, const QString& wave)>> links = {
        {},
        [](const QString& source, const QString& wave) { QFile::link(source, wave); },
        [](const QString& source, const QString& wave) { ::link(QFile::encodeName(source), QFile::encodeName(wave)); }};
    // The first case is an empty function and makes no link.
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        EntryFolder& f = make(2);
        // An empty std::function tests false, and calling it would throw; for that case the wave
        // path is set to the source path itself.
        if (links[i])
            links[i](f[0].FullPath, f[0].WaveFile);
        else
            f[0].WaveFile = f[0].FullPath;
        // The prompt is on for the symbolic link only. Even then nothing is asked, so the test for
        // the source comes before the overwrite question, and no answer can get past it.
        overwritePrompt = i == 1; // also with the question off ("overwrite")
        player.calls.clear();
        view.asked.clear();
        run.StartRun();
        EXPECT_TRUE(view.asked.isEmpty());
        EXPECT_EQ(f[0].State, fsError);
        // The report holds one line in each pass because StartRun clears it.
        EXPECT_EQ(report.lines,
                  QStringList{" '" + f[0].WaveFile + "' is the MPEG file itself, it can not be overwritten!"});
        EXPECT_EQ(opened(), QStringList{"InputOpen " + f[1].FullPath});
        // Still the source's first content: the entry was refused before anything opened it for
        // writing.
        EXPECT_EQ(EntryFolder::read(f[0].FullPath), "mpeg");
    }
}

TEST_F(RunTest, ALaterEntryNeverWritesOverAWaveFileOfThisRun)
{
    // a.mp3 and b.mp3 both aim at a.WAV, also through a link to their folder; whatever the
    // overwrite rule and the answers, the second fails with a line that names both.
    struct Case {
        const char* what;
        bool prompt;
        std::deque<int> answers;
        bool throughLink;
    };
    const Case cases[] = {
        {"overwrite without asking", false, {}, false},
        {"yes to all", true, {mrYesToAll}, false},
        {"through a link to the folder", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryFolder& f = make(3);
        // a.WAV exists before the run, so with the prompt on a asks its question. b then fails
        // without one, even after Yes to all.
        f.existingWave(0);
        const QString linked = f.dir.filePath("linked");
        // The link sits in the folder and points back to it, so linked/a.WAV is another spelling
        // of the same file. Comparing the paths as text would miss that.
        ASSERT_TRUE(QFile::link(f.dir.path(), linked));
        f[1].WaveFile = c.throughLink ? QDir(linked).filePath("a.WAV") : f[0].WaveFile;
        overwritePrompt = c.prompt;
        view.overwriteReplies = c.answers;
        view.asked.clear();
        player.calls.clear();
        run.StartRun();
        // Two ends are enough for three entries: the first ends a, b fails without being played,
        // and the second ends c.
        playToEnd();
        playToEnd();
        EXPECT_EQ(states(), std::vector<int>({fsDone, fsError, fsDone}));
        EXPECT_EQ(report.lines, QStringList{" '" + f[1].WaveFile + "' is the wave file of '" + f[0].FullPath
                                            + "' in this run, '" + f[1].FullPath + "' can not be converted to it!"});
        EXPECT_EQ(opened(), QStringList({"InputOpen " + f[0].FullPath, "InputOpen " + f[2].FullPath}));
        EXPECT_EQ(view.asked.size(), c.prompt ? 1 : 0) << "asked about a.WAV before the first only";
        EXPECT_EQ(run.GetStartedCount(), 3);
    }
}

TEST_F(RunTest, ClosingBeforeAnythingStartedNeedsNoQuestion)
{
    EntryFolder& f = make(2);
    f.existingWave(0);
    f.existingWave(1);
    // One No to all skips both entries, so StartRun reaches the end of the list with nothing
    // started and schedules the close itself.
    view.overwriteReplies = {mrNoToAll};
    run.StartRun();
    EXPECT_EQ(view.closesScheduled, 1);
    // Finish() has not been called here. The question is left out because no file was started,
    // though the run counts as aborted all the same.
    EXPECT_TRUE(run.CloseQuery()) << "closed during the 200 ms before the timer";
    EXPECT_TRUE(run.IsAborted());
    EXPECT_EQ(view.abortQuestions, 0);
    EXPECT_EQ(run.GetStartedCount(), 0);
}

TEST_F(RunTest, AbortThenYesMarksThisRunsFilesAndDeletesThemWhenTheOutputCloses)
{
    EntryFolder& f = make(5);
    f.existingWave(1);           // skipped with No: not this run's
    QDir().mkdir(f[2].WaveFile); // fails
    view.overwriteReplies = {mrNo};
    run.StartRun();
    // The fake player writes no files, so the test puts them where the library would have.
    EntryFolder::write(f[0].WaveFile, "RIFF done");
    playToEnd(); // a done; b skipped; c error; d starts
    EntryFolder::write(f[3].WaveFile, "RIFF partial");
    run.NotifyInputState(XA_INPUT_OPENED);

    // Yes asks for the files of this run to be deleted.
    view.abortAnswer = mrYes;
    EXPECT_TRUE(run.CloseQuery());
    EXPECT_EQ(player.calls.filter("Pause").size(), 1);
    EXPECT_TRUE(run.IsAborted());
    // a, already done, and d, under way, are marked for deletion. The skipped b, the failed c and
    // the untouched e keep their states, and the view is told of the two changes only, with 5 for
    // fsAbortDeleted.
    EXPECT_EQ(states(), std::vector<int>({fsAbortDeleted, fsIdle, fsError, fsAbortDeleted, fsIdle}));
    EXPECT_EQ(view.entryStates, QStringList({"a.mp3=5", "d.mp3=5"}));
    // The states change at once, but the files are only noted for deletion; they go when the
    // output is reported closed.
    EXPECT_TRUE(run.IsDeletePending());
    run.Close();
    EXPECT_TRUE(run.IsOutputClosing());

    // Events of the stopped file can still arrive after Close(). They must not mark d as done,
    // start e or play anything again.
    run.NotifyPlayerState(XA_PLAYER_EOF); // late events of the stopped file change nothing
    run.NotifyInputState(XA_INPUT_OPENED);
    EXPECT_EQ(player.calls.filter("Play").size(), 2) << "a's and d's";
    EXPECT_EQ(f[3].State, fsAbortDeleted);

    EXPECT_TRUE(QFile::exists(f[0].WaveFile)) << "nothing goes before the library has closed the output";
    // This event does the deleting and ends the closing state together.
    run.NotifyOutputState(XA_OUTPUT_CLOSED);
    EXPECT_FALSE(run.IsDeletePending());
    EXPECT_FALSE(run.IsOutputClosing());
    EXPECT_FALSE(QFile::exists(f[0].WaveFile));
    EXPECT_FALSE(QFile::exists(f[3].WaveFile));
    // b's file is from before the run and c's path is a folder the run never wrote, so both must
    // survive the deletion.
    EXPECT_EQ(EntryFolder::read(f[1].WaveFile), "old");
    EXPECT_TRUE(QFileInfo(f[2].WaveFile).isDir());
    EXPECT_EQ(report.ErrorCount(), 1) << "only the failure of c";
}

TEST_F(RunTest, AbortThenNoKeepsWhatWasWrittenAndMarksTheInterruptedFile)
{
    make(3);
    run.StartRun();
    playToEnd();
    run.NotifyInputState(XA_INPUT_OPENED);
    view.abortAnswer = mrNo;
    EXPECT_TRUE(run.CloseQuery());
    // With No, a stays done, and only b, cut off in the middle, becomes fsAborted. c was not
    // started and stays idle.
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsAborted, fsIdle}));
    // Only b changed, so only b is told, with 4 for fsAborted.
    EXPECT_EQ(view.entryStates, QStringList{"b.mp3=4"});
    EXPECT_FALSE(run.IsDeletePending());
}

TEST_F(RunTest, AbortThenCancelResumesTheRun)
{
    EntryFolder& f = make(2);
    run.StartRun();
    run.NotifyInputState(XA_INPUT_OPENED);
    view.abortAnswer = mrCancel;
    EXPECT_FALSE(run.CloseQuery());
    EXPECT_FALSE(run.IsAborted());
    // The player is paused before the question is asked, and Cancel has to undo that with a Play.
    EXPECT_EQ(player.calls.mid(player.calls.size() - 2), QStringList({"Pause", "Play"}));
    EXPECT_EQ(f[0].State, fsConverting);
    // a's input was reported open before the question, so its EOF alone is enough to end it; b
    // then needs the full sequence.
    run.NotifyPlayerState(XA_PLAYER_EOF);
    playToEnd();
    EXPECT_EQ(run.GetDoneCount(), 2);
    EXPECT_EQ(view.closesScheduled, 1);
}

TEST_F(RunTest, AFileEndingDuringTheAbortQuestionWaitsForTheAnswer)
{
    struct Case {
        int answer;
        std::vector<int> states;
        bool canClose;
    };
    // The file ends while the question is open, and the answer decides the rest: No leaves it
    // done, Yes marks it for deletion though it is complete, and Cancel lets the run go on to the
    // second entry.
    for (const Case& c : {Case{mrNo, {fsDone, fsIdle}, true}, Case{mrYes, {fsAbortDeleted, fsIdle}, true},
                          Case{mrCancel, {fsDone, fsConverting}, false}}) {
        make(2);
        player.calls.clear();
        // The same run serves all three passes, so a start has to clear the abort and the counts
        // of the pass before; the done count is 1 each time.
        run.StartRun();
        run.NotifyInputState(XA_INPUT_OPENED);
        view.abortAnswer = c.answer;
        // Runs inside CloseQuery, at the point where the user would be looking at the question.
        view.whileAskingAbort = [this] {
            run.NotifyPlayerState(XA_PLAYER_EOF);
            EXPECT_EQ(opened().size(), 1) << "no file starts while the question is open";
            EXPECT_FALSE(run.CloseQuery()) << "a second close waits for the first question";
        };
        EXPECT_EQ(run.CloseQuery(), c.canClose) << c.answer;
        EXPECT_EQ(states(), c.states) << c.answer;
        // A file that was done and then marked for deletion still counts as done.
        EXPECT_EQ(run.GetDoneCount(), 1);
        // The one Play is from the opened input. After Cancel the second entry is open but not
        // played, since its own input has not been reported open.
        EXPECT_EQ(player.calls.filter("Play").size(), 1) << "nothing resumes a file that has ended";
        view.whileAskingAbort = nullptr;
    }
}

TEST_F(RunTest, TheInputOpenedDuringTheAbortQuestionStaysPausedUntilCancel)
{
    make(1);
    run.StartRun();
    view.abortAnswer = mrCancel;
    // The input opens after the pause. Playing it then would start the conversion behind the open
    // question, so the Play is left to Cancel.
    view.whileAskingAbort = [this] { run.NotifyInputState(XA_INPUT_OPENED); };
    EXPECT_FALSE(run.CloseQuery());
    EXPECT_EQ(player.calls.filter("Play").size(), 1) << "only Cancel resumes";
    EXPECT_EQ(player.calls.last(), "Play");
}

TEST_F(RunTest, AbortingDuringTheCloseDelayAsksAndKeepsFinishedRowsDone)
{
    EntryFolder& f = make(1);
    run.StartRun();
    playToEnd();
    // The close is scheduled, but Finish() has not been called, so the run is not over yet and
    // CloseQuery still asks.
    ASSERT_EQ(view.closesScheduled, 1);
    view.abortAnswer = mrNo;
    EXPECT_TRUE(run.CloseQuery());
    EXPECT_EQ(view.abortQuestions, 1);
    EXPECT_TRUE(run.IsAborted());
    // No marks only interrupted files as aborted, and here none was under way.
    EXPECT_EQ(f[0].State, fsDone);
    EXPECT_TRUE(player.calls.filter("Pause").isEmpty()) << "nothing is playing";
}

TEST(ProgressPosition, ScalesTheLibrarysPosition)
{
    struct Case {
        quint32 offset, range;
        int span, expected;
    };
    // The result is offset * span / range, rounded down: 1 of 3 on 400 gives 133. A range of 0
    // gives 0 instead of a division by zero, and an offset beyond the range stops at the span.
    // 4,000,000,000 * 400 does not fit in 32 bits, so the product needs a wider type; the quotient
    // is about 372.5 and gives 372.
    for (const Case& c : {Case{0, 100, 400, 0}, Case{50, 100, 400, 200}, Case{1, 3, 400, 133}, Case{100, 100, 400, 400},
                          Case{7, 0, 400, 0}, Case{4'000'000'000u, 4'294'967'295u, 400, 372}, Case{200, 100, 400, 400},
                          Case{1, 2, 100, 50}}) {
        EXPECT_EQ(ProgressPosition(c.offset, c.range, c.span), c.expected) << c.offset << "/" << c.range;
    }
}

} // namespace
