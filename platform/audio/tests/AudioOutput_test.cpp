// AudioOutput and the fire-and-forget calls, heard through the test server's null sink.
#include "audio/AudioOutput.h"
#include "testing/MonitorRecorder.h"
#include "testing/PrivateSoundServer.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int Rate = 48000;
} // namespace

// Records the null sink's monitor from before the test's sound starts.
class AudioOutputHeard : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test listens to a recorder that
    // didn't start.
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
};

TEST_F(AudioOutputHeard, PlaysWholeBufferAndFinishesAfterItsLastSample)
{
    AudioOutput output;
    // Made before playBuffer(), so that no emission can slip past it.
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playBuffer(pcm16Format(Rate, 2), sineTone(1100, 400, Rate, 2));
    EXPECT_TRUE(output.isPlaying());
    // wait() runs the event loop while the sound plays, and returns false if 5 seconds pass
    // without the signal.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(output.isPlaying());
    const auto heard = toneMilliseconds(recorder.stop(), 1100);
    // Every 20 ms window of the tone, give or take one at each edge: the end is not cut off.
    EXPECT_GE(heard, 360);
    // The upper bound catches a tone that is repeated or stretched.
    EXPECT_LE(heard, 440);
}

// Shorter than what the server waits to have before it starts a stream.
TEST_F(AudioOutputHeard, PlaysShortSoundWhole)
{
    AudioOutput output;
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playBuffer(pcm16Format(Rate, 2), sineTone(3800, 80, Rate, 2));
    ASSERT_TRUE(finished.wait(5000));
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(3800, 60));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 3800), 60);
}

TEST_F(AudioOutputHeard, PlaysFromPullSourceUntilItsEnd)
{
    QByteArray pcm = sineTone(1400, 300, 22050, 1);
    QTemporaryDir dir;
    QFile source(dir.filePath("tone.raw"));
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    source.write(pcm);
    source.seek(0);
    AudioOutput output;
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playSource(pcm16Format(22050, 1), &source);
    ASSERT_TRUE(finished.wait(5000));
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(1400, 280));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 1400), 280);
}

TEST_F(AudioOutputHeard, StopSilencesAtOnceWithoutFinished)
{
    AudioOutput output;
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playBuffer(pcm16Format(Rate, 1), sineTone(2000, 3000, Rate, 1));
    ASSERT_TRUE(recorder.waitForTone(2000, 150)); // heard, however late it started
    output.stop();
    ASSERT_TRUE(recorder.markAndWait(12200, 600)); // the tone, had it gone on, would be heard with it
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(output.isPlaying());
    const auto heard = toneMilliseconds(recorder.stop(), 2000);
    EXPECT_GT(heard, 100);
    EXPECT_LT(heard, 700);
}

TEST_F(AudioOutputHeard, PauseHoldsTheSoundAndResumeGoesOn)
{
    AudioOutput output;
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playBuffer(pcm16Format(Rate, 2), sineTone(2600, 600, Rate, 2));
    ASSERT_TRUE(recorder.waitForTone(2600, 60)); // under way, however late it started
    output.pause();
    ASSERT_TRUE(recorder.markAndWait(12500, 800)); // longer than the rest of the tone
    EXPECT_EQ(finished.count(), 0);
    output.resume();
    ASSERT_TRUE(finished.wait(5000));
    // All of the tone is heard, in two parts.
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(2600, 560));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 2600), 560);
}

TEST_F(AudioOutputHeard, AsyncBufferPlaysAndCleansUp)
{
    playBufferAsync(pcm16Format(Rate, 2), sineTone(3200, 300, Rate, 2));
    QTRY_COMPARE_WITH_TIMEOUT(qApp->findChildren<AudioOutput*>().size(), 0, 5000);
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(3200, 280));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 3200), 280);
}

TEST_F(AudioOutputHeard, AsyncWaveFilePlaysRealSoxFile)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("beep.wav");
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "0.3", "sine", "3500",
                                        "vol", "0.5"}),
              0);
    playWaveFileAsync(wav);
    QTRY_COMPARE_WITH_TIMEOUT(qApp->findChildren<AudioOutput*>().size(), 0, 5000);
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(3500, 280));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 3500), 280);
}

// The server kept off the CPU just after the sound was handed over (a loaded machine): finished()
// waits until the server has played it, and none of it is lost.
TEST(AudioOutputLateServer, FinishedWaitsUntilTheServerHasPlayedTheSound)
{
    // A server of this test's own: holding it up doesn't disturb the one the other tests listen
    // to.
    PrivateSoundServer server;
    ASSERT_TRUE(server.start());
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    AudioOutput output;
    QSignalSpy finished(&output, &AudioOutput::finished);
    output.playBuffer(pcm16Format(Rate, 2), sineTone(4400, 100, Rate, 2));
    // The hold is ten times as long as the 100 ms tone, so an end timed by the sound's length
    // alone would be due before the server goes on.
    server.holdUp(1000);
    EXPECT_EQ(finished.count(), 0) << "finished while the server was held up";
    // wait() only notices an emission made while it runs, so one that has already been counted
    // must be accepted first.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 4400), 80);
}

TEST(AudioOutput, UnusableWaveFilesAreClearErrors)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns the file's name.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The chunks of this file are in order, so its layout is found and only the choice of a sample
    // format fails.
    const QString adpcm = dir.filePath("adpcm.wav");
    ASSERT_EQ(QProcess::execute(
                  "sox", {"-n", "-r", "8000", "-c", "1", "-e", "ima-adpcm", adpcm, "synth", "0.1", "sine", "440"}),
              0);
    // The length is given because the text contains zero bytes, at the first of which QByteArray
    // would otherwise end. The 12 bytes are just the RIFF header, so the walk finds no chunk after
    // it.
    const QString noData = write("nodata.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("missing.wav"), "No such file"},
        {write("text.wav", "hello, not a wave file"), "not a RIFF WAVE file"},
        {noData, "no data chunk"},
        {adpcm, "not plain PCM"},
    };
    for (const auto& c : cases) {
        try {
            playWaveFileAsync(c.path);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const AudioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path.toStdString()), std::string::npos) << e.what();
        }
    }
    // A call that throws must not leave its player behind as a child of the application.
    EXPECT_TRUE(qApp->findChildren<AudioOutput*>().isEmpty());
}

TEST(AudioOutput, NoSoundServerIsClearErrorAtOnce)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir dir;
    // The path lies in a fresh temporary directory, so no socket exists there and connecting
    // fails.
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    AudioOutput output;
    try {
        output.playBuffer(pcm16Format(Rate, 2), sineTone(440, 200, Rate, 2));
        FAIL() << "played without a sound server";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot play sound"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(output.isPlaying());
    EXPECT_THROW(playBufferAsync(pcm16Format(Rate, 2), sineTone(440, 200, Rate, 2)), AudioError);
    EXPECT_THROW(AudioStream stream(pcm16Format(Rate, 2)), AudioError);
}
