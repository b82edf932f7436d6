#include "acm/Acm.h"
#include "acm/LameCodecDriver.h"
#include "acm/Layer3Frame.h"
#include "acm/tests/ConversionLoop.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

// Reads little-endian samples whatever the byte order of the machine. An odd byte at the end is
// ignored.
std::vector<std::int16_t> samplesOf(std::span<const std::uint8_t> pcm)
{
    std::vector<std::int16_t> samples(pcm.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<std::int16_t>(pcm.data() + 2 * i);
    return samples;
}

// The inverse of samplesOf, giving the bytes a 16-bit PCM stream expects.
std::vector<std::uint8_t> bytesOf(std::span<const std::int16_t> samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], bytes.data() + 2 * i);
    return bytes;
}

// A chord of two tones per channel at half scale.
std::vector<std::int16_t> tones(const WaveFormat& format, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * format.samplesPerSec);
    std::vector<std::int16_t> samples(frames * format.channels);
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t channel = 0; channel < format.channels; ++channel) {
            const double t = double(frame) / format.samplesPerSec;
            // The channels get different pitches, 330 and 495 Hz on the first and 660 and 990 Hz
            // on the second, so swapped or mixed channels would ruin the ratio. All of them are
            // well below 4,000 Hz, the limit at the lowest sample rate used here.
            const double base = 330.0 * (channel + 1);
            // The amplitudes add up to 0.5 at most, so samples stay within about 16,383 and
            // neither the conversion nor the codec has cause to clip.
            const double value = 0.3 * std::sin(2 * std::numbers::pi * base * t)
                               + 0.2 * std::sin(2 * std::numbers::pi * 1.5 * base * t);
            samples[frame * format.channels + channel] = static_cast<std::int16_t>(value * 32767);
        }
    return samples;
}

// The codec's offer of that description for `pcm`.
MpegLayer3Format offered(const WaveFormat& pcm, const std::string& description)
{
    for (const auto& offer : LameCodecDriver().convertibleFormats(pcm.toBytes(), WaveFormatTagMpegLayer3))
        if (offer.description == description)
            return *MpegLayer3Format::fromBytes(offer.format);
    // Records a failure but goes on with an empty format, since a function that returns a value
    // cannot use the ASSERT macros.
    ADD_FAILURE() << "not offered: " << description;
    return {};
}

// Signal-to-noise ratio in dB of `decoded` against `input`, the decoded samples `delay` sample
// frames late.
double snr(std::span<const std::int16_t> input, std::span<const std::int16_t> decoded, std::size_t delay,
           std::size_t channels)
{
    double signal = 0, noise = 0;
    // The delay counts sample frames while the index counts interleaved samples, hence the factor:
    // with 1105 frames of stereo, input sample 0 is compared with decoded sample 2210. The loop
    // ends with the shorter side, so missing output does not show here and the length needs a
    // check of its own.
    for (std::size_t i = 0; i < input.size() && i + delay * channels < decoded.size(); ++i) {
        const double difference = double(decoded[i + delay * channels]) - input[i];
        signal += double(input[i]) * input[i];
        noise += difference * difference;
    }
    // The floor of 1 avoids a division by zero when both sides match exactly. If nothing overlaps
    // the signal is 0 and the result is minus infinity, which fails a lower bound.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

// One case of the round trip. The description has to name the same rate and channels as the input,
// because lengths and samples are compared directly, without resampling. The name becomes part of
// the test's name and so may hold only letters, digits and underscores.
struct RoundTrip {
    const char* name;
    WaveFormat input;
    const char* description;
};

// The test framework finds this by the type of its argument, so it has to be in the same namespace
// as RoundTrip. Without it a failure would print the raw bytes of the structure.
void PrintTo(const RoundTrip& roundTrip, std::ostream* out)
{
    *out << roundTrip.description;
}

class Layer3RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Layer3RoundTripTest, DecodesOurStreamToTheInputsLengthAndSound)
{
    const RoundTrip& c = GetParam();
    const auto layer3 = offered(c.input, c.description);
    const auto layer3Bytes = layer3.toBytes();
    const WaveFormat pcm = suggestedPcm(layer3Bytes);
    EXPECT_EQ(pcm, pcmFormat(c.input.channels, c.input.samplesPerSec, 16))
        << "16-bit PCM of the same rate and channels";

    // Three seconds give far more frames than the codec delay spans, so the start and end of the
    // stream weigh little in the ratio.
    const auto input = tones(c.input, 3.0);
    const auto inputBytes = bytesOf(input);
    const auto stream = convertAll(c.input.toBytes(), layer3Bytes, inputBytes);
    const auto decoded = samplesOf(convertAll(layer3Bytes, pcm.toBytes(), stream));

    const std::size_t inputFrames = input.size() / c.input.channels;
    const std::size_t decodedFrames = decoded.size() / c.input.channels;
    // Output starts late by the codec delay, so the last input sample is only there if the output
    // is longer by that much. For 44,100 Hz that means at least 132,300 + 1105 = 133,405 sample
    // frames, and at most 2304 more.
    EXPECT_GE(decodedFrames, inputFrames + layer3.codecDelay) << "nothing of the input is lost";
    EXPECT_LE(decodedFrames, inputFrames + layer3.codecDelay + 2 * 1152u) << "at most the codec delay and padding";
    // The encoder scales its input by about 0.95, which alone keeps the ratio near 26 dB.
    EXPECT_GE(snr(input, decoded, layer3.codecDelay, c.input.channels), 20.0) << "the tones come back, in time";
}

// One case for each MPEG version, as these differ in frame length and in their tables of bit
// rates.
INSTANTIATE_TEST_SUITE_P(
    Formats, Layer3RoundTripTest,
    ::testing::Values(RoundTrip{"Mpeg1Stereo", pcmFormat(2, 44100, 16), "128 kBit/s, 44,100 Hz, Stereo"},
                      RoundTrip{"Mpeg2Mono", pcmFormat(1, 22050, 16), "32 kBit/s, 22,050 Hz, Mono"},
                      RoundTrip{"Mpeg25Mono", pcmFormat(1, 8000, 16), "8 kBit/s, 8,000 Hz, Mono"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// A stream of ours for the tests below: 128 kbit/s stereo at 44,100 Hz, a second of tones.
struct OurStream {
    MpegLayer3Format format;
    std::vector<std::uint8_t> bytes;
    // The PCM format to decode to, which is also the format the tones were encoded from.
    WaveFormat pcm;
};

OurStream ourStream()
{
    const WaveFormat input = pcmFormat(2, 44100, 16);
    OurStream stream;
    stream.format = offered(input, "128 kBit/s, 44,100 Hz, Stereo");
    // A second of tones is 44,100 sample frames, or 176,400 bytes of PCM, the figure that later
    // length checks build on.
    stream.bytes = convertAll(input.toBytes(), stream.format.toBytes(), bytesOf(tones(input, 1.0)));
    stream.pcm = pcmFormat(2, 44100, 16);
    return stream;
}

// An opened decoding stream with a prepared header over buffers of the given sizes.
class Decoding {
public:
    // A destination size of 0 asks the stream for the room one full source buffer needs. Tests
    // pass a small size to force output to be handed over in parts.
    Decoding(const OurStream& stream, std::uint32_t sourceSize, std::uint32_t destinationSize = 0)
    {
        EXPECT_EQ(acmStreamOpen(handle_, stream.format.toBytes(), stream.pcm.toBytes(), ACM_STREAMOPENF_NONREALTIME),
                  AcmResult::Ok);
        if (destinationSize == 0)
            acmStreamSize(handle_, sourceSize, destinationSize, ACM_STREAMSIZEF_SOURCE);
        // The buffers get their final size before the header takes their addresses; resizing them
        // later would leave it with stale pointers.
        source_.resize(sourceSize);
        destination_.resize(destinationSize);
        header_.source = source_.data();
        header_.sourceLength = sourceSize;
        header_.destination = destination_.data();
        header_.destinationLength = destinationSize;
        EXPECT_EQ(acmStreamPrepareHeader(handle_, header_), AcmResult::Ok);
    }
    ~Decoding()
    {
        // The header is unprepared while the stream is still open, since that call needs the
        // handle.
        acmStreamUnprepareHeader(handle_, header_);
        acmStreamClose(handle_);
    }

    // Converts `bytes` (at most the source size) and appends what came out to `out`.
    AcmResult convert(std::span<const std::uint8_t> bytes, std::uint32_t flags, std::vector<std::uint8_t>& out)
    {
        std::ranges::copy(bytes, source_.begin());
        // The length is set for each call, so a short piece is not followed by old bytes from the
        // buffer. The result is handed back unchecked because one test expects a refusal.
        header_.sourceLength = static_cast<std::uint32_t>(bytes.size());
        const AcmResult result = acmStreamConvert(handle_, header_, flags);
        out.insert(out.end(), destination_.begin(), destination_.begin() + header_.destinationLengthUsed);
        return result;
    }
    std::uint32_t used() const { return header_.sourceLengthUsed; }

private:
    AcmStreamHandle handle_;
    AcmStreamHeader header_;
    std::vector<std::uint8_t> source_, destination_;
};

// The end flag until nothing more comes.
void finish(Decoding& decoding, std::vector<std::uint8_t>& out)
{
    // Starting from SIZE_MAX makes the first pass run even when the output is still empty. The
    // loop ends after a call that adds nothing, so a small destination buffer is emptied over as
    // many calls as it takes.
    for (std::size_t before = SIZE_MAX; before != out.size();) {
        before = out.size();
        EXPECT_EQ(decoding.convert({}, ACM_STREAMCONVERTF_END, out), AcmResult::Ok);
    }
}

TEST(Layer3DecodingTest, BlockAlignLeavesAFrameCutOffAtTheEndAndTheEndTakesEverything)
{
    const OurStream stream = ourStream();
    const std::span bytes(stream.bytes);
    // Gives 0 when there is no header, which the two assertions on the lengths then catch.
    const auto frameLength = [](std::span<const std::uint8_t> at) {
        const auto frame = ReadLayer3FrameHeader(at.data(), at.size());
        return static_cast<std::uint32_t>(frame ? frame->length : 0);
    };
    const std::uint32_t first = frameLength(bytes);
    const std::uint32_t second = frameLength(bytes.subspan(first));
    ASSERT_GT(first, 400u);
    ASSERT_GT(second, 400u);

    Decoding decoding(stream, 2048);
    std::vector<std::uint8_t> pcm;
    // Two complete frames and the first 100 bytes of a third, about 935 bytes in all, which fits
    // the source buffer.
    const auto piece = bytes.first(first + second + 100);
    ASSERT_EQ(decoding.convert(piece, ACM_STREAMCONVERTF_BLOCKALIGN, pcm), AcmResult::Ok);
    EXPECT_EQ(decoding.used(), first + second) << "two whole frames; the third waits for its rest";
    // Starts again at the first unused byte, as a caller of the block-align mode must. Two bytes
    // are too few for the 4-byte header, so the frame's length cannot even be known.
    ASSERT_EQ(decoding.convert(bytes.subspan(first + second, 2), ACM_STREAMCONVERTF_BLOCKALIGN, pcm), AcmResult::Ok);
    EXPECT_EQ(decoding.used(), 0u) << "two bytes of a header are left too";
    ASSERT_EQ(decoding.convert(bytes.subspan(first + second, 100), ACM_STREAMCONVERTF_END, pcm), AcmResult::Ok);
    EXPECT_EQ(decoding.used(), 100u) << "at the end a cut frame is taken and dropped";
    finish(decoding, pcm);
    EXPECT_EQ(pcm.size() % 4, 0u);
    // An upper bound only: 1152 sample frames of 4 bytes for each of the two frames make 9216
    // bytes. Anything above would mean the cut frame had been decoded.
    EXPECT_LE(pcm.size(), 2 * 1152 * 4u) << "no more than the two whole frames";
    // The empty calls in finish were accepted after the end, so it is new input that is refused,
    // even with the end flag set.
    EXPECT_EQ(decoding.convert(bytes.first(10), ACM_STREAMCONVERTF_END, pcm), AcmResult::NotPossible)
        << "nothing is taken after the end";
}

TEST(Layer3DecodingTest, GivesTheSamePcmHoweverTheStreamIsCutAndHoweverLittleRoomThereIs)
{
    const OurStream stream = ourStream();
    const auto layer3 = stream.format.toBytes();
    const auto pcm = stream.pcm.toBytes();
    // The reference the other ways of cutting are compared with, byte for byte. The length check
    // keeps an empty or short result from making those comparisons meaningless.
    const auto whole = convertAll(layer3, pcm, stream.bytes);
    ASSERT_GT(whole.size(), 44100u * 4);

    EXPECT_EQ(convertAll(layer3, pcm, stream.bytes, 5000), whole) << "larger blocks";
    EXPECT_EQ(convertAll(layer3, pcm, stream.bytes, 2048, 1000), whole) << "less room than a block gives";

    // Without the block-align flag every byte is taken and a cut frame waits in the codec.
    struct Case {
        std::uint32_t piece;
        std::uint32_t destination; // 0: the size the stream names
    };
    // The second case is the extreme: a frame of 417 bytes takes 417 calls, which have room for
    // 417 * 6 = 2502 bytes, while it decodes to 4608. Output therefore falls behind, and the codec
    // has to keep it until finish collects it.
    for (const Case& c : {Case{333, 0}, Case{1, 6}}) {
        Decoding decoding(stream, c.piece, c.destination);
        std::vector<std::uint8_t> out;
        for (std::size_t at = 0; at < stream.bytes.size(); at += c.piece) {
            const auto piece =
                std::span(stream.bytes).subspan(at, std::min<std::size_t>(c.piece, stream.bytes.size() - at));
            ASSERT_EQ(decoding.convert(piece, 0, out), AcmResult::Ok);
            // Input must be taken in full even while decoded output is still waiting for room.
            ASSERT_EQ(decoding.used(), piece.size());
        }
        finish(decoding, out);
        EXPECT_EQ(out, whole) << "pieces of " << c.piece << ", room for " << c.destination;
    }
}

// A fixed seed makes the bytes the same on each run, so a failure can be repeated.
std::vector<std::uint8_t> randomBytes(std::size_t count, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random.bounded(256));
    return bytes;
}

bool silent(std::span<const std::uint8_t> pcm)
{
    const auto samples = samplesOf(pcm);
    // Allows a deviation of one step from zero. Output with no samples counts as silent too, which
    // covers junk that decodes to nothing.
    return std::ranges::all_of(samples, [](std::int16_t sample) { return std::abs(sample) <= 1; });
}

TEST(Layer3DecodingTest, GarbageGivesSilenceOrNothing)
{
    const OurStream stream = ourStream();
    // Junk that looks like frames: headers of this format with random bodies, and bare headers.
    std::vector<std::uint8_t> headers;
    std::vector<std::uint8_t> framedNoise = randomBytes(200000, 7);
    const std::size_t length = ReadLayer3FrameHeader(stream.bytes.data(), stream.bytes.size())->length;
    // Writes a real header at each multiple of the frame length, so each random body ends where
    // the next header begins and the whole looks like an unbroken stream. The bound keeps the last
    // 4-byte header inside the buffer.
    for (std::size_t at = 0; at + 4 <= framedNoise.size(); at += length)
        std::copy_n(stream.bytes.begin(), 4, framedNoise.begin() + static_cast<std::ptrdiff_t>(at));
    // Each header announces a body of over 400 bytes but is followed directly by the next header.
    for (int i = 0; i < 2000; ++i)
        headers.insert(headers.end(), stream.bytes.begin(), stream.bytes.begin() + 4);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool silent; // random frame bodies may be read as sound; they must not crash the decoder
    };
    // The 0xFF bytes match the sync bits of a header at each position, yet their other fields hold
    // values the standard does not allow, so the search for a frame has to keep moving on and
    // still come to an end.
    const Case cases[] = {
        {"a MiB of noise", randomBytes(1 << 20, 1), true},
        {"noise", randomBytes(300000, 2), true},
        {"0xFF bytes", std::vector<std::uint8_t>(100000, 0xFF), true},
        {"bare headers", headers, true},
        {"headers with noise behind", framedNoise, false},
    };
    for (const Case& c : cases) {
        const auto pcm = convertAll(stream.format.toBytes(), stream.pcm.toBytes(), c.bytes);
        // Must hold even for junk: a stereo sample frame of 4 bytes is never handed out in part.
        EXPECT_EQ(pcm.size() % 4, 0u) << c.what;
        if (c.silent) {
            EXPECT_TRUE(silent(pcm)) << c.what << " gave " << pcm.size() << " bytes";
        }
    }
}

TEST(Layer3DecodingTest, AStreamAfterJunkIsFoundAndDecoded)
{
    const OurStream stream = ourStream();
    const auto alone = convertAll(stream.format.toBytes(), stream.pcm.toBytes(), stream.bytes);
    auto junkFirst = randomBytes(5000, 3);
    junkFirst.insert(junkFirst.end(), stream.bytes.begin(), stream.bytes.end());
    const auto afterJunk = convertAll(stream.format.toBytes(), stream.pcm.toBytes(), junkFirst);
    // The allowance is the PCM of two frames, 9216 bytes. The upper bound that follows makes sure
    // the junk itself adds no sound.
    EXPECT_GE(afterJunk.size(), alone.size() - 2 * 1152 * 4) << "at most a frame or so is lost to the resync";
    EXPECT_LE(afterJunk.size(), alone.size());
}

TEST(Layer3DecodingTest, DecodesOnlyTo16BitPcmOfTheStreamsRateAndChannels)
{
    const OurStream stream = ourStream();
    const auto layer3 = stream.format.toBytes();
    const auto query = [&](const WaveFormat& pcm) {
        AcmStreamHandle handle;
        // The query flag only asks whether the conversion is possible and opens nothing, so there
        // is no stream to close.
        return acmStreamOpen(handle, layer3, pcm.toBytes(), ACM_STREAMOPENF_QUERY);
    };
    EXPECT_EQ(query(pcmFormat(2, 44100, 16)), AcmResult::Ok);
    // Each of these differs from the accepted format in one respect: channels, rate, or a bit
    // depth below or above 16.
    for (const WaveFormat& other :
         {pcmFormat(1, 44100, 16), pcmFormat(2, 22050, 16), pcmFormat(2, 44100, 8), pcmFormat(2, 44100, 24)})
        EXPECT_EQ(query(other), AcmResult::NotPossible)
            << other.channels << " ch " << other.samplesPerSec << " Hz " << other.bitsPerSample << " bit";
    MpegLayer3Format odd = stream.format;
    odd.wave.samplesPerSec = 44000; // no MPEG rate
    std::array<std::uint8_t, 64> buffer{};
    // The format tag is the first field and is little-endian, so setting one byte of the zeroed
    // buffer asks for PCM. The flag makes the suggestion keep to that tag, and the refusal is then
    // due to the sample rate of the source.
    buffer[0] = WaveFormatTagPcm;
    EXPECT_EQ(acmFormatSuggest(odd.toBytes(), buffer, ACM_FORMATSUGGESTF_WFORMATTAG), AcmResult::NotPossible);
}

} // namespace
