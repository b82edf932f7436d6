// The wave output, heard through the test server's null sink.
#include "testing/MonitorRecorder.h"
#include "waveout/WaveOut.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

QByteArray waveFormat(int tag, int rate, int channels, int bits)
{
    QByteArray format(18, '\0');
    auto* bytes = reinterpret_cast<uchar*>(format.data());
    const int blockAlign = channels * bits / 8;
    qToLittleEndian<quint16>(static_cast<quint16>(tag), bytes);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), bytes + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(rate), bytes + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(rate * blockAlign), bytes + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(blockAlign), bytes + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), bytes + 14);
    return format;
}

// The extensible header of the same format, with the sub-format `subTag` (1 PCM, 3 float).
QByteArray extensible(const QByteArray& format, quint16 subTag)
{
    QByteArray header = format.left(16);
    qToLittleEndian<quint16>(0xFFFE, header.data());
    header.append("\x16\0", 2);       // 22 bytes follow
    header.append(format.mid(14, 2)); // valid bits
    header.append(4, '\0');           // channel mask
    char tag[2];
    qToLittleEndian<quint16>(subTag, tag);
    header.append(tag, 2);
    header.append("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
    return header;
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// 16-bit samples in another sample size, as a wave file holds them.
QByteArray resized(const QByteArray& pcm16, int bits)
{
    QByteArray out;
    for (qsizetype at = 0; at + 1 < pcm16.size(); at += 2) {
        const qint16 sample = qFromLittleEndian<qint16>(pcm16.constData() + at);
        if (bits == 8) {
            out.append(static_cast<char>((sample >> 8) + 128));
        } else {
            char wide[4];
            qToLittleEndian<qint32>(qint32(sample) << 16, wide);
            out.append(wide + 4 - bits / 8, bits / 8); // the top bytes
        }
    }
    return out;
}

// Waits until the device has taken every block written (the last of them a second of silence, so
// that the sound before it has reached the sink by then).
void awaitTaken(WaveOut& out, int rate, int channels, int bits)
{
    const QByteArray silence(rate * channels * bits / 8, bits == 8 ? '\x80' : '\0');
    ASSERT_EQ(out.write(bytesOf(silence)), WaveOutResult::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(out.queuedBlocks(), std::size_t(0), 10000);
}

} // namespace

class WaveOutHeard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
};

// From a thread without an event loop, as the preview's worker writes.
TEST_F(WaveOutHeard, PlaysBlocksWrittenFromPlainThreadInOrder)
{
    std::atomic<int> done = 0;
    WaveOut out;
    std::thread writer([&] {
        const QByteArray format = waveFormat(1, 48000, 2, 16);
        ASSERT_EQ(out.open(bytesOf(format), [&] { ++done; }), WaveOutResult::Ok);
        const QByteArray tone = sineTone(7700, 600, 48000, 2);
        // Three blocks, the first shorter than what the server waits for before it starts a stream.
        for (const auto& block : {tone.left(9600), tone.mid(9600, 28800), tone.mid(38400)})
            EXPECT_EQ(out.write(bytesOf(block)), WaveOutResult::Ok);
    });
    writer.join();
    awaitTaken(out, 48000, 2, 16);
    EXPECT_EQ(done, 4);
    EXPECT_TRUE(recorder.waitForTone(7700, 560));
    out.close();
    EXPECT_FALSE(out.isOpen());
    const int heard = toneMilliseconds(recorder.stop(), 7700);
    EXPECT_GE(heard, 560);
    EXPECT_LE(heard, 640);
}

TEST_F(WaveOutHeard, PlaysEverySampleSizeAndChannelCount)
{
    const struct {
        int rate, channels, bits;
        bool extensible = false;
    } cases[] = {{22050, 1, 8},  {44100, 2, 16}, {96000, 2, 24},       {32000, 1, 32},
                 {48000, 3, 16}, {44100, 2, 8},  {48000, 2, 24, true}, {44100, 1, 32, true}};
    std::vector<qint16> heard;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits"
                                        << (c.extensible ? ", extensible" : ""));
        WaveOut out;
        const QByteArray format = waveFormat(1, c.rate, c.channels, c.bits);
        ASSERT_EQ(out.open(bytesOf(c.extensible ? extensible(format, 1) : format)), WaveOutResult::Ok);
        const QByteArray tone = resized(sineTone(8000, 300, c.rate, c.channels), c.bits);
        // Blocks that end inside a frame: the rest of the frame comes with the next one.
        for (qsizetype at = 0; at < tone.size(); at += 1001)
            ASSERT_EQ(out.write(bytesOf(tone.mid(at, 1001))), WaveOutResult::Ok);
        awaitTaken(out, c.rate, c.channels, c.bits);
        // Taken is not yet heard: the sound server may still hold it, however long a loaded machine takes.
        EXPECT_TRUE(recorder.waitForTone(8000, 260));
        out.close();
        EXPECT_GE(toneMilliseconds(recorder.stop(), 8000), 260);
        ASSERT_TRUE(recorder.start());
    }
}

TEST_F(WaveOutHeard, ResetSilencesAtOnceAndTheOutputPlaysOn)
{
    WaveOut out;
    ASSERT_EQ(out.open(bytesOf(waveFormat(1, 44100, 1, 16))), WaveOutResult::Ok);
    EXPECT_EQ(out.open(bytesOf(waveFormat(1, 44100, 1, 16))), WaveOutResult::AlreadyOpen);
    const QByteArray tone = sineTone(8300, 4000, 44100, 1);
    const qsizetype block = tone.size() / 40; // 100 ms
    for (qsizetype at = 0; at < tone.size(); at += block)
        out.write(bytesOf(tone.mid(at, block)));
    // A second of it taken by the device.
    QTRY_VERIFY_WITH_TIMEOUT(out.queuedBlocks() <= 30, 10000);
    EXPECT_EQ(out.reset(), WaveOutResult::Ok);
    EXPECT_EQ(out.queuedBlocks(), 0u);
    EXPECT_TRUE(out.isOpen());
    const QByteArray after = sineTone(8600, 300, 44100, 1);
    out.write(bytesOf(after));
    awaitTaken(out, 44100, 1, 16);
    const auto samples = recorder.stop();
    const int cut = toneMilliseconds(samples, 8300);
    EXPECT_GT(cut, 100);
    EXPECT_LT(cut, 2500);
    EXPECT_GE(toneMilliseconds(samples, 8600), 260);
}

TEST(WaveOut, RefusesWhatItCannotPlay)
{
    WaveOut out;
    const QByteArray pcm = sineTone(440, 10, 8000, 1);
    EXPECT_EQ(out.write(bytesOf(pcm)), WaveOutResult::NotOpen);
    EXPECT_EQ(out.reset(), WaveOutResult::NotOpen);
    out.close(); // harmless
    const struct {
        const char* what;
        QByteArray format;
    } refused[] = {
        {"Layer-3", waveFormat(0x55, 44100, 2, 0)},
        {"IEEE float", waveFormat(3, 44100, 2, 32)},
        {"extensible float", extensible(waveFormat(1, 44100, 2, 32), 3)},
        {"extensible, cut short", extensible(waveFormat(1, 44100, 2, 32), 1).left(30)},
        {"12-bit PCM", waveFormat(1, 44100, 2, 12)},
        {"no channels", waveFormat(1, 44100, 0, 16)},
        {"rate 0", waveFormat(1, 0, 2, 16)},
        {"short header", waveFormat(1, 44100, 2, 16).left(14)},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(out.open(bytesOf(r.format)), WaveOutResult::BadFormat) << r.what;
        EXPECT_FALSE(out.isOpen()) << r.what;
    }
}

TEST(WaveOut, NoSoundServerIsNoDeviceAtOnce)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    WaveOut out;
    EXPECT_EQ(out.open(bytesOf(waveFormat(1, 44100, 2, 16))), WaveOutResult::NoDevice);
    EXPECT_FALSE(out.isOpen());
}
