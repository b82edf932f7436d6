// The playback's decisions, driven with recording stand-ins for the library and the window.
#include "playback/PlaybackRun.h"
#include "xaudio/XaudioPlayer.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records each library call as text, in order, so a test can compare the exact sequence. The two
// flags turn calls into failures.
class FakePlaybackPlayer : public PlaybackPlayer {
public:
    void InputOpen(const QString& name) override { call("InputOpen " + name); }
    void InputSeek(quint32 offset, quint32 range) override
    {
        call(QStringLiteral("InputSeek %1 %2").arg(offset).arg(range));
    }
    void Play() override { call("Play"); }
    void Stop() override { call("Stop"); }
    void OutputReset() override { call("OutputReset"); }

    QStringList calls;
    bool broken = false;     // every call throws, as while the library can't be used
    bool refuseOpen = false; // InputOpen alone throws

private:
    void call(const QString& what)
    {
        // The call is recorded before the throw, so refused calls show up in the list too. Tests
        // that compare calls after a failure depend on this order.
        calls << what;
        if (broken || (refuseOpen && what.startsWith("InputOpen")))
            throw XaudioError("The decoding library can't be used: gone");
    }
};

// Keeps the last text of each display field, but collects the failure boxes and deferred steps in
// lists, because the tests care how many there were and when they came.
class FakePlaybackView : public PlaybackView {
public:
    void ShowPath(const QString& text) override { path = text; }
    void ShowState(const QString& text) override { state = text; }
    void ShowTimecode(const QString& text) override { timecode = text; }
    void ShowDuration(const QString& text) override { duration = text; }
    void ShowStreamParameters(const QString& text) override { parameters = text; }
    void ShowFailure(const QString& text) override { failures << text; }
    bool IsShown() const override { return shown; }
    void Close() override
    {
        ++closes;
        // Closing also hides the window, as later reports are judged by IsShown(). Without this a
        // second stopped report would look as if it came while the window was up.
        shown = false;
    }
    // Steps are only queued here; nothing runs until the test calls RunLater(), which stands in
    // for the event loop.
    void Later(std::function<void()> step) override { later.push_back(std::move(step)); }

    void RunLater()
    {
        // The queue is moved out before running, because a step may call Later() again and growing
        // the vector would invalidate the loop's iterators. Steps added meanwhile wait for the
        // next RunLater().
        auto steps = std::move(later);
        later.clear();
        for (auto& step : steps)
            step();
    }

    bool shown = true;
    QString path, state, timecode, duration, parameters;
    QStringList failures;
    int closes = 0;
    std::vector<std::function<void()>> later;
};

TFileParam Entry(const QString& path)
{
    TFileParam entry;
    entry.FullPath = path;
    return entry;
}

class PlaybackRunTest : public testing::Test {
protected:
    // The run is built from the player and the view, so both must stay declared above it: members
    // are constructed in order of declaration.
    FakePlaybackPlayer player;
    FakePlaybackView view;
    PlaybackRun run{player, view};
    // StartPlayback() is given pointers to these entries, so they are members that last through
    // the whole test body, not temporaries.
    TFileParam first = Entry("/music/first.mp3");
    TFileParam second = Entry("/music/second.mp3");
};

TEST_F(PlaybackRunTest, OpensTheFirstEntryAndPlaysOnceItsInputHasOpened)
{
    view.state = "Eof";
    run.StartPlayback({&first, &second});
    EXPECT_EQ(view.state, "READY");
    EXPECT_EQ(view.timecode, "00:00:00");
    EXPECT_EQ(view.duration, "00:00:00");
    EXPECT_EQ(view.parameters, "Stream Parameters");
    EXPECT_EQ(view.path, first.FullPath);
    EXPECT_EQ(player.calls, QStringList{"InputOpen /music/first.mp3"});

    run.NotifyInputState(7); // not an opened input
    EXPECT_EQ(player.calls.size(), 1);
    run.NotifyInputState(XA_INPUT_OPENED);
    EXPECT_EQ(player.calls.last(), "Play");
    run.NotifyPlayerState(XA_PLAYER_PLAYING);
    EXPECT_EQ(view.state, "Playing");
    run.NotifyPlayerState(XA_PLAYER_PAUSED);
    EXPECT_EQ(view.state, "Paused");

    run.NotifyInputTimecode(1, 2, 5);
    run.NotifyStreamParameters(44100, 128, 2);
    EXPECT_EQ(view.timecode, "01:02:05");
    EXPECT_EQ(view.parameters, "44100 Hz, 2 Channel, 128 kbps");
}

TEST_F(PlaybackRunTest, TheDurationIsThePlayTimeTheListShowsWhateverTheLibraryEstimates)
{
    first.Info.Duration = 3725;
    run.StartPlayback({&first});
    run.NotifyStreamDuration(3741);
    EXPECT_EQ(view.duration, "01:02:05");
    // An unreadable entry has no play time of its own: the library's figure shows.
    first.Status = 3;
    run.StartPlayback({&first});
    run.NotifyStreamDuration(360000);
    EXPECT_EQ(view.duration, "100:00:00");
}

// The open request is answered later, so the user can close the window in between. The unchanged
// call list shows that no "Play" followed.
TEST_F(PlaybackRunTest, AnInputThatOpensAfterTheWindowClosedIsNotPlayed)
{
    run.StartPlayback({&first});
    view.shown = false;
    run.NotifyInputState(XA_INPUT_OPENED);
    EXPECT_EQ(player.calls, QStringList{"InputOpen /music/first.mp3"});
}

TEST_F(PlaybackRunTest, EndOfInputOpensTheNextEntryAndGoesBackToTheStartWithoutPlaying)
{
    run.StartPlayback({&first, &second});
    run.NotifyInputState(XA_INPUT_OPENED);
    // Clearing the list leaves just the calls made by the end-of-input report. Comparing the whole
    // list then also proves that no "Play" is among them.
    player.calls.clear();

    run.NotifyPlayerState(XA_PLAYER_EOF);
    EXPECT_EQ(view.state, "Eof");
    EXPECT_EQ(player.calls, (QStringList{"InputOpen /music/second.mp3", "InputSeek 0 1"}));
    player.calls.clear();

    // At the end of the last entry only the seek: the window stays at "Eof" until the user stops.
    run.NotifyPlayerState(XA_PLAYER_EOF);
    EXPECT_EQ(player.calls, QStringList{"InputSeek 0 1"});
    EXPECT_EQ(view.closes, 0);

    // A refused next entry leaves playback at the end of the previous one.
    run.StartPlayback({&first, &second});
    // Set after StartPlayback(), so the first entry still opens and only the move to the second is
    // refused. The seek after the recorded "InputOpen" shows that the exception was caught and
    // didn't cut the handling short.
    player.refuseOpen = true;
    player.calls.clear();
    run.NotifyPlayerState(XA_PLAYER_EOF);
    EXPECT_EQ(player.calls, (QStringList{"InputOpen /music/second.mp3", "InputSeek 0 1"}));
}

TEST_F(PlaybackRunTest, StoppedClosesTheWindowUnlessItAnswersAnEarlierPlaybacksStop)
{
    run.StartPlayback({&first});
    // The library has not taken this playback's input yet: the report is the earlier Stop's answer.
    run.NotifyPlayerState(XA_PLAYER_STOPPED);
    EXPECT_EQ(view.closes, 0);
    EXPECT_EQ(view.state, "READY");

    // From here on the input belongs to this playback, so the same stopped report that was ignored
    // above now sets the text and closes the window.
    run.NotifyInputState(XA_INPUT_OPENED);
    run.NotifyPlayerState(XA_PLAYER_STOPPED);
    EXPECT_EQ(view.state, "Stopped");
    EXPECT_EQ(view.closes, 1);

    // After the window closed, a late report only sets the text.
    run.NotifyPlayerState(XA_PLAYER_STOPPED);
    EXPECT_EQ(view.closes, 1);
}

TEST_F(PlaybackRunTest, AFailureIsBoxedOncePerPlaybackAndOnlyWhileTheWindowIsUp)
{
    run.StartPlayback({&first});
    run.NotifyError("Cannot open the input");
    // The second error without a new StartPlayback() must not add another box.
    run.NotifyError("Cannot open the input again");
    EXPECT_EQ(view.state, "Error");
    EXPECT_EQ(view.failures, QStringList{"Cannot open the input"});
    // The error answered the input: a stopped report now closes the window.
    run.NotifyPlayerState(XA_PLAYER_STOPPED);
    EXPECT_EQ(view.closes, 1);

    // A new playback would be allowed its own box, but the hidden window suppresses it. The state
    // text is still set, and the one failure counted is the earlier one.
    view.shown = false;
    run.StartPlayback({&first});
    run.NotifyError("while hidden");
    EXPECT_EQ(view.state, "Error");
    EXPECT_EQ(view.failures.size(), 1);
}

TEST_F(PlaybackRunTest, AnUnusableLibraryIsReportedOnceTheWindowIsUp)
{
    player.broken = true;
    // InputOpen throws inside StartPlayback(). The state changes at once, while the box is queued
    // through Later() until RunLater() is called.
    run.StartPlayback({&first});
    EXPECT_EQ(view.state, "Error");
    EXPECT_TRUE(view.failures.isEmpty()) << "the box waits for the window";
    view.RunLater();
    EXPECT_EQ(view.failures, QStringList{"The decoding library can't be used: gone"});

    // Closing and letting go raise nothing while the library can't be used.
    EXPECT_NO_THROW(run.Close());
    EXPECT_NO_THROW(run.Release());
    // mid(1) skips the failed "InputOpen". Both remaining calls throw as well, so seeing
    // "OutputReset" after "Stop" proves that one failure doesn't keep the next clean-up call from
    // being made.
    EXPECT_EQ(player.calls.mid(1), (QStringList{"Stop", "OutputReset"}));
}

// With no entry to open, the display is still reset to "READY", but no path is shown and the
// player isn't touched.
TEST_F(PlaybackRunTest, AnEmptyPlayListOpensNothing)
{
    run.StartPlayback({});
    EXPECT_TRUE(player.calls.isEmpty());
    EXPECT_EQ(view.state, "READY");
    EXPECT_TRUE(view.path.isEmpty());
}

} // namespace
