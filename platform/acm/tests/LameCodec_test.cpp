#include "acm/Acm.h"
#include "acm/LameCodecDriver.h"
#include "acm/Layer3Frame.h"
#include "acm/tests/FakeDrivers.h"
#include "settings/RegistryAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <QRandomGenerator>
#include <QSettings>
#include <QtEndian>

#include <set>

namespace {

// Builds an integer PCM format whose derived fields agree with each other, so a test that needs an
// inconsistent one has to alter a field afterwards.
WaveFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // Multiplying before dividing matters little for whole-byte samples: 2 channels of 24 bits
    // give 48 / 8 = 6. For mono 12-bit the division truncates to 1, which leaves the bit depth as
    // the odd value in that format.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return WaveFormat{WaveFormatTagPcm, channels, rate, rate * align, align, bits, 0};
}

// An offer with its format bytes already parsed, so that tests can compare single fields.
struct Offered {
    MpegLayer3Format format;
    std::string description;
};

// Asks a temporary driver object and not the list of installed drivers, so the result depends on
// the codec alone and not on what other tests have installed. The order of the driver's offers is
// kept, because tests index into it.
std::vector<Offered> offersFor(const WaveFormat& source)
{
    std::vector<Offered> offers;
    for (const auto& offer : LameCodecDriver().convertibleFormats(source.toBytes(), WaveFormatTagMpegLayer3))
        offers.push_back({*MpegLayer3Format::fromBytes(offer.format), offer.description});
    return offers;
}

// The result points into the given vector, so callers keep the offers in a named variable for as
// long as they use it. A missing description gives null.
const Offered* find(const std::vector<Offered>& offers, const std::string& description)
{
    const auto it = std::ranges::find(offers, description, &Offered::description);
    return it == offers.end() ? nullptr : &*it;
}

TEST(LameCodecTest, OffersEveryStandardBitRateInEachChannelLayoutAtASuitableRate)
{
    const auto offers = offersFor(pcm(2, 44100, 16));
    ASSERT_FALSE(offers.empty());
    std::set<std::string> descriptions;
    for (const auto& [format, description] : offers) {
        descriptions.insert(description);
        EXPECT_LE(format.wave.samplesPerSec, 44100u) << description;
        // 1 kbit/s is 125 bytes a second, so a remainder of zero means a whole number of kbit/s;
        // 128 kbit/s, for instance, is 16,000 bytes.
        EXPECT_EQ(format.wave.avgBytesPerSec % 125, 0u) << description;
    }
    EXPECT_EQ(descriptions.size(), offers.size()) << "every description differs";
    // The samples cover both ends of the range and the rates that force a choice: 8 and 144 kbit/s
    // do not exist for MPEG-1 Layer-3, so those offers need a sample rate below 32,000 Hz, while
    // 320 kbit/s exists only for MPEG-1.
    for (const char* expected :
         {"8 kBit/s, 8,000 Hz, Mono", "24 kBit/s, 8,000 Hz, Stereo", "112 kBit/s, 44,100 Hz, Stereo",
          "128 kBit/s, 44,100 Hz, Stereo", "144 kBit/s, 24,000 Hz, Stereo", "320 kBit/s, 44,100 Hz, Mono",
          "320 kBit/s, 44,100 Hz, Stereo"})
        EXPECT_TRUE(find(offers, expected)) << expected;
    EXPECT_EQ(offers.size(), 36u) << "18 bit rates, mono and stereo";
    EXPECT_EQ(offers.front().description, "8 kBit/s, 8,000 Hz, Mono") << "bit rates ascending, mono first below 48";
    EXPECT_EQ(offers[1].description, "8 kBit/s, 8,000 Hz, Stereo");
    // Each bit rate takes two neighbouring entries, so the n-th rate, counted from zero, sits at
    // 2n and 2n + 1. With 8, 16, 24, 32 and 40 first, 40 kbit/s is at 8 and 9, and 48 kbit/s,
    // where the channel order turns round, is at 10 and 11.
    const auto names = [&](std::size_t index) { return offers[index].description; };
    EXPECT_THAT(names(8), testing::AllOf(testing::StartsWith("40 kBit/s"), testing::EndsWith("Mono")));
    EXPECT_THAT(names(9), testing::AllOf(testing::StartsWith("40 kBit/s"), testing::EndsWith("Stereo")));
    EXPECT_THAT(names(10), testing::AllOf(testing::StartsWith("48 kBit/s"), testing::EndsWith("Stereo")))
        << "stereo first from 48 on";
    EXPECT_THAT(names(11), testing::AllOf(testing::StartsWith("48 kBit/s"), testing::EndsWith("Mono")));
    EXPECT_EQ(offers[34].description, "320 kBit/s, 44,100 Hz, Stereo");
    EXPECT_EQ(offers[35].description, "320 kBit/s, 44,100 Hz, Mono");
}

TEST(LameCodecTest, OfferedLayer3FormatCarriesTheStreamsFrameValues)
{
    const std::vector<Offered> offers = offersFor(pcm(2, 44100, 24));
    const Offered* offer = find(offers, "128 kBit/s, 44,100 Hz, Stereo");
    ASSERT_TRUE(offer);
    const auto& f = offer->format;
    // The average of 16,000 bytes a second is 128,000 / 8. Compressed data has no fixed sample
    // size, hence a block align of 1 and 0 bits, and 12 is the size of the Layer-3 fields behind
    // the common header.
    EXPECT_EQ(f.wave, (WaveFormat{WaveFormatTagMpegLayer3, 2, 44100, 16000, 1, 0, 12}));
    EXPECT_EQ(f.id, MpegLayer3Format::IdMpeg);
    EXPECT_EQ(f.flags, MpegLayer3Format::FlagPaddingIso);
    // The quotient is 417.96 and is cut, not rounded; frames with the padding byte are 418 bytes
    // long.
    EXPECT_EQ(f.blockSize, 417) << "144 * 128000 / 44100, without the padding byte";
    EXPECT_EQ(f.framesPerBlock, 1);
    // The sum of the encoder's delay and the decoder's, in samples: 1105 in all. The decoding
    // tests rely on this value to line up output with input.
    EXPECT_EQ(f.codecDelay, 576 + 529);
}

TEST(LameCodecTest, OffersFollowTheInputsChannelsAndRate)
{
    struct Case {
        WaveFormat source;
        std::size_t count;
        const char* highest; // the last offer
    };
    // The counts are bit rates times channel layouts. Mono input gets one layout, so 14 and 18 are
    // plain rate counts; stereo at 8,000 Hz gets 8 rates up to 64 kbit/s in two layouts, which
    // makes 16. Since stereo comes first from 48 kbit/s on, the last offer for stereo input is a
    // mono one.
    const Case cases[] = {
        {pcm(1, 22050, 16), 14, "160 kBit/s, 22,050 Hz, Mono"}, // no Layer-3 rate at 22,050 Hz carries more
        {pcm(1, 48000, 8), 18, "320 kBit/s, 48,000 Hz, Mono"},
        {pcm(2, 8000, 32), 16, "64 kBit/s, 8,000 Hz, Mono"}, // stereo before mono from 48 kbit/s on
        {pcm(2, 32000, 24), 36, "320 kBit/s, 32,000 Hz, Mono"},
    };
    for (const auto& c : cases) {
        const auto offers = offersFor(c.source);
        ASSERT_EQ(offers.size(), c.count) << c.highest;
        EXPECT_EQ(offers.back().description, c.highest);
        // Mixing down is allowed but a mono source is never offered as stereo.
        for (const auto& offer : offers)
            EXPECT_LE(offer.format.wave.channels, c.source.channels) << offer.description;
    }
}

TEST(LameCodecTest, OffersNothingForInputItCantRead)
{
    // 16-bit stereo needs 4 bytes a sample frame, so 6 contradicts the other fields. The floating
    // source goes the other way: its sizes are consistent and just the tag differs from PCM.
    WaveFormat misaligned = pcm(2, 44100, 16);
    misaligned.blockAlign = 6;
    WaveFormat floating = pcm(2, 44100, 32);
    floating.formatTag = 3;
    for (const WaveFormat& source :
         {pcm(3, 44100, 16), pcm(2, 96000, 16), pcm(1, 7999, 16), pcm(1, 44100, 12), misaligned, floating})
        EXPECT_TRUE(offersFor(source).empty()) << source.channels << " ch " << source.samplesPerSec << " Hz "
                                               << source.bitsPerSample << " bit tag " << source.formatTag;
    // The source is one the codec can read, so the empty answer comes from the requested tag
    // alone.
    EXPECT_TRUE(LameCodecDriver().convertibleFormats(pcm(2, 44100, 16).toBytes(), 0x0050).empty());
}

// All frames of a stream; fails the test when anything else is in it.
std::vector<Layer3FrameHeader> framesOf(const std::vector<std::uint8_t>& stream)
{
    std::vector<Layer3FrameHeader> frames;
    std::size_t at = 0;
    while (at < stream.size()) {
        // The reader gets the remaining size along with the position, so it cannot look past the
        // end of the stream.
        const auto frame = ReadLayer3FrameHeader(stream.data() + at, stream.size() - at);
        if (!frame) {
            ADD_FAILURE() << "no frame at byte " << at << " of " << stream.size();
            break;
        }
        frames.push_back(*frame);
        at += frame->length;
    }
    // A last frame whose header promises more than is left carries the position beyond the end,
    // which this comparison catches. Frames of 417 and 418 bytes must end at 835 exactly. An empty
    // stream passes with no frames.
    EXPECT_EQ(at, stream.size()) << "the last frame is cut";
    return frames;
}

class Stream {
public:
    Stream(const WaveFormat& source, const std::string& description)
        : source_(source)
    {
        const std::vector<Offered> offers = offersFor(source);
        const Offered* offer = find(offers, description);
        // A constructor cannot use the ASSERT macros, so it throws; the test framework reports the
        // exception as a failure of the running test.
        if (!offer)
            throw std::runtime_error("not offered: " + description);
        format_ = offer->format;
        const auto layer3 = offer->format.toBytes();
        if (acmStreamOpen(handle_, source.toBytes(), layer3, ACM_STREAMOPENF_NONREALTIME) != AcmResult::Ok)
            throw std::runtime_error("no stream");
        std::uint32_t size = 0;
        // The stream itself says how much room the output of 2048 source bytes needs, so this has
        // to follow the opening and come before the buffers are sized.
        acmStreamSize(handle_, 2048, size, ACM_STREAMSIZEF_SOURCE);
        sourceBuffer_.resize(2048);
        destination_.resize(size);
        header_.source = sourceBuffer_.data();
        header_.sourceLength = 2048;
        header_.destination = destination_.data();
        header_.destinationLength = size;
        acmStreamPrepareHeader(handle_, header_);
    }
    ~Stream()
    {
        acmStreamUnprepareHeader(handle_, header_);
        acmStreamClose(handle_);
    }

    // Converts `bytes` of source, returning what came out; used bytes in `used`.
    std::vector<std::uint8_t> convert(const std::vector<std::uint8_t>& bytes, std::uint32_t flags,
                                      std::uint32_t* used = nullptr)
    {
        // Precondition: at most 2048 bytes, as they are copied to the front of the fixed source
        // buffer. Bytes left unused by an earlier call are overwritten, so the caller has to pass
        // them again.
        std::ranges::copy(bytes, sourceBuffer_.begin());
        header_.sourceLength = static_cast<std::uint32_t>(bytes.size());
        EXPECT_EQ(acmStreamConvert(handle_, header_, flags), AcmResult::Ok);
        if (used)
            *used = header_.sourceLengthUsed;
        // Returns a copy, since the next call writes over the same destination buffer.
        return {destination_.begin(), destination_.begin() + header_.destinationLengthUsed};
    }

    // Encodes `frames` sample frames of noise in 2048-byte blocks and ends the stream.
    std::vector<std::uint8_t> encodeNoise(std::size_t frames)
    {
        std::vector<std::uint8_t> all(frames * source_.blockAlign);
        // The bytes are random whatever the sample width, and differ from run to run. Tests using
        // this may therefore check sizes and headers but not sound.
        for (auto& byte : all)
            byte = static_cast<std::uint8_t>(QRandomGenerator::global()->bounded(256));
        std::vector<std::uint8_t> stream;
        std::size_t at = 0;
        while (at < all.size()) {
            const std::size_t n = std::min<std::size_t>(2048, all.size() - at);
            std::uint32_t used = 0;
            const auto out = convert({all.begin() + at, all.begin() + at + n}, ACM_STREAMCONVERTF_BLOCKALIGN, &used);
            stream.insert(stream.end(), out.begin(), out.end());
            // Advances by what was taken, not by what was offered. With 24-bit stereo a block of
            // 2048 uses 2046 bytes, and the 2 left over open the next block.
            at += used;
            // Without this a driver that takes nothing would keep the loop running for good.
            if (used == 0)
                break;
        }
        // One call with the end flag need not give everything the codec holds, so it is repeated
        // until a call returns nothing.
        for (;;) {
            const auto out = convert({}, ACM_STREAMCONVERTF_END);
            if (out.empty())
                break;
            stream.insert(stream.end(), out.begin(), out.end());
        }
        return stream;
    }

    const MpegLayer3Format& format() const { return format_; }
    AcmStreamTally tally() const
    {
        AcmStreamTally tally;
        EXPECT_EQ(acmStreamTally(handle_, tally), AcmResult::Ok);
        return tally;
    }

private:
    WaveFormat source_;
    MpegLayer3Format format_;
    AcmStreamHandle handle_;
    AcmStreamHeader header_;
    std::vector<std::uint8_t> sourceBuffer_, destination_;
};

TEST(LameCodecTest, StreamsHoldExactlyTheByteRateOfTheirFormat)
{
    struct Case {
        WaveFormat source;
        const char* description;
    };
    // The first two have fractional frame sizes and depend on padding to hold their rate. The
    // others come to whole sizes, 576 * 3000 / 8000 = 216 and 1152 * 7000 / 32000 = 252 bytes, and
    // test that the rate is that of the output and not of the input.
    const Case cases[] = {
        {pcm(2, 44100, 16), "128 kBit/s, 44,100 Hz, Stereo"}, // 417.96 bytes a frame
        {pcm(1, 22050, 16), "32 kBit/s, 22,050 Hz, Mono"},    // 104.49 bytes a frame
        {pcm(2, 48000, 24), "24 kBit/s, 8,000 Hz, Stereo"},   // resampled
        {pcm(2, 44100, 8), "56 kBit/s, 32,000 Hz, Mono"},     // resampled and mixed down
    };
    for (const auto& c : cases) {
        Stream stream(c.source, c.description);
        // Six seconds counted at the source rate, so the playing time is the same for the
        // resampled cases.
        const auto bytes = stream.encodeNoise(c.source.samplesPerSec * 6);
        const auto frames = framesOf(bytes);
        ASSERT_GT(frames.size(), 20u) << c.description;
        const auto& out = stream.format().wave;
        for (const auto& frame : frames) {
            ASSERT_EQ(frame.rate, static_cast<int>(out.samplesPerSec)) << c.description;
            ASSERT_EQ(frame.kbps * 125, static_cast<int>(out.avgBytesPerSec)) << c.description;
            ASSERT_EQ(frame.channels, out.channels) << c.description;
        }
        // MPEG-1, from 32,000 Hz up, has 1152 samples in a Layer-3 frame; the lower rates have
        // half as many.
        const int samplesPerFrame = out.samplesPerSec >= 32000 ? 1152 : 576;
        const double exact = double(frames.size()) * samplesPerFrame * out.avgBytesPerSec / out.samplesPerSec;
        // Padding decides frame by frame, so its error must not add up. Six seconds at 44,100 Hz
        // are about 230 frames; without padding each would lose 0.96 bytes, some 220 in total, far
        // outside the tolerance of one byte.
        EXPECT_NEAR(double(bytes.size()), exact, 1.0) << c.description;
    }
}

// The fields of an Info frame that say what the stream holds.
struct InfoFields {
    Layer3FrameHeader header;
    std::uint32_t frames = 0, bytes = 0;
    int delay = 0, padding = 0;
};

InfoFields infoFieldsOf(const std::vector<std::uint8_t>& frame)
{
    InfoFields fields;
    const auto header = ReadLayer3FrameHeader(frame.data(), frame.size());
    if (!header || header->length != frame.size()) {
        ADD_FAILURE() << "not a whole frame";
        return fields;
    }
    fields.header = *header;
    const std::uint8_t* xing = frame.data() + 4 + Layer3SideInfoSize(header->rate, header->channels);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xing), 4), "Info");
    fields.frames = qFromBigEndian<std::uint32_t>(xing + 8);
    fields.bytes = qFromBigEndian<std::uint32_t>(xing + 12);
    const std::uint8_t* extension = xing + 120;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(extension), 4), "LAME");
    fields.delay = extension[21] << 4 | extension[22] >> 4;
    fields.padding = (extension[22] & 0x0F) << 8 | extension[23];
    return fields;
}

TEST(LameCodecTest, TheTallyCountsWhatWasGivenOutBehindAnInfoFrameOfOneSize)
{
    struct Case {
        WaveFormat source;
        const char* description;
        int infoKbps; // the stream's, or the lowest whose frame holds the Info header
    };
    const Case cases[] = {
        {pcm(2, 44100, 16), "112 kBit/s, 44,100 Hz, Stereo", 112},
        {pcm(1, 22050, 16), "32 kBit/s, 22,050 Hz, Mono", 56},
        {pcm(2, 48000, 24), "24 kBit/s, 8,000 Hz, Stereo", 24}, // resampled
        {pcm(1, 22050, 16), "8 kBit/s, 8,000 Hz, Mono", 24},    // resampled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const std::size_t inputFrames = c.source.samplesPerSec * 3 + 77;
        const auto& out = offersFor(c.source);
        ASSERT_TRUE(find(out, c.description));
        const std::uint32_t rate = find(out, c.description)->format.wave.samplesPerSec;

        Stream whole(c.source, c.description);
        const auto before = whole.tally();
        EXPECT_EQ(before.sampleFrames, 0u);
        const InfoFields empty = infoFieldsOf(before.infoFrame);
        EXPECT_EQ(empty.header.kbps, c.infoKbps);
        EXPECT_EQ(empty.header.rate, int(rate));
        EXPECT_EQ(empty.frames, 0u);
        const auto bytes = whole.encodeNoise(inputFrames);
        const auto after = whole.tally();
        ASSERT_EQ(after.infoFrame.size(), before.infoFrame.size());
        const InfoFields fields = infoFieldsOf(after.infoFrame);
        EXPECT_EQ(fields.frames, framesOf(bytes).size());
        EXPECT_EQ(fields.bytes, after.infoFrame.size() + bytes.size());
        const int samplesPerFrame = rate >= 32000 ? 1152 : 576;
        EXPECT_EQ(after.sampleFrames, std::uint64_t(fields.frames) * samplesPerFrame - fields.delay - fields.padding);
        const double expected = double(inputFrames) * rate / c.source.samplesPerSec;
        EXPECT_LE(std::abs(double(after.sampleFrames) - expected), rate == c.source.samplesPerSec ? 0.0 : 1.0);

        // Left before its end: the frames given out hold the samples behind the delay, no padding.
        Stream left(c.source, c.description);
        std::vector<std::uint8_t> given;
        for (int i = 0; i < 60; ++i) {
            const auto block = left.convert(std::vector<std::uint8_t>(2048, 0x21), ACM_STREAMCONVERTF_BLOCKALIGN);
            given.insert(given.end(), block.begin(), block.end());
        }
        const auto cut = left.tally();
        const InfoFields cutFields = infoFieldsOf(cut.infoFrame);
        ASSERT_GT(cutFields.frames, 0u);
        EXPECT_EQ(cutFields.frames, framesOf(given).size());
        EXPECT_EQ(cutFields.padding, 0);
        EXPECT_EQ(cutFields.delay, fields.delay);
        EXPECT_EQ(cut.sampleFrames, std::uint64_t(cutFields.frames) * samplesPerFrame - cutFields.delay);
    }
}

TEST(LameCodecTest, EachBlockGivesWholeFramesSoAStreamLeftBeforeItsEndEndsOnAFrame)
{
    // Frame lengths that vary with padding, and blocks that end inside frames.
    for (const auto& [source, description] : {std::pair{pcm(2, 44100, 16), "128 kBit/s, 44,100 Hz, Stereo"},
                                              std::pair{pcm(1, 22050, 16), "32 kBit/s, 22,050 Hz, Mono"},
                                              std::pair{pcm(2, 48000, 24), "24 kBit/s, 8,000 Hz, Stereo"}}) {
        Stream stream(source, description);
        std::vector<std::uint8_t> block(2048);
        std::size_t frames = 0;
        for (int i = 0; i < 300; ++i) {
            for (auto& byte : block)
                byte = static_cast<std::uint8_t>(QRandomGenerator::global()->bounded(256));
            // A block of 16-bit stereo holds 512 sample frames, less than half of the 1152 in an
            // MPEG-1 frame, so many calls return nothing, which framesOf accepts. The 2 bytes left
            // over from a 24-bit block are dropped here, as just the frame borders matter.
            const auto out = stream.convert(block, ACM_STREAMCONVERTF_BLOCKALIGN);
            frames += framesOf(out).size(); // fails on a cut frame
        }
        // Guards against a pass with little or no output. The resampled case comes closest: 300
        // blocks of 341 frames at 48,000 Hz are about 17,050 samples at 8,000 Hz, or some 29
        // Layer-3 frames.
        EXPECT_GT(frames, 20u) << description;
    }
}

TEST(LameCodecTest, BlockAlignConvertsWholeSampleFramesOnly)
{
    // 24-bit stereo is chosen because its 6-byte sample frames do not divide 2048. The call with
    // the end flag has to come last, as it ends the stream.
    Stream stream(pcm(2, 44100, 24), "128 kBit/s, 44,100 Hz, Stereo");
    std::uint32_t used = 0;
    stream.convert(std::vector<std::uint8_t>(2048), ACM_STREAMCONVERTF_BLOCKALIGN, &used);
    EXPECT_EQ(used, 2046u) << "341 frames of 6 bytes";
    stream.convert(std::vector<std::uint8_t>(5), ACM_STREAMCONVERTF_BLOCKALIGN, &used);
    EXPECT_EQ(used, 0u);
    stream.convert(std::vector<std::uint8_t>(5), ACM_STREAMCONVERTF_END, &used);
    EXPECT_EQ(used, 5u) << "at the end a partial frame is taken and dropped";
}

TEST(LameCodecTest, EndFlushesWhatTheCodecHoldsThenGivesNothing)
{
    Stream stream(pcm(1, 44100, 16), "64 kBit/s, 44,100 Hz, Mono");
    const auto first = stream.convert(std::vector<std::uint8_t>(2048, 0x10), ACM_STREAMCONVERTF_BLOCKALIGN);
    EXPECT_TRUE(first.empty()) << "1024 samples are less than the codec holds back";
    // Passes no source at all, so whatever comes out was held in the codec since the first call.
    const auto flushed = stream.convert({}, ACM_STREAMCONVERTF_END);
    EXPECT_FALSE(flushed.empty());
    EXPECT_FALSE(framesOf(flushed).empty());
    EXPECT_TRUE(stream.convert({}, ACM_STREAMCONVERTF_END).empty());
}

TEST(LameCodecTest, EmptyInputGivesAnEmptyStream)
{
    Stream stream(pcm(2, 44100, 16), "128 kBit/s, 44,100 Hz, Stereo");
    // Contrast with the flush after real input: a stream that never got a sample must not be
    // filled up with frames of padding. The second call checks that it stays that way.
    EXPECT_TRUE(stream.convert({}, ACM_STREAMCONVERTF_END).empty());
    EXPECT_TRUE(stream.convert({}, ACM_STREAMCONVERTF_END).empty());
}

TEST(LameCodecTest, RefusesStreamsToFormatsItDoesNotMake)
{
    const auto source = pcm(1, 22050, 16).toBytes();
    // Takes the format by value and closes a stream that did open, so the attempts are independent
    // of each other.
    const auto open = [&](MpegLayer3Format format) {
        AcmStreamHandle handle;
        const auto result = acmStreamOpen(handle, source, format.toBytes(), ACM_STREAMOPENF_NONREALTIME);
        if (result == AcmResult::Ok)
            acmStreamClose(handle);
        return result;
    };
    MpegLayer3Format format;
    // The valid starting point: 4000 bytes a second are 32 kbit/s. Its success shows that the
    // later refusals come from the one field each of them changes; the field is put back before
    // the next is altered.
    format.wave = WaveFormat{WaveFormatTagMpegLayer3, 1, 22050, 4000, 1, 0, 12};
    EXPECT_EQ(open(format), AcmResult::Ok);
    format.wave.channels = 2; // more channels than the input
    EXPECT_EQ(open(format), AcmResult::NotPossible);
    format.wave.channels = 1;
    format.wave.samplesPerSec = 44100; // above the input's rate
    EXPECT_EQ(open(format), AcmResult::NotPossible);
    format.wave.samplesPerSec = 22050;
    format.wave.avgBytesPerSec = 40000; // 320 kbit/s: not at 22,050 Hz
    EXPECT_EQ(open(format), AcmResult::NotPossible);
    // One byte a second more than 32 kbit/s, which is no whole number of kbit/s. A near match must
    // be refused, not rounded.
    format.wave.avgBytesPerSec = 4001;
    EXPECT_EQ(open(format), AcmResult::NotPossible);
}

class CodecSettingTest : public ::testing::Test {
protected:
    // Later tests in the same process reinstall the codec from its setting.
    void TearDown() override
    {
        // Removes the value instead of writing the default, because the first check of the test
        // needs a setting that is absent. It goes through QSettings while storeEdition goes
        // through RegistryAccess, so both must lead to the same place.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenby"), QStringLiteral("Layer-3 Codec"))
            .remove(QStringLiteral("Settings/") + QString::fromLatin1(CodecEditionValue));
    }
    static void storeEdition(int edition)
    {
        RegistryAccess settings;
        // On failure this leaves just the helper, not the calling test, which then fails on the
        // product id as well.
        ASSERT_TRUE(settings.openKey(QString::fromLatin1(CodecSettingsKey), true));
        settings.writeInteger(QString::fromLatin1(CodecEditionValue), edition);
    }
    // Fetches the installed codec anew on each call, which is how a stored edition shows up
    // without a separate step to reinstall it.
    static std::uint16_t installedProductId() { return installedLayer3Codec()->details().productId; }
};

TEST_F(CodecSettingTest, InstallsAsTheEditionOfItsSetting)
{
    // Editions 0 to 4 map to consecutive product ids. The values 5 and -1 lie just outside and
    // must fall back to edition 2, not be clamped to the nearest end.
    EXPECT_EQ(installedProductId(), CodecFirstProductId + 2) << "the default edition";
    storeEdition(4);
    EXPECT_EQ(installedProductId(), CodecFirstProductId + 4);
    storeEdition(0);
    EXPECT_EQ(installedProductId(), CodecFirstProductId);
    for (int outside : {5, -1}) {
        storeEdition(outside);
        EXPECT_EQ(installedProductId(), CodecFirstProductId + 2) << outside;
    }
    EXPECT_EQ(installedLayer3Codec()->details().manufacturerId, CodecManufacturerId);
}

TEST(LameCodecAboutTest, NamesTheCodecItsEditionAndTheLameVersionWithItsLicence)
{
    const AcmDriverAbout about = LameCodecDriver(2).about();
    EXPECT_EQ(about.caption, QStringLiteral("About Quenby MPEG Layer-3 ACM Audio Codec"));
    const QString& text = about.text;
    EXPECT_TRUE(text.contains(QStringLiteral("Quenby MPEG Layer-3 ACM Audio Codec"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Professional"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LAME ") + QString::fromLatin1(get_lame_version()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GNU Lesser General Public License"))) << text.toStdString();
    EXPECT_TRUE(LameCodecDriver(4).aboutText().contains(QStringLiteral("Edition: 4")));
}

} // namespace
