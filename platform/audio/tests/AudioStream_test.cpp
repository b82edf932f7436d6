// AudioStream: the blocking push stream used from threads without an event loop.
#include "audio/AudioOutput.h"
#include "testing/MonitorRecorder.h"

#include <QTest>
#include <QTimer>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
constexpr int Rate = 44100;

// Runs `work` on a plain thread (like the decoding library's) while this thread's event loop runs.
template <typename F>
void onPlainThread(F work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
    worker.join();
}
} // namespace

// Records the null sink's monitor from before the test's sound starts.
class AudioStreamHeard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
};

TEST_F(AudioStreamHeard, WritesFromPlainThreadAtPlaybackPaceAndDrains)
{
    onPlainThread([] {
        AudioStream stream(pcm16Format(Rate, 2));
        const QByteArray tone = sineTone(1700, 700, Rate, 2);
        // Small writes, as a decoder makes them.
        for (qsizetype pos = 0; pos < tone.size(); pos += 4608)
            stream.write(tone.constData() + pos, std::min<qsizetype>(4608, tone.size() - pos));
        stream.drain();
    });
    EXPECT_GE(toneMilliseconds(recorder.stop(), 1700), 680);
}

TEST_F(AudioStreamHeard, DiscardDropsQueuedSoundAndWritingGoesOnAfterDrain)
{
    onPlainThread([] {
        AudioStream stream(pcm16Format(Rate, 1));
        stream.pause();
        const QByteArray dropped = sineTone(4100, 200, Rate, 1);
        stream.write(dropped.constData(), dropped.size()); // queued while paused ...
        stream.discard();                                  // ... and never heard
        stream.resume();
        const QByteArray tone = sineTone(2300, 300, Rate, 1);
        stream.write(tone.constData(), tone.size());
        stream.drain();
        stream.write(tone.constData(), tone.size());
        stream.drain();
    });
    const auto samples = recorder.stop();
    EXPECT_EQ(toneMilliseconds(samples, 4100), 0);
    EXPECT_GE(toneMilliseconds(samples, 2300), 560);
}

TEST_F(AudioStreamHeard, PauseKeepsQueuedSound)
{
    // While the stream is paused, a marker longer than the tone is heard to its end.
    std::atomic<bool> paused = false;
    std::promise<void> marked;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return paused.load(); }, 20000));
        EXPECT_TRUE(recorder.markAndWait(12800, 600));
        marked.set_value();
    });
    onPlainThread([&] {
        AudioStream stream(pcm16Format(Rate, 2));
        const QByteArray tone = sineTone(2900, 500, Rate, 2);
        stream.write(tone.constData(), tone.size() / 2);
        stream.pause();
        paused = true;
        marked.get_future().wait();
        stream.resume();
        stream.write(tone.constData() + tone.size() / 2, tone.size() / 2);
        stream.drain();
    });
    // Heard, however late the recording gets it.
    EXPECT_TRUE(recorder.waitForTone(2900, 470));
    EXPECT_GE(toneMilliseconds(recorder.stop(), 2900), 470);
}
