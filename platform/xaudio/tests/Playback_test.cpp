// The default output: a player without a WAVE output plays through the audio output layer, heard
// on the test sound server's null sink.
#include "testing/MediaFixtures.h"
#include "testing/MonitorRecorder.h"
#include "xaudio/tests/PlayerHarness.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// An MP3 of a tone of `frequency` Hz (see MonitorRecorder.h for the frequencies taken).
std::string toneStream(const QTemporaryDir& dir, int frequency, double seconds)
{
    const WaveRecipe tone{44100,
                          2,
                          0,
                          seconds,
                          {QStringLiteral("sine"), QString::number(frequency)},
                          {QStringLiteral("vol"), QStringLiteral("0.5")},
                          false};
    return makeMp3(dir.filePath("tone.mp3"), tone).toStdString();
}

// Waits for a notice while this thread's event loop runs (the audio layer may need it).
bool waitFor(PlayerHarness& harness, int code, int state, int milliseconds = 20000)
{
    return QTest::qWaitFor([&] { return harness.waitFor(code, state, 0); }, milliseconds);
}
} // namespace

// Records the null sink's monitor from before the test's sound starts.
class PlaybackHeard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
};

TEST_F(PlaybackHeard, DefaultOutputIsHeardToItsEndAndTellsProgressSmoothly)
{
    QTemporaryDir dir;
    const std::string stream = toneStream(dir, 5000, 2);
    PlayerHarness harness;
    harness.send(XA_MSG_INPUT_OPEN, stream);
    ASSERT_TRUE(waitFor(harness, XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED));
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(waitFor(harness, XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
    // The end of input is told once the sound has been played, not just decoded.
    const auto heard = toneMilliseconds(recorder.stop(), 5000);
    EXPECT_GE(heard, 1900);
    EXPECT_TRUE(harness.notices(XA_NOTIFY_ERROR).empty());

    const auto positions = harness.notices(XA_NOTIFY_INPUT_POSITION);
    ASSERT_GE(positions.size(), 3u);
    const double seconds = std::chrono::duration<double>(positions.back().at - positions.front().at).count();
    EXPECT_GT(seconds, 1.5) << "not played in real time";
    EXPECT_LE(positions.size(), 50 * seconds + 3);
    // A smooth bar: the next position within 1 % of the range or, for a short file like this whose
    // frames are longer than 1 %, within a quarter of a second (and a frame). The last one, at the
    // end, waits for the sound queued before it to be heard.
    for (size_t i = 1; i + 1 < positions.size(); ++i)
        EXPECT_TRUE(positions[i].n.offset - positions[i - 1].n.offset <= positions[i].n.range / 100
                    || positions[i].at - positions[i - 1].at <= 300ms)
            << "position " << i << ": " << positions[i].n.offset - positions[i - 1].n.offset << " bytes after "
            << std::chrono::duration<double>(positions[i].at - positions[i - 1].at).count() << " s";
    const auto timecodes = harness.notices(XA_NOTIFY_INPUT_TIMECODE);
    EXPECT_LE(timecodes.size(), 4 * seconds + 3);
    EXPECT_GE(timecodes.size(), 5u);
}

TEST_F(PlaybackHeard, StopSilencesAtOnce)
{
    QTemporaryDir dir;
    const std::string stream = toneStream(dir, 5300, 3);
    PlayerHarness harness;
    harness.send(XA_MSG_INPUT_OPEN, stream);
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(waitFor(harness, XA_NOTIFY_PLAYER_STATE, XA_PLAYER_PLAYING));
    ASSERT_TRUE(recorder.waitForTone(5300, 500)); // heard, however late the sound started
    harness.send(XA_MSG_STOP);
    ASSERT_TRUE(waitFor(harness, XA_NOTIFY_PLAYER_STATE, XA_PLAYER_STOPPED));
    ASSERT_TRUE(recorder.markAndWait(13100, 800)); // the tone, had it gone on, would be heard with it
    const auto heard = toneMilliseconds(recorder.stop(), 5300);
    EXPECT_GE(heard, 400);
    EXPECT_LE(heard, 1200);
}

TEST(Playback, NoSoundServerIsErrorNotification)
{
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    const std::string stream = toneStream(dir, 440, 1);
    PlayerHarness harness;
    harness.send(XA_MSG_INPUT_OPEN, stream);
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.notices(XA_NOTIFY_ERROR).empty(); }, 10000));
    EXPECT_NE(harness.notices(XA_NOTIFY_ERROR)[0].text.find("Cannot play sound"), std::string::npos)
        << harness.notices(XA_NOTIFY_ERROR)[0].text;
    EXPECT_TRUE(harness.notices(XA_NOTIFY_PLAYER_STATE).empty());
}
