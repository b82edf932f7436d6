// The wave output with formats that a codec driver converts to PCM, heard through the test server's
// null sink.
#include "waveout/WaveOut.h"

#include "acm/LameCodecDriver.h"
#include "acm/tests/ConversionLoop.h"
#include "acm/tests/FakeDrivers.h"
#include "testing/MonitorRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// The offer of our codec with that description for 16-bit stereo at 44,100 Hz.
std::vector<std::uint8_t> layer3Format(const std::string& description)
{
    const auto pcm = pcmFormat(2, 44100, 16).toBytes();
    for (const auto& offer : LameCodecDriver().convertibleFormats(pcm, WaveFormatTagMpegLayer3))
        if (offer.description == description)
            return offer.format;
    ADD_FAILURE() << "not offered: " << description;
    return {};
}

// Waits until the device has taken every block written, the last of them silence in `format`.
void awaitTaken(WaveOut& out, std::span<const std::uint8_t> silence)
{
    ASSERT_EQ(out.write(silence), WaveOutResult::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(out.queuedBlocks(), std::size_t(0), 10000);
}

} // namespace

class WaveMapperHeard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
};

TEST_F(WaveMapperHeard, PlaysLayer3ByDecodingItWithTheInstalledCodec)
{
    const auto format = layer3Format("128 kBit/s, 44,100 Hz, Stereo");
    const QByteArray tone = sineTone(10700, 1500, 44100, 2);
    const auto stream = convertAll(pcmFormat(2, 44100, 16).toBytes(), format, bytesOf(tone));
    const auto silence = convertAll(pcmFormat(2, 44100, 16).toBytes(), format, std::vector<std::uint8_t>(176400));

    WaveOut out;
    ASSERT_EQ(out.open(format), WaveOutResult::Ok);
    // Blocks that end inside frames: the rest of a frame comes with the next block.
    for (std::size_t at = 0; at < stream.size(); at += 1000)
        ASSERT_EQ(out.write(std::span(stream).subspan(at, std::min<std::size_t>(1000, stream.size() - at))),
                  WaveOutResult::Ok);
    awaitTaken(out, silence);
    out.close();
    const int heard = toneMilliseconds(recorder.stop(), 10700);
    EXPECT_GE(heard, 1400);
    EXPECT_LE(heard, 1600);
}

TEST_F(WaveMapperHeard, AFormatOfAnyTagPlaysThroughTheDriverThatDecodesIt)
{
    constexpr std::uint16_t Tag = 0x7777;
    InstalledDriver fake(std::make_shared<FakeDecodingDriver>(Tag));
    // The fake makes a sample of every byte: bytes that follow a sine give its tone.
    QByteArray bytes(44100, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(128
                                     + std::lround(60 * std::sin(2 * std::numbers::pi * 11000 * double(i) / 44100)));
    const auto format = WaveFormat{Tag, 1, 44100, 44100, 1, 8, 0}.toBytes();

    WaveOut out;
    ASSERT_EQ(out.open(format), WaveOutResult::Ok);
    ASSERT_EQ(out.write(bytesOf(bytes)), WaveOutResult::Ok);
    awaitTaken(out, bytesOf(QByteArray(44100, '\x80')));
    // Taken is not yet heard: the sound server may still hold it, and the close would cut it.
    EXPECT_TRUE(recorder.waitForTone(11000, 900, 0.1));
    out.close();
    EXPECT_GE(toneMilliseconds(recorder.stop(), 11000, 0.1), 900);
}

TEST(WaveMapper, AFormatNoDriverDecodesIsABadFormat)
{
    MpegLayer3Format odd = *MpegLayer3Format::fromBytes(layer3Format("128 kBit/s, 44,100 Hz, Stereo"));
    odd.wave.samplesPerSec = 7000; // no MPEG rate: our codec can't decode it
    WaveOut out;
    EXPECT_EQ(out.open(odd.toBytes()), WaveOutResult::BadFormat);
    EXPECT_FALSE(out.isOpen());
    {
        NoInstalledDrivers none;
        EXPECT_EQ(out.open(layer3Format("128 kBit/s, 44,100 Hz, Stereo")), WaveOutResult::BadFormat);
    }
    EXPECT_EQ(out.open(layer3Format("128 kBit/s, 44,100 Hz, Stereo")), WaveOutResult::Ok) << "with the codec back";
}
